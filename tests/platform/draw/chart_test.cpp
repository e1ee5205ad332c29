/*
 * Checks the chart through the lines, texts, boxes and circles it leaves in the display list of a
 * canvas. layout() gives the plot area, the axis range and the tick step for a rectangle, and its
 * xOf() and yOf() turn a point number and a value into the coordinates a drawn line should have. A
 * layout matches a drawing only under settings and values that give the same axis and plot, so
 * tests that change these take it afterwards. draw() replaces what the screen held, so each count
 * belongs to the latest drawing.
 */
#include "platform/draw/chart.h"

#include <gtest/gtest.h>

#include "draw_test_support.h"
#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/draw/fonts.h"

namespace tavora::draw {
namespace {

// In the units of the canvas; it absorbs rounding in computed coordinates and is far below any
// visible distance.
constexpr double tolerance = 1e-6;

// The ends are compared in order, so the same line drawn from right to left does not match.
bool sameLine(const Line& line, double x1, double y1, double x2, double y2) {
    return std::abs(line.x1 - x1) < tolerance && std::abs(line.y1 - y1) < tolerance &&
           std::abs(line.x2 - x2) < tolerance && std::abs(line.y2 - y2) < tolerance;
}

// Tests ask for a count of exactly one, which also catches a line drawn twice.
int countLines(const DisplayList& list, double x1, double y1, double x2, double y2) {
    int found = 0;
    for (const auto& line : itemsOf<Line>(list)) {
        found += sameLine(line, x1, y1, x2, y2) ? 1 : 0;
    }
    return found;
}

std::vector<std::string> texts(const DisplayList& list) {
    std::vector<std::string> found;
    for (const auto& run : itemsOf<TextRun>(list)) {
        found.push_back(run.text);
    }
    return found;
}

// Matches the whole text of a run; a text that is part of a longer run is not found.
bool hasText(const DisplayList& list, const std::string& text) {
    const auto all = texts(list);
    return std::find(all.begin(), all.end(), text) != all.end();
}

// A weight chart of five days against a level target, on a screen picture.
class ChartTest : public ::testing::Test {
  protected:
    // The fixed axis from 100 to 200 keeps the vertical scale the same when a test leaves points
    // out. Day 3 has a real value of zero, which is not the same as no value, and set 2 is level
    // so that its mean and its label are easy to tell.
    ChartTest() : screen(9000, 5000, 15, fonts) {
        chart.setSetCount(2);
        chart.setPointCount(5);
        const double weights[] = {150, 148, 0, 151, 149};
        for (int day = 1; day <= 5; ++day) {
            chart.setPointLabel(day, "1/" + std::to_string(day) + "/2026");
            chart.setValue(1, day, weights[day - 1]);
            chart.setValue(2, day, 140);
        }
        chart.setLegend(1, "Current Value");
        chart.setLegend(2, "Target Value (if set)");
        chart.setAppearance(1, 9);
        chart.setAppearance(2, 13);
        chart.setGraphTitle("Weight");
        chart.setLeftTitle("Pounds");
        chart.setBottomTitle("Date");
        chart.setYAxisMin(100);
        chart.setYAxisMax(200);
        chart.setFixedScale(true);
        chart.setHighLimit(180);
        chart.setLowLimit(120);
        chart.setMeanLine(true);
    }

    // Covers the whole surface of the screen, the rectangle that draw(screen) fills, so its
    // coordinates can be compared with the drawn ones.
    Chart::Layout plot() const { return chart.layout(screen, 0, 0, 9000, 5000); }

    Fonts fonts;
    Canvas screen;
    Chart chart;
};

TEST_F(ChartTest, ASampleChartDrawsTitlesLabelsLegendsAndTheFixedAxis) {
    chart.draw(screen);
    const DisplayList& list = screen.displayList();
    for (const char* text : {"Weight", "Pounds", "Date", "Current Value", "Target Value (if set)",
                             "1/1/2026", "1/5/2026", "100", "120", "200"}) {
        EXPECT_TRUE(hasText(list, text)) << text;
    }
    const Chart::Layout area = plot();
    EXPECT_DOUBLE_EQ(area.axisMin, 100);
    EXPECT_DOUBLE_EQ(area.axisMax, 200);
    // A range of 100 in steps of 20 gives the axis numbers 100, 120 and so on to 200, some of
    // which are looked for above.
    EXPECT_DOUBLE_EQ(area.tickStep, 20);
    EXPECT_LT(area.plotLeft, area.plotRight);
    EXPECT_LT(area.plotTop, area.plotBottom);
    // Every drawing stays inside the chart.
    for (const auto& run : itemsOf<TextRun>(list)) {
        EXPECT_GE(run.x, 0) << run.text;
        EXPECT_LE(run.x + run.width, 9000) << run.text;
        EXPECT_GE(run.y, 0) << run.text;
        EXPECT_LE(run.y, 5000) << run.text;
    }
}

TEST_F(ChartTest, SetsAreJoinedPointToPointAndZeroPointsCanBeLeftOut) {
    // Taken once for both drawings: with a fixed axis and the same labels, leaving out the zero
    // moves nothing.
    const Chart::Layout a = plot();
    chart.draw(screen);
    // The zero of day 3 sits on the axis minimum (values below the axis stay on it).
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(2), a.yOf(148), a.xOf(3), a.yOf(100)), 1);
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(3), a.yOf(100), a.xOf(4), a.yOf(151)), 1);
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(1), a.yOf(140), a.xOf(2), a.yOf(140)), 1);

    chart.setDrawZeroPoints(false);
    chart.draw(screen);
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(2), a.yOf(148), a.xOf(3), a.yOf(100)), 0);
    // With day 3 left out, the line goes straight from day 2 to day 4 instead of breaking off.
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(2), a.yOf(148), a.xOf(4), a.yOf(151)), 1);
}

TEST_F(ChartTest, MeanAndLimitLinesRunLevelAcrossThePlot) {
    struct Level {
        const char* name;
        bool drawZeroPoints;
        double value;
    };
    // The weights add up to 598, so the mean is 119.6 over five days and 149.5 over the four that
    // are not zero. The first lies close to the low limit of 120, but well beyond the tolerance.
    const Level levels[] = {
        {"high limit", true, 180},
        {"low limit", true, 120},
        {"mean of the weights with the zero", true, (150 + 148 + 0 + 151 + 149) / 5.0},
        {"mean of the weights without the zero", false, (150 + 148 + 151 + 149) / 4.0},
        {"mean of the target", true, 140},
    };
    const Chart::Layout a = plot();
    for (const auto& level : levels) {
        chart.setDrawZeroPoints(level.drawZeroPoints);
        chart.draw(screen);
        // The target's own segments run from point to point and do not match a line over the full
        // plot. 120, 140 and 180 are tick values too, so a grid line across the plot there would
        // add to the count.
        EXPECT_EQ(countLines(screen.displayList(), a.plotLeft, a.yOf(level.value), a.plotRight,
                             a.yOf(level.value)),
                  1)
            << level.name;
    }
    chart.setMeanLine(false);
    // An empty optional takes the limit away; zero would be a limit like any other number.
    chart.setHighLimit(std::nullopt);
    chart.draw(screen);
    EXPECT_EQ(countLines(screen.displayList(), a.plotLeft, a.yOf(180), a.plotRight, a.yOf(180)), 0);
    EXPECT_EQ(countLines(screen.displayList(), a.plotLeft, a.yOf(140), a.plotRight, a.yOf(140)), 0);
}

TEST_F(ChartTest, TheTrendLineFollowsTheLeastSquaresFit) {
    chart.setMeanLine(false);
    chart.setFixedScale(false);
    for (int day = 1; day <= 5; ++day) {
        // The values add up to 54, so their mean is 10.8. Around day 3 the rises and falls cancel
        // out, which makes the slope zero.
        chart.setValue(1, day, day % 2 == 0 ? 12 : 10);  // 10 12 10 12 10: fit 10.8 + 0 x
        chart.setValue(2, day, 2 * day);                 // a straight line
    }
    chart.setTrendLine(true);
    // The axis is automatic here, so the layout has to follow the new values; one taken before
    // them would have another range.
    const Chart::Layout a = plot();
    chart.draw(screen);
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(1), a.yOf(10.8), a.xOf(5), a.yOf(10.8)), 1);
    // The fit of 2, 4, 6, 8, 10 is the line itself. It is one piece from day 1 to day 5, unlike
    // the data lines, which join neighbouring days.
    EXPECT_EQ(countLines(screen.displayList(), a.xOf(1), a.yOf(2), a.xOf(5), a.yOf(10)), 1);
}

TEST_F(ChartTest, DataLabelsSymbolsAndThickLines) {
    chart.setDataLabelFormat("###.0");
    chart.setSymbols(true);
    chart.setThickLines(true);
    chart.setDrawZeroPoints(false);
    chart.draw(screen);
    const DisplayList& list = screen.displayList();
    for (const char* text : {"150.0", "148.0", "151.0", "140.0"}) {
        EXPECT_TRUE(hasText(list, text)) << text;
    }
    // The level target is labelled once, not at every point.
    const auto all = texts(list);
    EXPECT_EQ(std::count(all.begin(), all.end(), "140.0"), 1);
    // Weights (zero left out) as filled circles, targets as boxes beside the chart's frame.
    const auto circles = itemsOf<Circle>(list);
    // Five weights less the zero of day 3.
    EXPECT_EQ(circles.size(), 4u);
    EXPECT_TRUE(std::all_of(circles.begin(), circles.end(), [](const Circle& c) {
        return c.fill.style == FillStyle::Solid && c.fill.color == c.pen.color;
    }));
    // One box is the frame around the chart, the other five mark the targets.
    EXPECT_EQ(itemsOf<Box>(list).size(), 1u + 5u);
    const Chart::Layout a = plot();
    for (const auto& line : itemsOf<Line>(list)) {
        if (sameLine(line, a.xOf(1), a.yOf(150), a.xOf(2), a.yOf(148)) ||
            sameLine(line, a.xOf(1), a.yOf(140), a.xOf(2), a.yOf(140))) {
            EXPECT_EQ(line.pen.width, 3);  // 45 twips on a screen of 15 twips a pixel
        }
    }
    // The last box marks a target, as the frame comes first, so this compares the colours of the
    // two sets.
    EXPECT_NE(circles.front().pen.color, itemsOf<Box>(list).back().pen.color);
}

// Points with no drawn neighbour (one reading, or one among readings left
// out) show as a mark of their own, since no line runs through them.
TEST_F(ChartTest, APointWithoutNeighboursIsMarkedWithoutSymbolsSwitchedOn) {
    struct Case {
        const char* name;
        int points;
        std::vector<std::pair<int, double>> values;  // set 1; the rest left without a value
        bool drawZeroPoints;
        int markedPoint;
    };
    const Case cases[] = {
        {"the only point of the chart", 1, {{1, 104}}, true, 1},
        {"the only reading among points without one", 5, {{4, 151}}, true, 4},
        {"the only point left when zeros are left out", 5, {{2, 0}, {3, 150}}, false, 3},
    };
    for (const auto& c : cases) {
        Chart lone;
        lone.setPointCount(c.points);
        for (int point = 1; point <= c.points; ++point) {
            // Each point is cleared first, so that just the readings set below have a value.
            lone.clearValue(1, point);
        }
        for (const auto& [point, value] : c.values) {
            lone.setValue(1, point, value);
        }
        lone.setDrawZeroPoints(c.drawZeroPoints);
        lone.setFixedScale(true);
        lone.setYAxisMin(100);
        lone.setYAxisMax(200);
        lone.draw(screen);
        const auto a = lone.layout(screen, 0, 0, 9000, 5000);
        const auto circles = itemsOf<Circle>(screen.displayList());
        ASSERT_EQ(circles.size(), 1u) << c.name;
        EXPECT_NEAR(circles[0].x, a.xOf(c.markedPoint), tolerance) << c.name;
        // In each case the last reading listed is the one that stays visible; in the third, the
        // zero at point 2 comes before it and is left out.
        EXPECT_NEAR(circles[0].y, a.yOf(c.values.back().second), tolerance) << c.name;
    }
    // Two points make a line and need no mark.
    chart.draw(screen);
    // The sample chart has five joined points in each set and symbols switched off, so no mark may
    // appear.
    EXPECT_TRUE(itemsOf<Circle>(screen.displayList()).empty());
}

// value() gives 0 for a cleared point as for a true zero, but the chart tells them apart. A zero
// is drawn and averaged unless zero points are left out, whereas a cleared point is skipped under
// both settings, which is why the loop tries both.
TEST_F(ChartTest, APointWithoutAValueIsNeverDrawnNorCountedInTheMean) {
    chart.setValue(1, 3, 152);
    chart.clearValue(1, 2);
    EXPECT_DOUBLE_EQ(chart.value(1, 2), 0);
    const Chart::Layout a = plot();
    for (const bool drawZeroPoints : {true, false}) {
        chart.setDrawZeroPoints(drawZeroPoints);
        chart.draw(screen);
        const DisplayList& list = screen.displayList();
        EXPECT_EQ(countLines(list, a.xOf(1), a.yOf(150), a.xOf(3), a.yOf(152)), 1)
            << "the line joins the readings either side";
        for (const auto& line : itemsOf<Line>(list)) {
            // Only the second end is compared: a drop to the axis at day 2 would arrive there from
            // day 1.
            EXPECT_FALSE(std::abs(line.x2 - a.xOf(2)) < tolerance &&
                         std::abs(line.y2 - a.yOf(100)) < tolerance)
                << "no line down to the axis at the point without a value";
        }
        // 602 over four readings is 150.5; counting the cleared day as zero would give 120.4.
        const double mean = (150 + 152 + 151 + 149) / 4.0;
        EXPECT_EQ(countLines(list, a.plotLeft, a.yOf(mean), a.plotRight, a.yOf(mean)), 1);
    }
    // A reset also undoes the clearing: each point has the value 0 again and is drawn while zero
    // points are on.
    chart.reset();
    chart.setDrawZeroPoints(true);
    EXPECT_EQ(chart.drawnPoints(1).size(), 5u) << "a reset gives every point a value again";
}

// Each data label stays inside the plot: the first one clear of the axis
// numbers left of it, the last one inside the frame.
TEST_F(ChartTest, DataLabelsStayInsideThePlot) {
    const struct {
        const char* format;
        double first, last;
    } cases[] = {{"###.##", 96.34, 112.5}, {"####.0", 1500.5, 1999.5}};
    chart.setFixedScale(false);
    chart.setMeanLine(false);
    for (const auto& c : cases) {
        // The two formats give labels of different widths, and the values of the second also widen
        // the axis numbers, which moves the left edge of the plot.
        chart.setDataLabelFormat(c.format);
        chart.setValue(1, 1, c.first);
        chart.setValue(1, 5, c.last);
        chart.draw(screen);
        // The range follows the first and last value, so the layout is taken anew for each case.
        const Chart::Layout a = plot();
        const auto all = itemsOf<TextRun>(screen.displayList());
        for (const double value : {c.first, c.last}) {
            // Built with the same formatter and format string as the chart's label, so that the
            // texts can be compared whole.
            const std::string text = basic::format(value, c.format);
            const auto label = std::find_if(all.begin(), all.end(), [&](const TextRun& run) {
                return run.text == text && run.y < a.plotBottom;
            });
            ASSERT_NE(label, all.end()) << text;
            // The left side has to be clear of the axis line, so touching it fails; on the right
            // the label may end on the edge.
            EXPECT_GT(label->x, a.plotLeft) << text;
            EXPECT_LE(label->x + label->width, a.plotRight + tolerance) << text;
        }
    }
}

TEST(ChartAxisTest, AnAutomaticAxisFitsTheDrawnValuesInWholeSteps) {
    struct Case {
        std::vector<double> values;
        double min, max, step;
    };
    // The ends move outwards to whole steps: 3 and 37 with a step of 10 give 0 and 40, and -4 and
    // 7 with a step of 5 give -5 and 10. Values already on a step stay, as 148 and 151 do. When
    // all the values are equal the range would be empty, so the axis runs one unit up from them:
    // 140 to 141 in steps of 0.2.
    const Case cases[] = {
        {{3, 37, 12}, 0, 40, 10},        {{-4, 7}, -5, 10, 5},
        {{0.2, 0.45}, 0.2, 0.45, 0.05},  {{148, 151}, 148, 151, 1},
        {{150, 148.5}, 148.5, 150, 0.5}, {{0, 0}, 0, 1, 0.2},
        {{140, 140}, 140, 141, 0.2},
    };
    Fonts fonts;
    Canvas screen(9000, 5000, 15, fonts);
    for (const auto& c : cases) {
        Chart chart;
        chart.setPointCount(static_cast<int>(c.values.size()));
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            chart.setValue(1, static_cast<int>(i) + 1, c.values[i]);
        }
        const auto a = chart.layout(screen, 0, 0, 9000, 5000);
        EXPECT_NEAR(a.axisMin, c.min, 1e-9) << c.values[0];
        EXPECT_NEAR(a.axisMax, c.max, 1e-9) << c.values[0];
        EXPECT_NEAR(a.tickStep, c.step, 1e-9) << c.values[0];
    }
}

TEST(ChartAxisTest, AFixedMaximumBelowTheMinimumStillDraws) {
    Fonts fonts;
    Canvas screen(9000, 5000, 15, fonts);
    Chart chart;
    chart.setFixedScale(true);
    chart.setYAxisMin(50);
    chart.setYAxisMax(40);
    chart.setValue(1, 1, 45);
    const auto a = chart.layout(screen, 0, 0, 9000, 5000);
    EXPECT_DOUBLE_EQ(a.axisMin, 50);
    // A maximum below the minimum is replaced by the minimum plus one, so the range never becomes
    // zero or negative here and the value can still be placed.
    EXPECT_DOUBLE_EQ(a.axisMax, 51);
    EXPECT_NO_THROW(chart.draw(screen));
}

TEST(ChartDataTest, PointsAndSetsAreCountedFromOneAndResetClearsTheValues) {
    Chart chart;
    chart.setSetCount(3);
    chart.setPointCount(4);
    chart.setValue(3, 4, 7.5);
    chart.setPointLabel(4, "Day 4");
    EXPECT_DOUBLE_EQ(chart.value(3, 4), 7.5);
    // One step outside on each side: sets 0 and 4 of three, points 0 and 5 of four.
    const std::pair<int, int> outside[] = {{0, 1}, {4, 1}, {1, 0}, {1, 5}};
    for (const auto& [set, point] : outside) {
        // EXPECT_THROW would show the type alone; catching the error lets its number be checked.
        // Getting past the call is a failure.
        try {
            chart.setValue(set, point, 1);
            ADD_FAILURE() << set << "," << point;
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), basic::err::SubscriptOutOfRange);
        }
    }
    EXPECT_THROW(chart.setPointCount(0), basic::Error);
    // A reset clears the values but keeps the labels and the counts, so set 3 can still be read
    // after it.
    chart.reset();
    EXPECT_DOUBLE_EQ(chart.value(3, 4), 0);
    EXPECT_EQ(chart.pointLabel(4), "Day 4");
    chart.setSetCount(2);
    // With two sets left, the number 3 that was valid above is refused, for reading as for
    // writing.
    EXPECT_THROW(chart.value(3, 1), basic::Error);
}

TEST_F(ChartTest, PrintingPlacesTheChartOnThePageInItsProportions) {
    // A missing width means the chart's own, set by setSize() in twips and converted to the page's
    // units: 9000 / 1.44 = 6250. The mode is used only when pageUnits is false.
    struct Placement {
        const char* name;
        ScaleMode mode;
        bool pageUnits;
        double left, top;
        std::optional<double> width;
        double expectedWidth;
    };
    chart.setSize(9000, 4500);
    const Placement placements[] = {
        {"graph page in inches", ScaleMode::Inches, false, 0.5, 1, 7.5, 7.5},
        {"medical page in page units at the chart's own width", ScaleMode::User, true, 250, 1000,
         std::nullopt, 9000 / 1.44},
    };
    for (const auto& p : placements) {
        Canvas page(12240, 15840, 2.4, fonts);
        if (p.pageUnits) {
            page.setScale(0, 0, 8500, 11000);
        } else {
            page.setScaleMode(p.mode);
        }
        page.setFont({"Arial", 12});
        // A pen position away from the origin, with the font above, makes it show if print() fails
        // to put them back.
        page.moveTo(1, 2);
        chart.print(page, p.left, p.top, p.width);

        // The chart is twice as wide as high, and that has to hold in twips, since the units of
        // the two axes may differ. 7.5 inches wide gives 3.75 high, and 6250 page units give 3125.
        const double height =
            p.expectedWidth * page.scale().twipsPerUnitX() / 2 / page.scale().twipsPerUnitY();
        // The frame is the first box drawn; at() throws if the chart drew none.
        const auto frame = itemsOf<Box>(page.displayList()).at(0);
        EXPECT_NEAR(frame.x1, p.left, tolerance) << p.name;
        EXPECT_NEAR(frame.y1, p.top, tolerance) << p.name;
        EXPECT_NEAR(frame.x2, p.left + p.expectedWidth, tolerance) << p.name;
        EXPECT_NEAR(frame.y2, p.top + height, tolerance) << p.name;
        for (const auto& line : itemsOf<Line>(page.displayList())) {
            EXPECT_GE(std::min(line.x1, line.x2), p.left - tolerance) << p.name;
            EXPECT_LE(std::max(line.x1, line.x2), p.left + p.expectedWidth + tolerance) << p.name;
            EXPECT_LE(std::max(line.y1, line.y2), p.top + height + tolerance) << p.name;
        }
        // The page's own settings are left as they were.
        EXPECT_EQ(page.font(), (FontSpec{"Arial", 12})) << p.name;
        EXPECT_DOUBLE_EQ(page.currentX(), 1) << p.name;
    }
}

}  // namespace
}  // namespace tavora::draw

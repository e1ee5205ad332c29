/*
 * Draws bar pages onto recorded canvases and reads the display list back to see which cells,
 * marks, labels and figures came out and where. The helpers build a row and place it at a chosen
 * position, drawBarPage draws it, and drawing() sorts the text runs and lines into a RowDrawing by
 * font, size, colour and pen width. The tests cover the layout of a row, the energy shares, the
 * calorie lines, page breaks, label sizes and the averaged variant. The energy shares are also
 * checked through Module6::subShowCalorieSplit, which works from global tables that the test has
 * to put back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include <filesystem>
#include "platform/basic/text.h"
#include "platform/draw/canvas.h"
#include "platform/draw/fonts.h"
#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "reports/averaging.h"
#include "reports/bar_page.h"
#include "shell/nutrient_table.h"

namespace tavora::reports {
namespace {

using testing::CanvasPages;
using testing::RecordingOptions;
using testing::texts;

using testing::kRowColor;
constexpr draw::Color kRed = draw::rgb(255, 0, 0);
using testing::kGreen;
// Full, three-quarter, half and quarter cell, in that order; the fraction cases below show which
// one is picked.
const nutrients::BarGlyphs kGlyphs{"F", "E", "D", "C"};

// The row colour is kRowColor, not black, so that hollow cells up to the target can be told from
// the black cells that fill up the line.
BarRow row(std::int32_t group, std::int32_t target, std::int32_t whole, double fraction,
           std::int32_t code = 301) {
    return BarRow{code,  "Nutrient", group, kGlyphs, static_cast<std::int32_t>(kRowColor),
                  whole, fraction,   target};
}

// The row at `position` (from 1); the rows before it are not drawn.
BarPageFigures figuresWith(const BarRow& wanted, int position) {
    // Target calories come first, then the calories consumed.
    BarPageFigures figures{2000, 1500, {}};
    // The position decides what a bar is worth in the printed figures: 2 grams at position 2, 4
    // grams at position 9 and 10 percent at position 30, as the cases below show.
    figures.rows.resize(static_cast<std::size_t>(position - 1));
    figures.rows.push_back(wanted);
    return figures;
}

// What a drawn nutrient row shows.
struct RowDrawing {
    int labels = 0;      // "Nutrient" texts
    std::string solid;   // the solid glyphs in order
    int hollow = 0;      // hollow cells in the row's colour
    int fill = 0;        // black hollow cells
    std::string target;  // the label over the marks
    std::vector<std::string> figures;
    std::optional<draw::Color> figureColor;
    std::vector<draw::Line> marks;
    std::vector<double> solidY;  // top of each solid glyph
    // Kept whole because the test also checks where the target label stands.
    std::optional<draw::TextRun> targetRun;
};

// Recognises each part by how it is drawn, so a change of font, size or pen width in the page code
// has to be followed here, or parts will be missed without an error.
RowDrawing drawing(const draw::Canvas& page) {
    RowDrawing seen;
    for (const auto& run : texts(page)) {
        if (run.text == "Nutrient") {
            ++seen.labels;
        } else if (run.font.name == "QuorlinNormal" && run.text != " ") {
            // Solid glyphs are collected as text, one letter a cell, so "FFFD" reads as three full
            // cells and a half one. Blanks in the bar font are skipped.
            seen.solid += run.text;
            seen.solidY.push_back(run.y);
        } else if (run.font.name == "QuorlinHollow" && run.text == "F") {
            (run.color == kRowColor ? seen.hollow : seen.fill) += 1;
        } else if (run.font.name == "Arial" && run.font.size == 6) {
            seen.target = run.text;
            seen.targetRun = run;
        } else if (run.font.name == "Arial" && run.font.size == 10 && run.font.bold &&
                   run.y > 1300) {
            // The limit on y keeps out bold 10-point text in the page heading.
            seen.figures.push_back(run.text);
            seen.figureColor = run.color;
        }
    }
    for (const auto& item : page.displayList()) {
        // Width 6 belongs to the target marks; the calorie lines at the top of the page are drawn
        // with width 8.
        if (const auto* line = std::get_if<draw::Line>(&item); line && line->pen.width == 6) {
            seen.marks.push_back(*line);
        }
    }
    return seen;
}

class BarPageTest : public ::testing::Test {
  protected:
    RowDrawing draw(const BarPageFigures& figures, int level) {
        // Draws and then reads the current page, so it suits figures that fit on one page.
        drawBarPage(pages, figures, level, options, {"Health Recorder", "Ann", "3/5/2026"});
        return drawing(pages.page());
    }

    ui::testing::ScriptedHost host;
    CanvasPages pages;
    RecordingOptions options;
};

TEST_F(BarPageTest, RowsFollowTheGroupTargetFractionAndWrapRules) {
    struct Case {
        const char* what;
        BarRow row;
        int position;
        // A row is drawn when its group lies between 1 and this level; group 0 and negative groups
        // are left out at level 2 as well.
        int level;
        int labels;
        // The fraction adds at most one cell: nothing at 0.05, a quarter at 0.06 and 0.35, a half
        // at 0.6, three quarters at 0.85 and a full cell at 0.9.
        std::string solid;
        // Cells still missing to the target. With a target of 10 and 3.5 eaten, the half cell
        // takes up a whole place, which leaves 10 - 4 = 6.
        int hollow;
        // Fills the line up to the next hundred cells: 12 eaten of 10 leave 88, and 120 of 100
        // leave 80 up to 200. Where the cells already end at a hundred, no fill is added, but a
        // row without any cells gets a full line of 100.
        int fill;
        // The target in the row's own unit: 10 bars read "20g." at 2 grams a bar and "100%" at 10
        // percent a bar.
        std::string target;
        // The amount eaten follows the drawn cells, not the exact fraction: 1.06 bars are drawn as
        // one and a quarter and print as 12.5, while 1.9 bars print as 20.
        std::vector<std::string> figures;
        // Red once more is eaten than the target, which includes any food against a target of 0;
        // green up to and including the target.
        draw::Color figureColor;
        // A cell is 60 wide with a gap of 60 after every tenth, so ten cells take 660 and a target
        // of 10 ends at 750 + 660 = 1410. A line followed by another one runs on to 7450. Targets
        // below 0 or above 400 get no marks.
        std::vector<double> markEnds;  // x where each mark ends, row 0 first
    };
    // clang-format off
    const Case cases[] = {
        {"group above the level", row(2, 10, 3, 0), 2, 1, 0, "", 0, 0, "", {}, 0, {}},
        {"group 0", row(0, 10, 3, 0), 2, 2, 0, "", 0, 0, "", {}, 0, {}},
        {"negative group", row(-1, 10, 3, 0), 2, 2, 0, "", 0, 0, "", {}, 0, {}},
        {"group 2 at level 2, grams of 2 a bar", row(2, 10, 3, 0.5), 2, 2,
         1, "FFFD", 6, 90, "20g.", {" 7", " of 20"}, kGreen, {1410}},
        {"4 grams a bar", row(1, 10, 3, 0), 9, 1,
         1, "FFF", 7, 90, "40g.", {" 12", " of 40"}, kGreen, {1410}},
        {"target 0, nothing eaten", row(1, 0, 0, 0), 30, 1,
         1, "", 0, 100, "0%", {" 0", " of 0"}, kGreen, {750}},
        {"target 0, food eaten", row(1, 0, 2, 0), 30, 1,
         1, "FF", 0, 98, "0%", {" 20", " of 0"}, kRed, {750}},
        {"target above 400", row(1, 450, 1, 0), 30, 1,
         1, "F", 449, 50, "4500%", {" 10", " of 4500"}, kGreen, {}},
        {"target below 0", row(1, -5, 1, 0), 30, 1,
         1, "F", 0, 99, "-50%", {" 10", " of -50"}, kRed, {}},
        {"fraction 0.05: no partial glyph", row(1, 10, 1, 0.05), 30, 1,
         1, "F", 9, 90, "100%", {" 10", " of 100"}, kGreen, {1410}},
        {"fraction 0.06: quarter", row(1, 10, 1, 0.06), 30, 1,
         1, "FC", 8, 90, "100%", {" 12.5", " of 100"}, kGreen, {1410}},
        {"fraction 0.35: quarter", row(1, 10, 1, 0.35), 30, 1,
         1, "FC", 8, 90, "100%", {" 12.5", " of 100"}, kGreen, {1410}},
        {"fraction 0.6: half", row(1, 10, 1, 0.6), 30, 1,
         1, "FD", 8, 90, "100%", {" 15", " of 100"}, kGreen, {1410}},
        {"fraction 0.85: three quarters", row(1, 10, 1, 0.85), 30, 1,
         1, "FE", 8, 90, "100%", {" 17.5", " of 100"}, kGreen, {1410}},
        {"fraction 0.9: full", row(1, 10, 1, 0.9), 30, 1,
         1, "FF", 8, 90, "100%", {" 20", " of 100"}, kGreen, {1410}},
        {"over the target", row(1, 10, 12, 0), 30, 1,
         1, std::string(12, 'F'), 0, 88, "100%", {" 120", " of 100"}, kRed, {1410}},
        {"cells end at a hundred: no further row of fill", row(1, 100, 40, 0), 30, 1,
         1, std::string(40, 'F'), 60, 0, "1000%", {" 400", " of 1000"}, kGreen, {7350}},
        {"target 200: two rows of marks, no fill", row(1, 200, 0, 0), 30, 1,
         1, "", 200, 0, "2000%", {" 0", " of 2000"}, kGreen, {7450, 7350}},
        {"target 250: two full rows of marks and a partial one", row(1, 250, 0, 0), 30, 1,
         1, "", 250, 50, "2500%", {" 0", " of 2500"}, kGreen, {7450, 7450, 4050}},
        {"120 eaten of 100: a new line after 100, fill to 200", row(1, 100, 120, 0), 30, 1,
         1, std::string(120, 'F'), 0, 80, "1000%", {" 1200", " of 1000"}, kRed, {7350}},
        {"wrap after 100 cells", row(1, 120, 150, 0), 30, 1,
         1, std::string(150, 'F'), 0, 50, "1200%", {" 1500", " of 1200"}, kRed, {7450, 2070}},
    };
    // clang-format on
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CanvasPages fresh;
        // Drops the pages of the previous case; otherwise its drawing would be counted again.
        pages = fresh;
        const RowDrawing seen = draw(figuresWith(c.row, c.position), c.level);
        EXPECT_EQ(seen.labels, c.labels);
        EXPECT_EQ(seen.solid, c.solid);
        EXPECT_EQ(seen.hollow, c.hollow);
        EXPECT_EQ(seen.fill, c.fill);
        EXPECT_EQ(seen.target, c.target);
        EXPECT_EQ(seen.figures, c.figures);
        if (!c.figures.empty()) {
            // A row that is not drawn has no figures and hence no colour to compare.
            EXPECT_EQ(seen.figureColor, c.figureColor);
        }
        // Has to stop here on a mismatch, since the loop below indexes both lists.
        ASSERT_EQ(seen.marks.size(), c.markEnds.size());
        for (std::size_t k = 0; k < c.markEnds.size(); ++k) {
            EXPECT_EQ(seen.marks[k].x1, 750);
            EXPECT_EQ(seen.marks[k].x2, c.markEnds[k]);
            // The marks stand 10 above their line of cells, and the lines are 380 apart: 1340,
            // 1720, 2100.
            EXPECT_EQ(seen.marks[k].y1, 1350 - 10 + 380.0 * static_cast<double>(k));
            EXPECT_EQ(seen.marks[k].pen.color, kRowColor);
        }
        if (c.labels == 1) {
            // The target figure stands 90 above where the last mark ended.
            ASSERT_TRUE(seen.targetRun.has_value());
            // Without marks, as for targets of 450 or -5, the label falls back to the start of the
            // row.
            EXPECT_EQ(seen.targetRun->x, c.markEnds.empty() ? 750 : c.markEnds.back());
            EXPECT_EQ(seen.targetRun->y,
                      c.markEnds.empty() ? 1350 - 90 : seen.marks.back().y1 - 90);
        }
        if (seen.solidY.size() > 100) {
            EXPECT_GT(seen.solidY[100], seen.solidY[99] + 20) << "cell 101 starts a new line";
        }
    }
}

// The four shares are worked out from the bars of nutrients 203 (protein), 204 (fat), 205
// (carbohydrate) and 221 (alcohol), whether or not their rows are drawn. With nothing eaten the
// labels stand without a number, which also avoids a division by zero.
TEST_F(BarPageTest, EnergySharesSplitTheFourNutrientsOrSayNothing) {
    struct Case {
        const char* what;
        std::vector<BarRow> rows;  // not drawn: group 0
        std::vector<std::string> shares;
    };
    // In these figures a fat bar weighs 9 against 8 for a bar of carbohydrate or protein. In the
    // second case that makes 9, 4 and 12 out of 25, or 36, 16 and 48 percent. Each share is
    // rounded by itself, so those of the last case add up to 100.1.
    const Case cases[] = {
        {"nothing eaten",
         {row(0, 10, 0, 0, 204), row(0, 10, 0, 0, 205)},
         {"Fat=  ", "Carb= ", "Pro=  ", "Alc=  "}},
        {"fat, carbohydrate and protein, undrawn rows counted",
         {row(0, 10, 1, 0, 204), row(0, 10, 0, 0.5, 205), row(0, 10, 1, 0.5, 203)},
         {"Fat=36.0%  ", "Carb=16.0%  ", "Pro=48.0%  ", "Alc=0.0%"}},
        {"alcohol only",
         {row(0, 10, 2, 0, 221)},
         {"Fat=0.0%  ", "Carb=0.0%  ", "Pro=0.0%  ", "Alc=100.0%"}},
        {"protein 20, fat 10, carbohydrate 30, alcohol 0",
         {row(0, 10, 20, 0, 203), row(0, 10, 10, 0, 204), row(0, 10, 30, 0, 205),
          row(0, 10, 0, 0, 221)},
         {"Fat=18.4%  ", "Carb=49.0%  ", "Pro=32.7%  ", "Alc=0.0%"}},
    };
    // Picks the shares by their 12-point size and their place right of 750 and below the given
    // height, which leaves out the heading. They come back in the order drawn.
    const auto sharesOn = [](const draw::Canvas& page, double below) {
        std::vector<std::string> shares;
        for (const auto& run : texts(page)) {
            if (run.font.size == 12 && run.x >= 750 && run.y > below) {
                shares.push_back(run.text);
            }
        }
        return shares;
    };
    // Both tables are global and get overwritten below. The loop uses no ASSERT, so the lines that
    // restore them are reached even when a check fails.
    const auto keptBars = shell::gNutrBars;
    const auto keptAverages = gNutrAvg;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CanvasPages fresh;
        pages = fresh;
        drawBarPage(pages, BarPageFigures{2000, 1500, c.rows}, 2, options, {});
        EXPECT_EQ(sharesOn(pages.page(), 1300), c.shares) << "today's bars";

        // The same line under the daily log, from the averages table.
        for (std::size_t i = 1; i < gNutrAvg.size(); ++i) {
            // The tables count from 1 and the rows from 0.
            const bool given = i <= c.rows.size();
            shell::gNutrBars[i].NutrCode = given ? c.rows[i - 1].NutrCode : 0;
            // Unused records get 5.5 bars but the code 0; they would distort the shares if the
            // split did not go by the code.
            gNutrAvg[i].WholeBars = given ? c.rows[i - 1].WholeBars : 5;
            gNutrAvg[i].Fraction = given ? c.rows[i - 1].Fraction : 0.5;
        }
        CanvasPages log;
        log.page().setScale(0, 0, 8500, 11000);
        // The split is printed below the current position, so the shares are looked for under
        // 4000.
        log.page().moveTo(400, 4000);
        RecordingOptions dialog;
        Module6::subShowCalorieSplit(log, dialog);
        EXPECT_EQ(sharesOn(log.page(), 4000), c.shares) << "the calorie split";
        EXPECT_EQ(dialog.captions, std::vector<std::string>{"Print Status"});
        EXPECT_EQ(dialog.values, std::vector<int>{0});
    }
    shell::gNutrBars = keptBars;
    gNutrAvg = keptAverages;
}

TEST_F(BarPageTest, CalorieLinesStopAtTheRightEdgeWithTheirFiguresOnThePage) {
    struct Case {
        double target, consumed;
        double targetEnd, consumedEnd;
    };
    // A calorie takes one unit from 750 on: 2000 ends at 2750 and 1500.7 at 2250.7. A target of
    // 9000 would end at 9750, so it is cut off at 8435.
    const Case cases[] = {{2000, 1500.7, 2750, 2250.7}, {9000, 12000, 8435, 8435}};
    for (const auto& c : cases) {
        CanvasPages fresh;
        pages = fresh;
        drawBarPage(pages, BarPageFigures{c.target, c.consumed, {}}, 2, options, {});
        std::vector<draw::Line> lines;
        for (const auto& item : pages.page().displayList()) {
            if (const auto* line = std::get_if<draw::Line>(&item); line && line->pen.width == 8)
                lines.push_back(*line);
        }
        ASSERT_EQ(lines.size(), 2u);
        // The target line is drawn first, then the line for what was consumed.
        EXPECT_EQ(lines[0].x2, c.targetEnd);
        EXPECT_EQ(lines[1].x2, c.consumedEnd);
        int figures = 0;
        for (const auto& run : texts(pages.page())) {
            if (run.text.ends_with("(Target)") || run.text.ends_with("(Consumed)")) {
                ++figures;
                // The figure must fit on the page even beside a line that reaches the edge; the
                // half unit allows for rounding.
                EXPECT_LE(run.x + run.width, 8435.5) << run.text;
            }
        }
        EXPECT_EQ(figures, 2);
    }
}

TEST_F(BarPageTest, RowsThatWouldReachTheFooterGoOnANewFramedPage) {
    BarPageFigures figures{2000, 1500, {}};
    for (int i = 0; i < 19; ++i) {
        figures.rows.push_back(row(1, 400, 10, 0));
    }
    drawBarPage(pages, figures, 1, options, {"Health Recorder", "Ann", "3/5/2026"});
    ASSERT_GE(pages.pages.size(), 3u);
    int labels = 0;
    for (const auto& page : pages.pages) {
        for (const auto& run : texts(page)) {
            // Counted over all pages together, so a row lost or repeated at a page break shows up.
            labels += run.text == "Nutrient" ? 1 : 0;
            if (run.font.name == "QuorlinHollow") {
                EXPECT_LT(run.y, 10700) << "no cell in the footer";
            }
        }
    }
    EXPECT_EQ(labels, 19);
    // The first page gets no frame from drawBarPage; each page it adds does.
    ASSERT_EQ(pages.frames.size(), pages.pages.size() - 1);
    EXPECT_EQ(pages.frames.front().title, "Health Recorder");
    EXPECT_EQ(options.captions, (std::vector<std::string>{"Printing Bar Report", "Print Status"}));
    EXPECT_EQ(options.maxima, std::vector<int>{19});
    EXPECT_EQ(options.values.back(), 0);
    // The gauge counts up by one for each row, here to 19, and is set back to 0 at the end.
    EXPECT_EQ(options.values[18], 19);
}

TEST_F(BarPageTest, RowLabelsEndBeforeTheFirstCell) {
    // Labels as the nutrient table pads them to eight characters; the long
    // ones are drawn smaller, the rest at the label font's 10 points.
    const char* labels[] = {"Fat     ", "Sat Fat ", "MonoFat ", "SolFiber",
                            "InsFiber", "Calcium ", "Alcohol ", "WWWWWWWW"};
    // Has the same scale as the report page, so widths measured here compare directly with
    // positions there.
    draw::Canvas measure(12240, 15840, 2.4);
    measure.setScale(0, 0, 8500, 11000);
    for (const char* label : labels) {
        SCOPED_TRACE(label);
        CanvasPages fresh;
        pages = fresh;
        BarRow wanted = row(1, 10, 3, 0);
        wanted.NutrName = label;
        drawBarPage(pages, figuresWith(wanted, 2), 1, options, {});
        std::vector<draw::TextRun> found;
        for (const auto& run : texts(pages.page()))
            if (run.x == 200 && run.y > 1300)
                found.push_back(run);
        // Stops when the label is missing or printed twice, because found[0] is used next.
        ASSERT_EQ(found.size(), 1u);
        const auto& run = found[0];
        EXPECT_EQ(run.text, label) << "printed whole";
        EXPECT_EQ(run.color, kRowColor);
        measure.setFont(run.font);
        // The padding blanks leave no ink, so they may reach past the limit.
        const std::string ink = basic::rtrim(label);
        // The label starts at 200 and must end by 690, which keeps 60 units clear before the first
        // cell at 750.
        EXPECT_LE(run.x + measure.textWidth(ink), 690) << "size " << run.font.size;
        // A quarter of a point larger must no longer fit; this shows that a label is shrunk no
        // further than needed.
        measure.setFontSize(run.font.size + 0.25);
        if (run.font.size < 10) {
            EXPECT_GT(run.x + measure.textWidth(ink), 690) << "no smaller than it must be";
        }
        measure.setFontSize(10);
        // Holds in both directions: a label that fits at 10 points keeps that size, and one that
        // does not fit is made smaller.
        EXPECT_EQ(run.font.size == 10, run.x + measure.textWidth(ink) <= 690);
        EXPECT_EQ(run.font.name, "Arial");
        EXPECT_TRUE(run.font.bold);
    }
}

}  // namespace
}  // namespace tavora::reports

namespace tavora::reports {
namespace {

// With the real bar fonts, the cells of a row stand where the target marks
// count them: 60 units a cell and 60 more after every tenth.
TEST_F(BarPageTest, CellsLineUpWithTheTargetMarksInTheRealBarFonts) {
    // Loads the bar fonts from the build directory, so they have to be there before the test runs.
    // They go into the shared font list and are taken out again at the end, so that later tests do
    // not draw with them.
    const auto fonts = std::filesystem::path(TAVORA_BINARY_DIR) / "bin" / "fonts";
    for (const char* file : {"ZLTQLN.TTF", "ZLTQLH.TTF"})
        draw::Fonts::shared().addFontFile(fonts / file);
    // Glyphs of protein (advance 5) and of a vitamin (advance 23) as the
    // nutrient table of the food database has them.
    struct Case {
        std::int32_t code;
        nutrients::BarGlyphs glyphs;
    };
    const Case cases[] = {{203, {"P", "3", "2", "1"}},
                          {204, {"F", "3", "2", "1"}},
                          {205, {"C", "3", "2", "1"}},
                          {318, {"a", "6", "5", "4"}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        CanvasPages fresh;
        pages = fresh;
        // 120 solid cells and 10 hollow ones up to the target of 130, enough to reach the second
        // line and to cover both fonts.
        BarRow wanted = row(1, 130, 120, 0, c.code);
        wanted.glyphs = c.glyphs;
        drawBarPage(pages, figuresWith(wanted, 30), 1, options, {});
        std::vector<double> starts;
        std::vector<double> tops;
        for (const auto& run : texts(pages.page()))
            if (run.font.name.starts_with("Quorlin") && run.text != " ") {
                starts.push_back(run.x);
                tops.push_back(run.y);
            }
        ASSERT_GE(starts.size(), 130u);
        // The second line of cells must keep the distance of 380 between the lines of marks; a
        // line height taken from the font alone could drift away from them.
        EXPECT_NEAR(tops[100] - tops[0], 380, 10) << "the second line of cells by its marks";
        EXPECT_NEAR(starts[100], 750, 0.01);
        for (int n = 1; n <= 30; ++n) {
            // Start of cell n in tens and ones: cell 1 is at 750, cell 10 at 750 + 540 = 1290 and
            // cell 11 at 750 + 660 = 1410. Both divisions have to be whole-number ones.
            const double mark = 750 + 10.0 * (66 * ((n - 1) / 10) + 6 * ((n - 1) % 10));
            EXPECT_NEAR(starts[static_cast<std::size_t>(n - 1)], mark, 3) << "cell " << n;
        }
    }
    for (const char* file : {"ZLTQLN.TTF", "ZLTQLH.TTF"})
        draw::Fonts::shared().removeFontFile(fonts / file);
}

// The averaged page has its own caption, lets the host handle events once for each row, and leaves
// the pen red for the labels that follow when no row has set another colour.
TEST_F(BarPageTest, AveragedPageShowsItsOwnProgressAndLeavesThePenRed) {
    struct Case {
        bool averaged;
        std::vector<std::string> captions;
        draw::Color bareLabels;  // the pen's colour when no row is drawn
        int eventsPerRow;
    };
    const Case cases[] = {
        {false, {"Printing Bar Report", "Print Status"}, draw::colors::Black, 0},
        {true, {"Printing Average Data", "Print Status"}, kRed, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.averaged);
        CanvasPages fresh;
        pages = fresh;
        // The captions and gauge values pile up in this object, so it has to start empty for each
        // case just as the pages do.
        options = RecordingOptions{};
        // Group 0 keeps both rows off the page, so the share labels are printed in whatever colour
        // the pen was left with.
        BarPageFigures figures{2000, 1500, {row(0, 10, 0, 0, 204), row(0, 10, 0, 0, 205)}};
        figures.averaged = c.averaged;
        // The host counts over the whole test, so just the difference belongs to this drawing.
        const int eventsBefore = host.doEventsCalls();

        draw(figures, 2);

        EXPECT_EQ(options.captions, c.captions);
        // Rows that are not drawn still count towards the gauge's maximum.
        EXPECT_EQ(options.maxima, std::vector<int>{2});
        EXPECT_EQ(host.doEventsCalls() - eventsBefore, 2 * c.eventsPerRow);
        int bare = 0;
        for (const auto& run : texts(pages.page())) {
            if (run.font.size == 12 && run.text.starts_with("Fat=")) {
                EXPECT_EQ(run.color, c.bareLabels);
                ++bare;
            }
        }
        // Makes sure the label was found at all; otherwise the colour check above could pass
        // without having run.
        EXPECT_EQ(bare, 1);
    }
}

}  // namespace
}  // namespace tavora::reports

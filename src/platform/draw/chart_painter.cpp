/*
 * Draws a chart onto a canvas from the positions that Chart::layout() gives. draw() and print()
 * choose a rectangle and pass it to drawAt(), which saves the canvas state, lets a ChartPainter
 * paint and then puts the state back. The painter goes from frame and titles to axes, limit lines,
 * data sets and legend, so later parts lie over earlier ones. Its methods share the canvas's font,
 * pen and fill, so each sets what it needs before it measures or draws.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <utility>

#include "platform/basic/format.h"
#include "platform/draw/chart.h"
#include "platform/draw/chart_style.h"

namespace tavora::draw {

using namespace chart_style;

namespace {

// Set looks: a colour per look number, none of them white or pale.
constexpr std::array<Color, 12> lookColors = {rgb(200, 0, 0),   rgb(0, 0, 160),   rgb(0, 128, 0),
                                              rgb(160, 0, 160), rgb(0, 128, 128), rgb(128, 64, 0),
                                              rgb(0, 0, 0),     rgb(0, 160, 255), rgb(0, 0, 255),
                                              rgb(128, 128, 0), rgb(64, 64, 64),  rgb(255, 0, 255)};

Color lookColor(int look) {
    const auto count = static_cast<int>(lookColors.size());
    // The added count brings negative remainders back into range, so any look number finds a
    // colour: look 13 gives index 0 like look 1, and look 0 gives -1 + 12 = 11, the last one.
    return lookColors[static_cast<std::size_t>(((look - 1) % count + count) % count)];
}

// Point symbols by the set's place, so that sets differ on a black-and-white
// page too.
struct Symbol {
    bool round;
    bool filled;
};
// In order: filled circle, hollow box, filled box, hollow circle. The fifth set starts again with
// the first.
constexpr std::array<Symbol, 4> symbols = {
    {{true, true}, {false, false}, {false, true}, {true, false}}};

// Puts the canvas's font, colours, pen and position back when the chart is done.
class CanvasStateKeeper {
  public:
    // Must be made before anything changes the canvas, since it saves what it finds. The canvas is
    // held by reference and has to outlive the keeper.
    explicit CanvasStateKeeper(Canvas& canvas)
        : canvas_(canvas),
          font_(canvas.font()),
          foreColor_(canvas.foreColor()),
          fillColor_(canvas.fillColor()),
          fillStyle_(canvas.fillStyle()),
          drawWidth_(canvas.drawWidth()),
          drawStyle_(canvas.drawStyle()),
          x_(canvas.currentX()),
          y_(canvas.currentY()) {}
    // Runs on an exception too, so a failure halfway through a chart does not leave its font or
    // pen on the canvas.
    ~CanvasStateKeeper() {
        canvas_.setFont(font_);
        canvas_.setForeColor(foreColor_);
        canvas_.setFillColor(fillColor_);
        canvas_.setFillStyle(fillStyle_);
        canvas_.setDrawWidth(drawWidth_);
        canvas_.setDrawStyle(drawStyle_);
        canvas_.moveTo(x_, y_);
    }
    // A copy would put the state back a second time, perhaps over later changes.
    CanvasStateKeeper(const CanvasStateKeeper&) = delete;
    CanvasStateKeeper& operator=(const CanvasStateKeeper&) = delete;

  private:
    Canvas& canvas_;
    // A copy, because canvas.font() returns a reference to the font that the chart is about to
    // change.
    FontSpec font_;
    Color foreColor_;
    Color fillColor_;
    FillStyle fillStyle_;
    int drawWidth_;
    DrawStyle drawStyle_;
    double x_;
    double y_;
};

// Turns a width in twips into device pixels, so that lines look equally thick on screen and paper:
// 36 twips are 2 pixels at 15 twips per pixel and 15 pixels at 2.4. The result is at least 1,
// because setDrawWidth() raises an error below that.
int pixels(const Canvas& canvas, double twips) {
    return std::max(1, static_cast<int>(std::lround(twips / canvas.twipsPerPixel())));
}

// Draws one chart in one rectangle of a canvas.
class ChartPainter {
  public:
    ChartPainter(const Chart& chart, Canvas& canvas, double left, double top, double width,
                 double height)
        : chart_(chart),
          canvas_(canvas),
          units_{canvas},
          area_(chart.layout(canvas, left, top, width, height)),
          thin_(pixels(canvas, normalLineTwips)),
          lineWidth_(chart.thickLines() ? pixels(canvas, thickLineTwips) : thin_),
          left_(left),
          top_(top),
          width_(width),
          height_(height) {
        // This already changes the caller's canvas, so its state must have been saved before the
        // painter is constructed. The height is kept because later methods need it while another
        // font may be set.
        canvas.setFont(labelFont);
        labelHeight_ = canvas.textHeight();
    }

    void paint() {
        frameAndTitles();
        if (area_.plotRight <= area_.plotLeft || area_.plotBottom <= area_.plotTop) {
            return;  // too small for a plot
        }
        valueAxis();
        // The legend goes under the labels and the bottom title, and pointAxis() finds out how far
        // down those reach.
        const double below = pointAxis();
        limitLines();
        for (int set = 1; set <= chart_.setCount(); ++set) {
            dataSet(set);
        }
        legend(below);
    }

  private:
    // Prints in the font that is set at the moment, so callers choose the font first and measure
    // with it. The pen ends behind the text, which legend() uses to place its next entry.
    void printAt(double x, double y, const std::string& text, Color color) {
        canvas_.setForeColor(color);
        canvas_.moveTo(x, y);
        canvas_.printText(text);
    }

    void line(double x1, double y1, double x2, double y2, Color color, int width,
              DrawStyle style = DrawStyle::Solid) {
        // Width and style are set for each line, so a thick or dashed line does not affect the
        // next one drawn here.
        canvas_.setDrawWidth(width);
        canvas_.setDrawStyle(style);
        canvas_.line(x1, y1, x2, y2, color);
    }

    void frameAndTitles() {
        // With a transparent fill the box is an outline and leaves what the page already shows
        // inside it.
        canvas_.setFillStyle(FillStyle::Transparent);
        canvas_.setDrawWidth(thin_);
        canvas_.setDrawStyle(DrawStyle::Solid);
        canvas_.box(left_, top_, left_ + width_, top_ + height_, axisColor);
        // From here y takes the same steps as in Chart::layout(), which reserved this room. A
        // change to the paddings or fonts has to be made in both places.
        double y = top_ + units_.y(padding);
        if (!chart_.graphTitle().empty()) {
            canvas_.setFont(titleFont);
            const double titleWidth = canvas_.textWidth(chart_.graphTitle());
            // Centres the title over the whole chart, not just the plot: in a width of 1000, a
            // title of 400 starts 300 from the left.
            printAt(left_ + (width_ - titleWidth) / 2, y, chart_.graphTitle(), axisColor);
            y += canvas_.textHeight() + units_.y(padding / 2);
        }
        if (!chart_.leftTitle().empty()) {
            canvas_.setFont(axisTitleFont);
            printAt(left_ + units_.x(padding), y, chart_.leftTitle(), axisColor);
        }
    }

    void valueAxis() {
        line(area_.plotLeft, area_.plotTop, area_.plotLeft, area_.plotBottom, axisColor, thin_);
        canvas_.setFont(labelFont);
        const double step = area_.tickStep;
        // Has the same start, end and tolerance as the loop in Chart::layout() that measured the
        // widest number, so the numbers printed here are the ones room was made for.
        for (double tick = std::ceil(area_.axisMin / step - 1e-9) * step;
             tick <= area_.axisMax + step * 1e-9; tick += step) {
            const double y = area_.yOf(tick);
            line(area_.plotLeft - units_.x(tickLength), y, area_.plotLeft, y, axisColor, thin_);
            // Repeated addition can miss zero by a hair, as in steps of 0.1 up from -0.3, and the
            // axis would then show a tiny number with an exponent. Anything within a billionth of
            // a step counts as 0.
            const std::string text = basic::cStr(std::abs(tick) < step * 1e-9 ? 0 : tick);
            // Numbers end flush right before the tick mark and are centred on it in height.
            printAt(area_.plotLeft - units_.x(tickLength + padding / 2) - canvas_.textWidth(text),
                    y - labelHeight_ / 2, text, axisColor);
        }
    }

    // The point axis with its labels and the bottom title; returns the y
    // below them.
    double pointAxis() {
        line(area_.plotLeft, area_.plotBottom, area_.plotRight, area_.plotBottom, axisColor, thin_);
        canvas_.setFont(labelFont);
        int every = chart_.labelEvery();
        if (every == 0) {
            // With a single point both positions are the middle of the plot and spacing is 0, so
            // the division is skipped and every becomes 1.
            const double spacing = area_.xOf(2) - area_.xOf(1);
            double widest = 0;
            for (int point = 1; point <= chart_.pointCount(); ++point) {
                widest = std::max(widest, canvas_.textWidth(chart_.pointLabel(point)));
            }
            // Rounds up to whole points so that the widest label and its padding fit between two
            // labels. With a spacing of 100, a widest label of 210 and padding of 40, 250 / 100
            // gives 3, and points 1, 4 and 7 get labels.
            every = spacing > 0 ? std::max(1, static_cast<int>(std::ceil(
                                                  (widest + units_.x(padding)) / spacing)))
                                : 1;
        }
        const double labelTop = area_.plotBottom + units_.y(tickLength);
        // Tick marks follow the labels, so points without a label get no mark. The setter turns
        // negative steps into 0 and 0 is replaced above, so every is at least 1 and the loop ends.
        for (int point = 1; point <= chart_.pointCount(); point += every) {
            const double x = area_.xOf(point);
            line(x, area_.plotBottom, x, labelTop, axisColor, thin_);
            const std::string& label = chart_.pointLabel(point);
            printAt(x - canvas_.textWidth(label) / 2, labelTop, label, axisColor);
        }
        double below = labelTop + labelHeight_;
        if (!chart_.bottomTitle().empty()) {
            canvas_.setFont(axisTitleFont);
            const double titleWidth = canvas_.textWidth(chart_.bottomTitle());
            // Centred under the plot, unlike the graph title, which is centred on the whole chart.
            printAt((area_.plotLeft + area_.plotRight - titleWidth) / 2, below,
                    chart_.bottomTitle(), axisColor);
            below += canvas_.textHeight();
        }
        return below;
    }

    void limitLines() {
        for (const auto& limit : {chart_.highLimit(), chart_.lowLimit()}) {
            // yOf() would move a limit beyond the axis onto its end, where it would read as a
            // different value. On a fixed axis of 0 to 50 a limit of 60 is therefore left out; an
            // automatic axis is fitted to include the limits.
            if (limit && *limit >= area_.axisMin && *limit <= area_.axisMax) {
                line(area_.plotLeft, area_.yOf(*limit), area_.plotRight, area_.yOf(*limit),
                     limitColor, thin_, DrawStyle::Dot);
            }
        }
    }

    void dataSet(int set) {
        const Color color = lookColor(chart_.appearance(set));
        const auto points = chart_.drawnPoints(set);
        for (std::size_t i = 1; i < points.size(); ++i) {
            line(area_.xOf(points[i - 1].first), area_.yOf(points[i - 1].second),
                 area_.xOf(points[i].first), area_.yOf(points[i].second), color, lineWidth_);
        }
        // A lone point has no line to show it, so it gets its symbol anyway.
        if (chart_.symbols() || points.size() == 1) {
            // The symbol follows the set's place while the colour follows its look, so two of the
            // first four sets given the same look still differ in symbol.
            pointSymbols(points, symbols[static_cast<std::size_t>(set - 1) % symbols.size()],
                         color);
        }
        if (!chart_.dataLabelFormat().empty()) {
            dataLabels(points, color);
        }
        // The mean covers the drawn points alone: 2, none, 4 gives 3, not 2. The check for an
        // empty list prevents a division by 0.
        if (chart_.meanLine() && !points.empty()) {
            double sum = 0;
            for (const auto& [point, value] : points) {
                sum += value;
            }
            const double mean = sum / static_cast<double>(points.size());
            line(area_.plotLeft, area_.yOf(mean), area_.plotRight, area_.yOf(mean), color, thin_,
                 DrawStyle::Dash);
        }
        // A slope needs at least two points.
        if (chart_.trendLine() && points.size() > 1) {
            trendLine(points, color);
        }
    }

    void pointSymbols(const std::vector<std::pair<int, double>>& points, Symbol symbol,
                      Color color) {
        // The data lines drawn just before may have left a thick pen, and an earlier set's mean or
        // trend line a dashed one, so both are set back for the outlines.
        canvas_.setDrawWidth(thin_);
        canvas_.setDrawStyle(DrawStyle::Solid);
        canvas_.setFillStyle(symbol.filled ? FillStyle::Solid : FillStyle::Transparent);
        canvas_.setFillColor(color);
        // The scale can differ across and down, so the radius is converted for each direction to
        // keep boxes square on the device.
        const double rx = units_.x(symbolRadius);
        const double ry = units_.y(symbolRadius);
        for (const auto& [point, value] : points) {
            const double x = area_.xOf(point);
            const double y = area_.yOf(value);
            if (symbol.round) {
                canvas_.circle(x, y, rx, color);
            } else {
                canvas_.box(x - rx, y - ry, x + rx, y + ry, color);
            }
        }
        canvas_.setFillStyle(FillStyle::Transparent);
    }

    // Each value above its point, kept inside the plot so that the first and
    // last labels stay clear of the axis numbers and the frame; a label that
    // would overlap the one before, or repeat its text, is left out.
    void dataLabels(const std::vector<std::pair<int, double>>& points, Color color) {
        canvas_.setFont(labelFont);
        // The lowest double lets the first label pass the overlap test wherever it starts.
        double freeFrom = std::numeric_limits<double>::lowest();
        std::string previous;
        const double gap = units_.x(padding / 2);
        for (const auto& [point, value] : points) {
            const std::string text = basic::format(value, chart_.dataLabelFormat());
            const double textWidth = canvas_.textWidth(text);
            // The right edge is applied first and the left last, so the left wins for a text wider
            // than the plot. In a plot from 100 to 500 with a gap of 5, a text of 60 starts at 440
            // for a point at 500 and at 105 for a point at 100.
            const double x =
                std::max(area_.plotLeft + gap,
                         std::min(area_.xOf(point) - textWidth / 2, area_.plotRight - textWidth));
            // The exchange runs only when there is room, so previous stays the last printed text.
            // For 5, 6, 5 where the 6 has no room, the second 5 is still a repeat and is left out.
            if (x >= freeFrom && text != std::exchange(previous, text)) {
                printAt(x, area_.yOf(value) - labelHeight_ - units_.y(symbolRadius), text, color);
                freeFrom = x + textWidth + gap;
            }
        }
    }

    // The least-squares line over the drawn points, by point number, from
    // the first drawn point to the last.
    void trendLine(const std::vector<std::pair<int, double>>& points, Color color) {
        double sx = 0, sy = 0, sxx = 0, sxy = 0;
        for (const auto& [point, value] : points) {
            sx += point;
            sy += value;
            // The cast makes this a double product, as the square of a large point number could
            // overflow an int.
            sxx += static_cast<double>(point) * point;
            sxy += point * value;
        }
        const auto n = static_cast<double>(points.size());
        // Points (1, 2), (2, 4) and (4, 8) give sums 7, 14, 21 and 42, so this is 3 * 21 - 49 =
        // 14, the slope 28 / 14 = 2 and the intercept 0.
        const double denominator = n * sxx - sx * sx;
        const double slope = denominator != 0 ? (n * sxy - sx * sy) / denominator : 0;
        const double intercept = (sy - slope * sx) / n;
        const int first = points.front().first;
        const int last = points.back().first;
        line(area_.xOf(first), area_.yOf(intercept + slope * first), area_.xOf(last),
             area_.yOf(intercept + slope * last), color, thin_, DrawStyle::DashDot);
    }

    void legend(double below) {
        canvas_.setFont(labelFont);
        double x = area_.plotLeft;
        const double y = below + units_.y(padding / 2);
        for (int set = 1; set <= chart_.setCount(); ++set) {
            // Sets without a legend take no space in the row. If none has one, nothing is drawn,
            // and layout() reserved no row either.
            if (chart_.legend(set).empty()) {
                continue;
            }
            line(x, y + labelHeight_ / 2, x + units_.x(legendSampleLength), y + labelHeight_ / 2,
                 lookColor(chart_.appearance(set)), lineWidth_);
            printAt(x + units_.x(legendSampleLength + padding / 2), y, chart_.legend(set),
                    axisColor);
            // printAt() left the pen at the end of the text, so the next entry starts a fixed gap
            // behind it, however long the text was.
            x = canvas_.currentX() + units_.x(3 * padding);
        }
    }

    const Chart& chart_;
    Canvas& canvas_;
    Units units_;
    Chart::Layout area_;
    // Members are initialised in the order declared here, and lineWidth_ reads thin_, so thin_
    // must stay before it.
    int thin_;
    int lineWidth_;
    double left_, top_, width_, height_;
    double labelHeight_ = 0;
};

}  // namespace

void Chart::draw(Canvas& canvas) const {
    // Runs before drawAt() saves the state, so the pen is at (0, 0) again after the chart.
    canvas.cls();
    drawAt(canvas, canvas.scaleLeft(), canvas.scaleTop(), canvas.scaleWidth(),
           canvas.scaleHeight());
}

void Chart::print(Canvas& page, double left, double top, std::optional<double> width) const {
    const double printedWidth = width.value_or(widthTwips_ / page.scale().twipsPerUnitX());
    // Goes through twips because the page's units may differ across and down. For a chart of 9000
    // by 5000 twips printed 5 inches wide on a page scaled in inches, this is 7200 * 5000 / 9000 =
    // 4000 twips.
    const double heightTwips =
        printedWidth * page.scale().twipsPerUnitX() * heightTwips_ / widthTwips_;
    drawAt(page, left, top, printedWidth, heightTwips / page.scale().twipsPerUnitY());
}

void Chart::drawAt(Canvas& canvas, double left, double top, double width, double height) const {
    // Has to come before the painter, whose constructor already sets a font.
    CanvasStateKeeper keeper(canvas);
    ChartPainter(*this, canvas, left, top, width, height).paint();
}

}  // namespace tavora::draw

#include "platform/draw/chart.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/basic/error.h"
#include "platform/basic/format.h"

namespace tavora::draw {

namespace {

constexpr int invalidPropertyValue = 380;

// Sizes of the chart's parts, in twips.
constexpr double padding = 90;
constexpr double tickLength = 60;
constexpr double symbolRadius = 35;
constexpr double legendSampleLength = 300;
constexpr double normalLineTwips = 15;  // one pixel on the screen
constexpr double thickLineTwips = 45;
constexpr int ticksWanted = 5;

const FontSpec titleFont{"Arial", 10, true};
const FontSpec axisTitleFont{"Arial", 7, true};
const FontSpec labelFont{"Arial", 7};

// Set looks: a colour per look number, none of them white or pale.
constexpr std::array<Color, 12> lookColors = {rgb(200, 0, 0),   rgb(0, 0, 160),   rgb(0, 128, 0),
                                              rgb(160, 0, 160), rgb(0, 128, 128), rgb(128, 64, 0),
                                              rgb(0, 0, 0),     rgb(255, 102, 0), rgb(0, 0, 255),
                                              rgb(128, 128, 0), rgb(64, 64, 64),  rgb(255, 0, 255)};
constexpr Color axisColor = colors::Black;
constexpr Color limitColor = rgb(255, 0, 0);

Color lookColor(int look) {
    const auto count = static_cast<int>(lookColors.size());
    return lookColors[static_cast<std::size_t>(((look - 1) % count + count) % count)];
}

// A step of 1, 2 or 5 times a power of ten that cuts range into about
// ticksWanted parts.
double niceStep(double range) {
    const double raw = range / ticksWanted;
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * magnitude;
}

// Puts the canvas's font, colours, pen and position back when the chart is done.
class CanvasStateKeeper {
  public:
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
    ~CanvasStateKeeper() {
        canvas_.setFont(font_);
        canvas_.setForeColor(foreColor_);
        canvas_.setFillColor(fillColor_);
        canvas_.setFillStyle(fillStyle_);
        canvas_.setDrawWidth(drawWidth_);
        canvas_.setDrawStyle(drawStyle_);
        canvas_.moveTo(x_, y_);
    }
    CanvasStateKeeper(const CanvasStateKeeper&) = delete;
    CanvasStateKeeper& operator=(const CanvasStateKeeper&) = delete;

  private:
    Canvas& canvas_;
    FontSpec font_;
    Color foreColor_;
    Color fillColor_;
    FillStyle fillStyle_;
    int drawWidth_;
    DrawStyle drawStyle_;
    double x_;
    double y_;
};

// Twips to the canvas's units along each axis.
struct Units {
    const Canvas& canvas;
    double x(double twips) const { return twips / canvas.scale().twipsPerUnitX(); }
    double y(double twips) const { return twips / canvas.scale().twipsPerUnitY(); }
};

int pixels(const Canvas& canvas, double twips) {
    return std::max(1, static_cast<int>(std::lround(twips / canvas.twipsPerPixel())));
}

double textWidthIn(Canvas& canvas, const FontSpec& font, const std::string& text) {
    canvas.setFont(font);
    return canvas.textWidth(text);
}

void printAt(Canvas& canvas, double x, double y, const std::string& text, Color color) {
    canvas.setForeColor(color);
    canvas.moveTo(x, y);
    canvas.printText(text);
}

}  // namespace

Chart::Chart() : sets_(1), labels_(1) {
    sets_.front().values.assign(1, 0.0);
}

void Chart::setSetCount(int count) {
    if (count < 1) {
        throw basic::Error(invalidPropertyValue);
    }
    const int before = setCount();
    sets_.resize(static_cast<std::size_t>(count));
    for (int set = before + 1; set <= count; ++set) {
        dataSet(set).values.assign(static_cast<std::size_t>(pointCount_), 0.0);
        dataSet(set).look = set;
    }
}

void Chart::setPointCount(int count) {
    if (count < 1) {
        throw basic::Error(invalidPropertyValue);
    }
    pointCount_ = count;
    labels_.resize(static_cast<std::size_t>(count));
    for (auto& set : sets_) {
        set.values.resize(static_cast<std::size_t>(count), 0.0);
    }
}

Chart::DataSet& Chart::dataSet(int set) {
    if (set < 1 || set > setCount()) {
        throw basic::Error(basic::err::SubscriptOutOfRange);
    }
    return sets_[static_cast<std::size_t>(set - 1)];
}

const Chart::DataSet& Chart::dataSet(int set) const {
    return const_cast<Chart*>(this)->dataSet(set);
}

void Chart::checkPoint(int point) const {
    if (point < 1 || point > pointCount_) {
        throw basic::Error(basic::err::SubscriptOutOfRange);
    }
}

void Chart::setValue(int set, int point, double value) {
    checkPoint(point);
    dataSet(set).values[static_cast<std::size_t>(point - 1)] = value;
}

double Chart::value(int set, int point) const {
    checkPoint(point);
    return dataSet(set).values[static_cast<std::size_t>(point - 1)];
}

void Chart::setPointLabel(int point, std::string label) {
    checkPoint(point);
    labels_[static_cast<std::size_t>(point - 1)] = std::move(label);
}

const std::string& Chart::pointLabel(int point) const {
    checkPoint(point);
    return labels_[static_cast<std::size_t>(point - 1)];
}

void Chart::setLegend(int set, std::string text) {
    dataSet(set).legend = std::move(text);
}

const std::string& Chart::legend(int set) const {
    return dataSet(set).legend;
}

void Chart::setAppearance(int set, int look) {
    dataSet(set).look = look;
}

void Chart::reset() {
    for (auto& set : sets_) {
        std::fill(set.values.begin(), set.values.end(), 0.0);
    }
}

void Chart::setSize(double widthTwips, double heightTwips) {
    if (widthTwips > 0 && heightTwips > 0) {
        widthTwips_ = widthTwips;
        heightTwips_ = heightTwips;
    }
}

std::vector<std::pair<int, double>> Chart::drawnPoints(const DataSet& set) const {
    std::vector<std::pair<int, double>> points;
    for (int point = 1; point <= pointCount_; ++point) {
        const double value = set.values[static_cast<std::size_t>(point - 1)];
        if (drawZeroPoints_ || value != 0) {
            points.emplace_back(point, value);
        }
    }
    return points;
}

std::pair<double, double> Chart::valueRange() const {
    if (fixedScale_) {
        return {yMin_, yMax_ > yMin_ ? yMax_ : yMin_ + 1};
    }
    double low = 0;
    double high = 0;
    for (const auto& set : sets_) {
        for (const auto& [point, value] : drawnPoints(set)) {
            low = std::min(low, value);
            high = std::max(high, value);
        }
    }
    for (const auto& limit : {highLimit_, lowLimit_}) {
        if (limit) {
            low = std::min(low, *limit);
            high = std::max(high, *limit);
        }
    }
    if (high <= low) {
        high = low + 1;
    }
    const double step = niceStep(high - low);
    return {std::floor(low / step) * step, std::ceil(high / step) * step};
}

double Chart::Layout::xOf(int point) const {
    if (pointCount <= 1) {
        return (plotLeft + plotRight) / 2;
    }
    return plotLeft + (point - 1) * (plotRight - plotLeft) / (pointCount - 1);
}

double Chart::Layout::yOf(double value) const {
    const double clamped = std::clamp(value, axisMin, axisMax);
    return plotBottom - (clamped - axisMin) / (axisMax - axisMin) * (plotBottom - plotTop);
}

Chart::Layout Chart::layout(const Canvas& canvas, double left, double top, double width,
                            double height) const {
    Canvas measure(canvas.widthTwips(), canvas.heightTwips(), canvas.twipsPerPixel(),
                   canvas.fonts());
    measure.setScale(canvas.scaleLeft(), canvas.scaleTop(),
                     canvas.scaleLeft() + canvas.scaleWidth(),
                     canvas.scaleTop() + canvas.scaleHeight());
    const Units units{canvas};

    Layout layout;
    layout.pointCount = pointCount_;
    std::tie(layout.axisMin, layout.axisMax) = valueRange();
    layout.tickStep = niceStep(layout.axisMax - layout.axisMin);

    measure.setFont(labelFont);
    const double labelHeight = measure.textHeight();
    double widestTick = 0;
    for (double tick = std::ceil(layout.axisMin / layout.tickStep - 1e-9) * layout.tickStep;
         tick <= layout.axisMax + layout.tickStep * 1e-9; tick += layout.tickStep) {
        widestTick = std::max(widestTick, measure.textWidth(basic::cStr(tick)));
    }

    double y = top + units.y(padding);
    if (!graphTitle_.empty()) {
        measure.setFont(titleFont);
        y += measure.textHeight() + units.y(padding / 2);
    }
    if (!leftTitle_.empty()) {
        measure.setFont(axisTitleFont);
        y += measure.textHeight();
    }
    layout.plotTop = y + labelHeight / 2;

    double bottom = top + height - units.y(padding);
    const bool anyLegend = std::any_of(sets_.begin(), sets_.end(),
                                       [](const DataSet& set) { return !set.legend.empty(); });
    if (anyLegend) {
        bottom -= labelHeight + units.y(padding / 2);
    }
    if (!bottomTitle_.empty()) {
        measure.setFont(axisTitleFont);
        bottom -= measure.textHeight();
    }
    layout.plotBottom = bottom - labelHeight - units.y(tickLength);

    layout.plotLeft = left + units.x(padding) + widestTick + units.x(tickLength + padding / 2);
    measure.setFont(labelFont);
    double widestLabel = 0;
    for (const auto& label : labels_) {
        widestLabel = std::max(widestLabel, measure.textWidth(label));
    }
    layout.plotRight =
        left + width - units.x(padding) - std::max(units.x(padding), widestLabel / 2);
    return layout;
}

void Chart::draw(Canvas& canvas) const {
    canvas.cls();
    drawAt(canvas, canvas.scaleLeft(), canvas.scaleTop(), canvas.scaleWidth(),
           canvas.scaleHeight());
}

void Chart::print(Canvas& page, double left, double top, std::optional<double> width) const {
    const double printedWidth = width.value_or(widthTwips_ / page.scale().twipsPerUnitX());
    const double heightTwips =
        printedWidth * page.scale().twipsPerUnitX() * heightTwips_ / widthTwips_;
    drawAt(page, left, top, printedWidth, heightTwips / page.scale().twipsPerUnitY());
}

void Chart::drawAt(Canvas& canvas, double left, double top, double width, double height) const {
    CanvasStateKeeper keeper(canvas);
    const Units units{canvas};
    const Layout area = layout(canvas, left, top, width, height);
    const int thin = pixels(canvas, normalLineTwips);

    canvas.setDrawStyle(DrawStyle::Solid);
    canvas.setDrawWidth(thin);
    canvas.setFillStyle(FillStyle::Transparent);
    canvas.box(left, top, left + width, top + height, axisColor);

    // Titles
    double y = top + units.y(padding);
    if (!graphTitle_.empty()) {
        const double titleWidth = textWidthIn(canvas, titleFont, graphTitle_);
        printAt(canvas, left + (width - titleWidth) / 2, y, graphTitle_, axisColor);
        y += canvas.textHeight() + units.y(padding / 2);
    }
    if (!leftTitle_.empty()) {
        canvas.setFont(axisTitleFont);
        printAt(canvas, left + units.x(padding), y, leftTitle_, axisColor);
    }
    if (area.plotRight <= area.plotLeft || area.plotBottom <= area.plotTop) {
        return;  // too small for a plot
    }

    // Axes with their ticks and labels
    canvas.line(area.plotLeft, area.plotTop, area.plotLeft, area.plotBottom, axisColor);
    canvas.line(area.plotLeft, area.plotBottom, area.plotRight, area.plotBottom, axisColor);
    canvas.setFont(labelFont);
    const double labelHeight = canvas.textHeight();
    for (double tick = std::ceil(area.axisMin / area.tickStep - 1e-9) * area.tickStep;
         tick <= area.axisMax + area.tickStep * 1e-9; tick += area.tickStep) {
        const double tickY = area.yOf(tick);
        canvas.line(area.plotLeft - units.x(tickLength), tickY, area.plotLeft, tickY, axisColor);
        const std::string text = basic::cStr(std::abs(tick) < area.tickStep * 1e-9 ? 0 : tick);
        printAt(canvas, area.plotLeft - units.x(tickLength + padding / 2) - canvas.textWidth(text),
                tickY - labelHeight / 2, text, axisColor);
    }
    const double spacing = area.xOf(2) - area.xOf(1);
    int every = labelEvery_;
    if (every == 0) {
        double widest = 0;
        for (const auto& label : labels_) {
            widest = std::max(widest, canvas.textWidth(label));
        }
        every =
            spacing > 0
                ? std::max(1, static_cast<int>(std::ceil((widest + units.x(padding)) / spacing)))
                : 1;
    }
    for (int point = 1; point <= pointCount_; point += every) {
        const double x = area.xOf(point);
        canvas.line(x, area.plotBottom, x, area.plotBottom + units.y(tickLength), axisColor);
        const std::string& label = labels_[static_cast<std::size_t>(point - 1)];
        printAt(canvas, x - canvas.textWidth(label) / 2, area.plotBottom + units.y(tickLength),
                label, axisColor);
    }
    double below = area.plotBottom + units.y(tickLength) + labelHeight;
    if (!bottomTitle_.empty()) {
        const double titleWidth = textWidthIn(canvas, axisTitleFont, bottomTitle_);
        printAt(canvas, (area.plotLeft + area.plotRight - titleWidth) / 2, below, bottomTitle_,
                axisColor);
        below += canvas.textHeight();
    }

    // Limit lines
    canvas.setDrawStyle(DrawStyle::Dot);
    for (const auto& limit : {highLimit_, lowLimit_}) {
        if (limit && *limit >= area.axisMin && *limit <= area.axisMax) {
            canvas.line(area.plotLeft, area.yOf(*limit), area.plotRight, area.yOf(*limit),
                        limitColor);
        }
    }

    // Data sets
    const int lineWidth = thickLines_ ? pixels(canvas, thickLineTwips) : thin;
    for (std::size_t index = 0; index < sets_.size(); ++index) {
        const DataSet& set = sets_[index];
        const Color color = lookColor(set.look);
        const auto points = drawnPoints(set);
        canvas.setDrawWidth(lineWidth);
        canvas.setDrawStyle(DrawStyle::Solid);
        for (std::size_t i = 1; i < points.size(); ++i) {
            canvas.line(area.xOf(points[i - 1].first), area.yOf(points[i - 1].second),
                        area.xOf(points[i].first), area.yOf(points[i].second), color);
        }
        if (symbols_) {
            canvas.setDrawWidth(thin);
            // Symbols by the set's place: filled circle, box, filled box, circle.
            const bool round = index % 4 == 0 || index % 4 == 3;
            canvas.setFillStyle(index % 4 < 3 && index % 4 != 1 ? FillStyle::Solid
                                                                : FillStyle::Transparent);
            canvas.setFillColor(color);
            for (const auto& [point, value] : points) {
                const double x = area.xOf(point);
                const double pointY = area.yOf(value);
                if (round) {
                    canvas.circle(x, pointY, units.x(symbolRadius), color);
                } else {
                    canvas.box(x - units.x(symbolRadius), pointY - units.y(symbolRadius),
                               x + units.x(symbolRadius), pointY + units.y(symbolRadius), color);
                }
            }
            canvas.setFillStyle(FillStyle::Transparent);
        }
        if (!dataLabelFormat_.empty()) {
            canvas.setFont(labelFont);
            double freeFrom = std::numeric_limits<double>::lowest();
            for (const auto& [point, value] : points) {
                const std::string text = basic::format(value, dataLabelFormat_);
                const double textWidth = canvas.textWidth(text);
                const double x = area.xOf(point) - textWidth / 2;
                if (x >= freeFrom) {
                    printAt(canvas, x, area.yOf(value) - labelHeight - units.y(symbolRadius), text,
                            color);
                    freeFrom = x + textWidth + units.x(padding / 2);
                }
            }
        }
        if (points.empty()) {
            continue;
        }
        canvas.setDrawWidth(thin);
        if (meanLine_) {
            double sum = 0;
            for (const auto& [point, value] : points) {
                sum += value;
            }
            const double mean = sum / static_cast<double>(points.size());
            canvas.setDrawStyle(DrawStyle::Dash);
            canvas.line(area.plotLeft, area.yOf(mean), area.plotRight, area.yOf(mean), color);
        }
        if (trendLine_ && points.size() > 1) {
            // Least squares over the drawn points, by point number.
            double sx = 0, sy = 0, sxx = 0, sxy = 0;
            for (const auto& [point, value] : points) {
                sx += point;
                sy += value;
                sxx += static_cast<double>(point) * point;
                sxy += point * value;
            }
            const auto n = static_cast<double>(points.size());
            const double denominator = n * sxx - sx * sx;
            const double slope = denominator != 0 ? (n * sxy - sx * sy) / denominator : 0;
            const double intercept = (sy - slope * sx) / n;
            const int first = points.front().first;
            const int last = points.back().first;
            canvas.setDrawStyle(DrawStyle::DashDot);
            canvas.line(area.xOf(first), area.yOf(intercept + slope * first), area.xOf(last),
                        area.yOf(intercept + slope * last), color);
        }
    }

    // Legend
    canvas.setDrawStyle(DrawStyle::Solid);
    canvas.setFont(labelFont);
    double x = area.plotLeft;
    const double legendY = below + units.y(padding / 2);
    for (const auto& set : sets_) {
        if (set.legend.empty()) {
            continue;
        }
        const Color color = lookColor(set.look);
        canvas.setDrawWidth(lineWidth);
        canvas.line(x, legendY + labelHeight / 2, x + units.x(legendSampleLength),
                    legendY + labelHeight / 2, color);
        printAt(canvas, x + units.x(legendSampleLength + padding / 2), legendY, set.legend,
                axisColor);
        x = canvas.currentX() + units.x(3 * padding);
    }
}

}  // namespace tavora::draw

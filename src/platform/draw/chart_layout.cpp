/*
 * Works out where a chart's parts go in a rectangle, without drawing. valueRange() finds the axis
 * ends, niceStep() the tick step, and layout() takes room for titles, numbers, labels and legend
 * off the edges until the plot remains. The painter then places points and values with xOf() and
 * yOf(). The room taken here has to match the painter's own steps, or texts would collide.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/basic/format.h"
#include "platform/draw/chart.h"
#include "platform/draw/chart_style.h"

namespace tavora::draw {

using namespace chart_style;

namespace {

// A step of 1, 2 or 5 times a power of ten that cuts range into about
// ticksWanted parts.
double niceStep(double range) {
    const double raw = range / ticksWanted;
    // The power of ten at or below raw: 30 gives 10, so fraction is 3 and the step 50. range must
    // be above 0, as log10 of 0 is not finite.
    const double magnitude = std::pow(10.0, std::floor(std::log10(raw)));
    const double fraction = raw / magnitude;
    const double nice = fraction <= 1 ? 1 : fraction <= 2 ? 2 : fraction <= 5 ? 5 : 10;
    return nice * magnitude;
}

}  // namespace

std::pair<double, double> Chart::valueRange() const {
    if (fixedScale_) {
        return {yMin_, yMax_ > yMin_ ? yMax_ : yMin_ + 1};
    }
    std::vector<double> shown;
    for (int set = 1; set <= setCount(); ++set) {
        for (const auto& [point, value] : drawnPoints(set)) {
            shown.push_back(value);
        }
    }
    for (const auto& limit : {highLimit_, lowLimit_}) {
        if (limit) {
            shown.push_back(*limit);
        }
    }
    if (shown.empty()) {
        return {0, 1};
    }
    const auto [lowest, highest] = std::minmax_element(shown.begin(), shown.end());
    const double low = *lowest;
    // Equal values would leave niceStep() a range of 0, so 7 alone becomes 7 to 8.
    const double high = *highest > low ? *highest : low + 1;
    // Rounded out to whole steps; a value a hair beyond a step counts as on it.
    const double step = niceStep(high - low);
    // With a step of 10, values from 3 to 47 give an axis from 0 to 50.
    return {std::floor(low / step + 1e-9) * step, std::ceil(high / step - 1e-9) * step};
}

double Chart::Layout::xOf(int point) const {
    // A lone point goes in the middle; the formula below would divide by 0.
    if (pointCount <= 1) {
        return (plotLeft + plotRight) / 2;
    }
    return plotLeft + (point - 1) * (plotRight - plotLeft) / (pointCount - 1);
}

double Chart::Layout::yOf(double value) const {
    const double clamped = std::clamp(value, axisMin, axisMax);
    // With an axis of 0 to 50 and a plot from y 100 to 600, value 20 lies at 600 - 0.4 * 500 =
    // 400.
    return plotBottom - (clamped - axisMin) / (axisMax - axisMin) * (plotBottom - plotTop);
}

Chart::Layout Chart::layout(const Canvas& canvas, double left, double top, double width,
                            double height) const {
    // Fonts are switched on a scratch canvas of the same scale, so the caller's canvas keeps its
    // own.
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
    // A fixed axis may start between steps: from 3 with step 5 the first tick is 5. The tolerance
    // keeps a last tick that repeated addition pushed slightly too far.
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
    // Half a line stays free for a number centred on the top end of the axis.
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
    // With several points the last label is centred on plotRight, so half the widest label needs
    // room beside it.
    layout.plotRight =
        left + width - units.x(padding) - std::max(units.x(padding), widestLabel / 2);
    return layout;
}

}  // namespace tavora::draw

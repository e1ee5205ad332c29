/*
 * Keeps a chart's data: sets of optional values, point labels, legends and look numbers. Callers
 * count sets and points from 1, and checkPoint() and dataSet() check those numbers before they
 * become vector indexes from 0. labels_ and the values of each set must stay pointCount_ long, so
 * the two count setters resize them to fit. drawnPoints() filters the values for the axis range
 * and the painter.
 */
#include "platform/draw/chart.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace tavora::draw {

Chart::Chart() : sets_(1), labels_(1) {
    sets_.front().values.assign(1, 0.0);
}

void Chart::setSetCount(int count) {
    if (count < 1) {
        throw basic::Error(basic::err::InvalidPropertyValue);
    }
    const int before = setCount();
    sets_.resize(static_cast<std::size_t>(count));
    // Added sets need a value per present point, or point access would run past their vectors.
    // Growing from 2 to 4 gives sets 3 and 4 the looks 3 and 4.
    for (int set = before + 1; set <= count; ++set) {
        dataSet(set).values.assign(static_cast<std::size_t>(pointCount_), 0.0);
        dataSet(set).look = set;
    }
}

void Chart::setPointCount(int count) {
    if (count < 1) {
        throw basic::Error(basic::err::InvalidPropertyValue);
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
    // The called overload only checks and indexes, so casting const away changes nothing.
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

void Chart::clearValue(int set, int point) {
    checkPoint(point);
    dataSet(set).values[static_cast<std::size_t>(point - 1)].reset();
}

double Chart::value(int set, int point) const {
    checkPoint(point);
    return dataSet(set).values[static_cast<std::size_t>(point - 1)].value_or(0.0);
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

int Chart::appearance(int set) const {
    return dataSet(set).look;
}

void Chart::reset() {
    for (auto& set : sets_) {
        // Cleared points become a real 0 here and count as readings again.
        std::fill(set.values.begin(), set.values.end(), std::optional<double>(0.0));
    }
}

void Chart::setSize(double widthTwips, double heightTwips) {
    // print() divides by widthTwips_, so a size that is not positive both ways is ignored.
    if (widthTwips > 0 && heightTwips > 0) {
        widthTwips_ = widthTwips;
        heightTwips_ = heightTwips;
    }
}

std::vector<std::pair<int, double>> Chart::drawnPoints(int set) const {
    const DataSet& data = dataSet(set);
    std::vector<std::pair<int, double>> points;
    for (int point = 1; point <= pointCount_; ++point) {
        const auto& value = data.values[static_cast<std::size_t>(point - 1)];
        // Point numbers survive the filter: 5, none, 0, 7 without zero points gives (1, 5) and (4,
        // 7).
        if (value && (drawZeroPoints_ || *value != 0)) {
            points.emplace_back(point, *value);
        }
    }
    return points;
}

}  // namespace tavora::draw

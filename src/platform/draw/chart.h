#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/draw/canvas.h"

namespace tavora::draw {

// A line chart drawn on a canvas, so that it shows on a picture and prints on
// a page the same way: data sets of points with point labels and legends,
// graph, left and bottom titles, lines with or without symbols, data labels in
// a number pattern, mean and trend lines, thick lines, zero points drawn or
// left out, a value axis with a fixed or automatic range, and two limit lines.
// Sets and points are counted from 1.
class Chart {
  public:
    Chart();

    // Data
    int setCount() const { return static_cast<int>(sets_.size()); }
    void setSetCount(int count);  // below 1 raises error 380
    int pointCount() const { return pointCount_; }
    void setPointCount(int count);  // below 1 raises error 380
    // A set or point outside the counts raises error 9.
    void setValue(int set, int point, double value);
    // A point left without a value (a reading not taken) is never drawn,
    // whether or not zero points are; its value reads as 0.
    void clearValue(int set, int point);
    double value(int set, int point) const;
    void setPointLabel(int point, std::string label);
    const std::string& pointLabel(int point) const;
    void setLegend(int set, std::string text);
    const std::string& legend(int set) const;
    // The look of a set (colour and symbol) by a look number; two sets with
    // different numbers look different.  A set starts with its own number.
    void setAppearance(int set, int look);
    int appearance(int set) const;
    // The points of a set that are drawn, as (point, value) in point order:
    // those with a value, without the points of value 0 when those are left
    // out.
    std::vector<std::pair<int, double>> drawnPoints(int set) const;
    // Sets every point value to 0; labels, legends and settings stay.
    void reset();

    // Titles
    void setGraphTitle(std::string title) { graphTitle_ = std::move(title); }
    const std::string& graphTitle() const { return graphTitle_; }
    void setLeftTitle(std::string title) { leftTitle_ = std::move(title); }
    const std::string& leftTitle() const { return leftTitle_; }
    void setBottomTitle(std::string title) { bottomTitle_ = std::move(title); }
    const std::string& bottomTitle() const { return bottomTitle_; }

    // Style
    void setSymbols(bool on) { symbols_ = on; }
    bool symbols() const { return symbols_; }
    // Values written above the points in a number pattern ("###.##");
    // the empty pattern writes none.  A label that would overlap the one
    // before, or repeat its text, is left out.
    void setDataLabelFormat(std::string pattern) { dataLabelFormat_ = std::move(pattern); }
    const std::string& dataLabelFormat() const { return dataLabelFormat_; }
    void setMeanLine(bool on) { meanLine_ = on; }
    bool meanLine() const { return meanLine_; }
    void setTrendLine(bool on) { trendLine_ = on; }
    bool trendLine() const { return trendLine_; }
    void setThickLines(bool on) { thickLines_ = on; }
    bool thickLines() const { return thickLines_; }
    // Off: points of value 0 are left out and the line joins its neighbours.
    void setDrawZeroPoints(bool on) { drawZeroPoints_ = on; }
    bool drawZeroPoints() const { return drawZeroPoints_; }
    // A label under every n-th point; 0 spaces them so they do not overlap.
    void setLabelEvery(int points) { labelEvery_ = points < 0 ? 0 : points; }
    int labelEvery() const { return labelEvery_; }

    // Value axis: with a fixed scale it runs from the minimum to the maximum
    // (a maximum not above the minimum is taken as the minimum + 1); without,
    // it is fitted to the drawn values and the limit lines, rounded out to
    // whole steps of 1, 2 or 5 times a power of ten.
    void setYAxisMin(double value) { yMin_ = value; }
    double yAxisMin() const { return yMin_; }
    void setYAxisMax(double value) { yMax_ = value; }
    double yAxisMax() const { return yMax_; }
    void setFixedScale(bool on) { fixedScale_ = on; }
    bool fixedScale() const { return fixedScale_; }

    // Limit lines drawn level across the chart; none when empty.
    void setHighLimit(std::optional<double> value) { highLimit_ = value; }
    std::optional<double> highLimit() const { return highLimit_; }
    void setLowLimit(std::optional<double> value) { lowLimit_ = value; }
    std::optional<double> lowLimit() const { return lowLimit_; }

    // The chart's own size on screen, in twips; a printed chart keeps its
    // proportions.
    void setSize(double widthTwips, double heightTwips);
    double widthTwips() const { return widthTwips_; }
    double heightTwips() const { return heightTwips_; }

    // Where the parts of a chart fall in a rectangle of a canvas, in the
    // canvas's units.
    struct Layout {
        double plotLeft = 0, plotTop = 0, plotRight = 0, plotBottom = 0;
        double axisMin = 0, axisMax = 1, tickStep = 1;
        int pointCount = 1;
        double xOf(int point) const;
        double yOf(double value) const;  // values beyond the axis stay on its ends
    };
    Layout layout(const Canvas& canvas, double left, double top, double width, double height) const;

    // Clears the canvas and draws the chart over all of it.
    void draw(Canvas& canvas) const;
    // Draws the chart in a rectangle of the canvas, in the canvas's units.
    void drawAt(Canvas& canvas, double left, double top, double width, double height) const;
    // Draws the chart on a printer page from (left, top), width wide (the
    // chart's own width when empty), keeping the chart's proportions.
    void print(Canvas& page, double left, double top, std::optional<double> width = {}) const;

  private:
    struct DataSet {
        std::vector<std::optional<double>> values;
        std::string legend;
        int look = 1;
    };
    DataSet& dataSet(int set);
    const DataSet& dataSet(int set) const;
    void checkPoint(int point) const;
    std::pair<double, double> valueRange() const;

    std::vector<DataSet> sets_;
    int pointCount_ = 1;
    std::vector<std::string> labels_;
    std::string graphTitle_, leftTitle_, bottomTitle_;
    bool symbols_ = false;
    std::string dataLabelFormat_;
    bool meanLine_ = false;
    bool trendLine_ = false;
    bool thickLines_ = false;
    bool drawZeroPoints_ = true;
    int labelEvery_ = 0;
    double yMin_ = 0;
    double yMax_ = 100;
    bool fixedScale_ = false;
    std::optional<double> highLimit_;
    std::optional<double> lowLimit_;
    double widthTwips_ = 9000;
    double heightTwips_ = 5000;
};

}  // namespace tavora::draw

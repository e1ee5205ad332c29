/*
 * Records drawing calls as a list of display items and keeps the current position, font, pen and
 * scale that they draw on. Each drawing method copies the settings it needs into an item and
 * passes it to append, so a later change of font or colour leaves earlier items alone. Coordinates
 * are kept in units of the scale in force, and append puts a ScaleChange into the list whenever
 * that scale differs from the last one listed. Text is measured in twips through Fonts and
 * converted to scale units.
 */
#include "platform/draw/canvas.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/format.h"
#include "platform/draw/fonts.h"

namespace tavora::draw {

namespace {

constexpr int columnsPerZone = 14;
// Positions within this many units of a column count as standing on it.
constexpr double columnTolerance = 1e-6;

// Keeps the canvas size above zero, because the text methods divide by the device width and
// height. NaN gives 1 as well, since std::max returns its first argument when the comparison is
// false.
double atLeastOneTwip(double twips) {
    return std::max(1.0, twips);
}

// The lines of a text broken at line feeds (a carriage return before one
// belongs to the break); always at least one, possibly empty, line.
std::vector<std::string_view> textLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) {
            // The rest is added even when empty, so "a\n" gives "a" and "", and printing it leaves
            // the position at the start of the next line. The views point into `text` and must not
            // outlive it.
            lines.push_back(text.substr(start));
            return lines;
        }
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        lines.push_back(line);
        start = end + 1;
    }
}

}  // namespace

Canvas::Canvas(double widthTwips, double heightTwips, double twipsPerPixel)
    : Canvas(widthTwips, heightTwips, twipsPerPixel, Fonts::shared()) {}

// The fonts are held by pointer and not owned, so they must outlive the canvas.
Canvas::Canvas(double widthTwips, double heightTwips, double twipsPerPixel, Fonts& fonts)
    : fonts_(&fonts),
      widthTwips_(atLeastOneTwip(widthTwips)),
      heightTwips_(atLeastOneTwip(heightTwips)),
      twipsPerPixel_(twipsPerPixel > 0 ? twipsPerPixel : 15.0) {
    applyFixedScale();
}

void Canvas::applyFixedScale() {
    // With 15 twips to the unit, a width of 3000 twips becomes 200 units.
    const double unit = twipsPerUnit(scaleMode_, twipsPerPixel_);
    scale_ = Scale{0, 0, widthTwips_ / unit, heightTwips_ / unit, widthTwips_, heightTwips_};
}

void Canvas::resize(double widthTwips, double heightTwips) {
    widthTwips_ = atLeastOneTwip(widthTwips);
    heightTwips_ = atLeastOneTwip(heightTwips);
    // A user scale keeps its bounds, so its units stretch with the canvas: 100 units over 3000
    // twips are 30 twips each, and over 6000 twips 60 each. A fixed scale keeps its unit and gains
    // more of them.
    if (scaleMode_ == ScaleMode::User) {
        scale_.deviceWidth = widthTwips_;
        scale_.deviceHeight = heightTwips_;
    } else {
        applyFixedScale();
    }
}

void Canvas::setScaleMode(ScaleMode mode) {
    // The position is taken to twips before the scale changes and back afterwards, so it stays at
    // the same place on the canvas though its numbers change. Choosing User keeps the present
    // scale as it is.
    const double x = scale_.toTwipsX(currentX_);
    const double y = scale_.toTwipsY(currentY_);
    scaleMode_ = mode;
    if (mode != ScaleMode::User) {
        applyFixedScale();
    }
    currentX_ = scale_.fromTwipsX(x);
    currentY_ = scale_.fromTwipsY(y);
}

void Canvas::setScale(double x1, double y1, double x2, double y2) {
    // A zero span would leave nothing to divide by. Reversed bounds are accepted: y1 = 100 and y2
    // = 0 give a height of -100.
    if (x1 == x2 || y1 == y2) {
        throw basic::Error(basic::err::InvalidProcedureCall);
    }
    const double x = scale_.toTwipsX(currentX_);
    const double y = scale_.toTwipsY(currentY_);
    scaleMode_ = ScaleMode::User;
    scale_ = Scale{x1, y1, x2 - x1, y2 - y1, widthTwips_, heightTwips_};
    currentX_ = scale_.fromTwipsX(x);
    currentY_ = scale_.fromTwipsY(y);
}

void Canvas::resetScale() {
    setScaleMode(ScaleMode::Twips);
}

// Starts from whatever scale is in force and changes one bound. Unlike setScale, this and the
// three setters below leave the numbers of the current position alone, so they may then mean
// another place.
void Canvas::setScaleLeft(double left) {
    scaleMode_ = ScaleMode::User;
    scale_.left = left;
}

void Canvas::setScaleTop(double top) {
    scaleMode_ = ScaleMode::User;
    scale_.top = top;
}

void Canvas::setScaleWidth(double width) {
    // Checked before the mode changes, so a refused call leaves the scale untouched.
    if (width == 0) {
        throw basic::Error(basic::err::InvalidProcedureCall);
    }
    scaleMode_ = ScaleMode::User;
    scale_.width = width;
}

void Canvas::setScaleHeight(double height) {
    if (height == 0) {
        throw basic::Error(basic::err::InvalidProcedureCall);
    }
    scaleMode_ = ScaleMode::User;
    scale_.height = height;
}

void Canvas::moveTo(double x, double y) {
    currentX_ = x;
    currentY_ = y;
}

void Canvas::setFont(const FontSpec& font) {
    font_ = font;
    font_.size = roundPointSize(font.size);
}

void Canvas::setFontName(std::string name) {
    font_.name = std::move(name);
}

void Canvas::setFontSize(double points) {
    font_.size = roundPointSize(points);
}

void Canvas::setDrawWidth(int pixels) {
    if (pixels < 1) {
        throw basic::Error(basic::err::InvalidPropertyValue);
    }
    pen_.width = pixels;
}

double Canvas::textWidth(std::string_view text) const {
    double widest = 0;
    for (std::string_view line : textLines(text)) {
        widest = std::max(widest, fonts_->textWidth(font_, line));
    }
    return widest / scale_.twipsPerUnitX();
}

double Canvas::textHeight(std::string_view text) const {
    // Empty text still has the height of one line, because textLines gives at least one.
    const auto lines = static_cast<double>(textLines(text).size());
    return lines * fonts_->lineMetrics(font_).height() / scale_.twipsPerUnitY();
}

double Canvas::columnWidth() const {
    return fonts_->averageCharWidth(font_) / scale_.twipsPerUnitX();
}

void Canvas::printText(std::string_view text) {
    const std::vector<std::string_view> lines = textLines(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i > 0) {
            // Lines after the first start at the scale's left edge, not below the start of the
            // first. No line end follows the last one, so further text continues beside it.
            endLine();
        }
        if (!lines[i].empty()) {
            const double twips = fonts_->textWidth(font_, lines[i]);
            append(TextRun{currentX_, currentY_, std::string(lines[i]), font_, foreColor_,
                           twips / scale_.twipsPerUnitX()});
            // Uses the signed ratio of the scale so that the position moves the right way on a
            // reversed axis: 600 twips with a width of -100 over 3000 twips move it by -20.
            currentX_ += twips * scale_.width / scale_.deviceWidth;
        }
    }
}

void Canvas::printNumber(double value) {
    printText(basic::str(value) + " ");
}

void Canvas::toNextZone() {
    const double zone = columnsPerZone * columnWidth();
    // With zones of 14 units and left at 0, position 20 has passed one zone and moves to 28. The
    // tolerance makes a position a hair short of 14 count as 14, so it goes to 28 and not merely
    // to 14. Positions left of the edge go to the end of the first zone.
    const double zonesPassed = std::floor((currentX_ - scale_.left) / zone + columnTolerance);
    currentX_ = scale_.left + (std::max(0.0, zonesPassed) + 1) * zone;
}

void Canvas::tab(int column) {
    // Columns count from 1, and lower numbers are taken as 1. With columns 10 units wide and left
    // at 0, column 5 is at 40; from position 55 it is reached on the next line.
    const double target = scale_.left + (std::max(column, 1) - 1) * columnWidth();
    if (currentX_ > target + columnTolerance) {
        endLine();
    }
    currentX_ = target;
}

void Canvas::spc(int count) {
    if (count > 0) {
        currentX_ += count * fonts_->textWidth(font_, " ") * scale_.width / scale_.deviceWidth;
    }
}

void Canvas::endLine() {
    currentX_ = scale_.left;
    // The step comes from the font set at this moment, even if the line was printed in several.
    currentY_ += fonts_->lineMetrics(font_).height() * scale_.height / scale_.deviceHeight;
}

void Canvas::line(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    append(Line{x1, y1, x2, y2, Pen{color.value_or(foreColor_), pen_.width, pen_.style}});
    // The end point becomes the current position, so that lineTo can continue from it.
    moveTo(x2, y2);
}

void Canvas::lineTo(double x2, double y2, std::optional<Color> color) {
    line(currentX_, currentY_, x2, y2, color);
}

void Canvas::box(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    append(Box{x1, y1, x2, y2, Pen{color.value_or(foreColor_), pen_.width, pen_.style}, fill_});
    moveTo(x2, y2);
}

void Canvas::filledBox(double x1, double y1, double x2, double y2, std::optional<Color> color) {
    append(FilledBox{x1, y1, x2, y2, color.value_or(foreColor_)});
    moveTo(x2, y2);
}

void Canvas::pset(double x, double y, std::optional<Color> color) {
    append(Point{x, y, color.value_or(foreColor_), pen_.width});
    moveTo(x, y);
}

void Canvas::circle(double x, double y, double radius, std::optional<Color> color) {
    append(Circle{x, y, radius, Pen{color.value_or(foreColor_), pen_.width, pen_.style}, fill_});
    // The position ends at the centre, not on the edge.
    moveTo(x, y);
}

void Canvas::paintPicture(std::string path, double x, double y, double width, double height) {
    // Unlike the shapes, a picture leaves the current position where it was.
    append(Picture{x, y, width, height, std::move(path)});
}

void Canvas::cls() {
    items_.clear();
    // The list has lost its ScaleChange entries, so the remembered scale must go too; otherwise
    // append would find it unchanged and add items with no scale before them. Font, colours and
    // the scale itself remain.
    listedScale_.reset();
    moveTo(0, 0);
}

void Canvas::append(DisplayItem item) {
    // Comparing only when an item arrives means that several scale changes in a row leave one
    // entry, and the first item always has a scale ahead of it.
    if (!listedScale_ || *listedScale_ != scale_) {
        items_.emplace_back(ScaleChange{scale_});
        listedScale_ = scale_;
    }
    items_.push_back(std::move(item));
}

}  // namespace tavora::draw

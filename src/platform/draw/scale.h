#pragma once

namespace tavora::draw {

inline constexpr double TwipsPerInch = 1440.0;
inline constexpr double TwipsPerPoint = 20.0;

// The units a canvas measures positions in.  User is a custom scale set by
// its left, top, width and height (for example a page of 8500 by 11000).
enum class ScaleMode {
    User = 0,
    Twips = 1,
    Points = 2,
    Pixels = 3,
    Inches = 5,
    Millimeters = 6,
    Centimeters = 7
};

// How a canvas's units map onto its surface: the unit rectangle
// (left, top, width, height) covers the whole surface of
// deviceWidth by deviceHeight twips.  Width or height may be negative
// (the axis then runs the other way).  Plain data, so renderers can replay
// positions: twips = (unit - left) * deviceWidth / width.
struct Scale {
    double left = 0;
    double top = 0;
    double width = 1;
    double height = 1;
    double deviceWidth = 1;   // twips
    double deviceHeight = 1;  // twips

    double toTwipsX(double x) const { return (x - left) * deviceWidth / width; }
    double toTwipsY(double y) const { return (y - top) * deviceHeight / height; }
    double fromTwipsX(double twips) const { return left + twips * width / deviceWidth; }
    double fromTwipsY(double twips) const { return top + twips * height / deviceHeight; }
    // Lengths (no origin): twips per unit along each axis, always positive.
    double twipsPerUnitX() const;
    double twipsPerUnitY() const;

    bool operator==(const Scale&) const = default;
};

// Twips in one unit of a fixed scale mode (twipsPerPixel for Pixels);
// 0 for ScaleMode::User, which has no fixed size.
double twipsPerUnit(ScaleMode mode, double twipsPerPixel);

}  // namespace tavora::draw

#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/draw/color.h"
#include "platform/draw/font.h"
#include "platform/draw/scale.h"

namespace tavora::draw {

// Pen patterns, numbered as the screens set them.
enum class DrawStyle {
    Solid = 0,
    Dash = 1,
    Dot = 2,
    DashDot = 3,
    DashDotDot = 4,
    Transparent = 5,
    InsideSolid = 6
};

// Fill patterns of boxes and circles; Transparent leaves the inside alone.
enum class FillStyle {
    Solid = 0,
    Transparent = 1,
    HorizontalLine = 2,
    VerticalLine = 3,
    UpwardDiagonal = 4,
    DownwardDiagonal = 5,
    Cross = 6,
    DiagonalCross = 7
};

struct Pen {
    Color color = colors::Black;
    int width = 1;  // pixels of the device
    DrawStyle style = DrawStyle::Solid;

    bool operator==(const Pen&) const = default;
};

struct Fill {
    FillStyle style = FillStyle::Transparent;
    Color color = colors::Black;

    bool operator==(const Fill&) const = default;
};

// Every position below is in the canvas's units at the time of drawing: the
// most recent ScaleChange before the item says how they map onto twips.

// The canvas's units changed; items that follow use this mapping.
struct ScaleChange {
    Scale scale;
};

// Text whose cell has its top-left corner at (x, y); the baseline lies the
// font's ascent below y.  width is the advance of the whole text in units.
struct TextRun {
    double x = 0;
    double y = 0;
    std::string text;
    FontSpec font;
    Color color = colors::Black;
    double width = 0;
};

struct Line {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
};

// An outlined box, filled by fill unless its style is Transparent.
struct Box {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Pen pen;
    Fill fill;
};

// A box filled solid in its colour, outline included.
struct FilledBox {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    Color color = colors::Black;
};

// A single point, drawn as a dot of size pixels.
struct Point {
    double x = 0, y = 0;
    Color color = colors::Black;
    int size = 1;
};

// A circle around (x, y); radius is measured along the x axis.
struct Circle {
    double x = 0, y = 0, radius = 0;
    Pen pen;
    Fill fill;
};

// A picture file stretched over the rectangle from (x, y), width by height.
struct Picture {
    double x = 0, y = 0, width = 0, height = 0;
    std::string path;
};

using DisplayItem =
    std::variant<ScaleChange, TextRun, Line, Box, FilledBox, Point, Circle, Picture>;
using DisplayList = std::vector<DisplayItem>;

}  // namespace tavora::draw

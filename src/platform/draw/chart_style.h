#pragma once

#include "platform/draw/canvas.h"
#include "platform/draw/color.h"
#include "platform/draw/font.h"

// Sizes, fonts and colours of the chart's parts, shared by its layout and its
// drawing.
namespace tavora::draw::chart_style {

// Sizes in twips.
inline constexpr double padding = 90;
inline constexpr double tickLength = 60;
inline constexpr double symbolRadius = 35;
inline constexpr double legendSampleLength = 300;
inline constexpr double normalLineTwips = 15;  // one pixel on the screen
inline constexpr double thickLineTwips = 45;
inline constexpr int ticksWanted = 5;

inline const FontSpec titleFont{"Arial", 10, true};
inline const FontSpec axisTitleFont{"Arial", 7, true};
inline const FontSpec labelFont{"Arial", 7};

inline constexpr Color axisColor = colors::Black;
inline constexpr Color limitColor = rgb(255, 128, 0);  // apart from every set look

// Twips to a canvas's units along each axis.
struct Units {
    const Canvas& canvas;
    double x(double twips) const { return twips / canvas.scale().twipsPerUnitX(); }
    double y(double twips) const { return twips / canvas.scale().twipsPerUnitY(); }
};

}  // namespace tavora::draw::chart_style

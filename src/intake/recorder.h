#pragma once

#include <string>

namespace tavora::draw {
class Canvas;
}

// The daily recorder ("Health Recorder") of the intake screen: the calories
// against the target, then one row of Quorlin bars per nutrient of the bar
// level against the profile's targets, drawn from gNutrBars as the day's or
// the plan's totals left it.
namespace tavora::intake {

// The recorder's own unit: one unit is this many twips across and down.
inline constexpr double kRecorderTwipsX = 11.992;
inline constexpr double kRecorderTwipsY = 11.988;

// Draws the recorder on a cleared canvas in recorder units.  A failing
// drawing operation is reported in a box titled "Error in frmFood" whose
// text begins with the progress marker, and the next operation follows.
void drawRecorder(draw::Canvas& canvas);

}  // namespace tavora::intake

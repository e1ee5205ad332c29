#pragma once

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// The layout rule of the large tool screens (the intake tracker and meal
// planner frmFood, the food comparison frmFairCompare, the recipe builder
// frmRecipe, the exercise recorder frmExercise2 and the progress graphs
// frmGraphPic), in twips.  Resolution classes 1, 4, 5 and 6 have no minimum.
inline constexpr double kLargeScreenMinWidth = 9540;
inline constexpr double kLargeScreenMinHeight = 6615;
// The main window's minimum while the intake screen is open in mode "FR".
inline constexpr double kMainWindowMinWidth = 9540;
inline constexpr double kMainWindowMinHeight = 7250;

bool exemptFromMinimum(int resolutionClass);

// The first step of a large screen's resize handler: nothing happens (false)
// unless the main window is maximised and the screen is not minimised;
// otherwise the screen is kept at least at the minimum size (in the classes
// that have one) and true says the screen arranges its controls now.
bool applyLargeScreenRule(ui::Form& screen, const ui::Form& mainWindow, int resolutionClass);

// Keeps the main window at least at its minimum size, maximised or not.
void keepMainWindowMinimum(ui::Form& mainWindow, int resolutionClass);

// Lays out the intake screen's bar panels, recorder and grid of the day's
// foods for its present size.
void arrangeIntakeScreen(ui::Form& intake);

}  // namespace tavora::mainwindow

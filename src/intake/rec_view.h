#pragma once

#include <string>

namespace tavora::ui {
class DataControl;
class Grid;
}  // namespace tavora::ui

// The grid of the intake screen: the record date's intake rows (mode "FR")
// or the open meal plan's rows (any other mode), and the deletion of the
// rows selected in it.
namespace tavora::intake {

class frmFood;

// The plan's rating total from the GI texts of its rows: numbers summed,
// rounded half-even after each, words and empty texts skipped; shown as
// "PR Total " and the absolute value with its leading blank.
std::string planRatingCaption(double total);

// Deletes the rows selected in a grid from its binding's table in one
// transaction, clears the selection and reads the rows anew.  On a failure
// nothing is deleted, a box says so, and false is returned; the grid, its
// selection and the binding's rows stay as they were, for another try.
bool deleteSelectedGridRows(ui::Grid& grid, ui::DataControl& binding);

}  // namespace tavora::intake

namespace tavora::intake::RecView {

// Binds the visible grid of the screen: the profile's UserRecorder rows of
// gRecordDate in MealID order and the caption "Record Your Intake"; in the
// meal-plan mode the open plan's UserMealPlan rows, the caption "Meal Plan
// [name]" and the plan's rating total on pnlPoints.
void subShowRecView(frmFood& screen);

// Deletes the intake rows selected in grdRecView, then recomputes the day
// and redraws the recorder (a failed delete changes nothing).
void subDeleteSelectedIntake(frmFood& screen);

}  // namespace tavora::intake::RecView

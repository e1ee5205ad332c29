#pragma once

namespace tavora::mainwindow {

class frmZLTMain;

// The routines the delete commands hand their work to, registered by the
// screens that own the rows (main_routines.h).  Each deletes in one
// transaction and asks what its screen asks.
namespace deleteRoutines {
inline constexpr const char* kIntake = "RecView.subDeleteSelectedIntake";           // "FR"
inline constexpr const char* kMealPlanItems = "MealPlan.subDeleteSelectedMPItems";  // "MP"
inline constexpr const char* kIngredient = "frmRecipe.subRemoveIngredient";         // "RR"
inline constexpr const char* kComparedFood = "frmFairCompare.subDeleteSelectedFC";  // "FC"
inline constexpr const char* kPantryFood = "frmPantry.subDeleteSelectedFood";       // "PN"
inline constexpr const char* kExercise = "frmExercise2.subDeleteRecord";
// The medical readings selected in frmMedCheck.SSDBGrid1.
inline constexpr const char* kMedicalReadings = "frmMedCheck.subDeleteSelectedReadings";
// The meal plan whose number is the argument.
inline constexpr const char* kMealPlan = "MealPlan.subDeleteMealPlan";
}  // namespace deleteRoutines

// Edit > Delete, File > Delete Personal Profile and the hidden Delete pop-up
// that six screens pop up over their grids.
void bindDeleteCommands(frmZLTMain& mainWindow);

}  // namespace tavora::mainwindow

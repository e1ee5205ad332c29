#pragma once

namespace tavora::mainwindow {

class frmZLTMain;

// The routines of other parts that these commands call (main_routines.h).
namespace planRoutines {
inline constexpr const char* kGetMealPlan = "MealPlan.subGetMealPlan";
inline constexpr const char* kCalcMealPlanBars = "MealPlan.subCalcMPBars";
inline constexpr const char* kRefreshRecorder = "frmFood.subRefreshRecorder";
inline constexpr const char* kShowRecView = "RecView.subShowRecView";
inline constexpr const char* kGetTodays = "StandardLib.SubGetTodays2";
inline constexpr const char* kCalcBars = "StandardLib.subCalcBars2";
inline constexpr const char* kCopyIntakeToMealPlan = "Module6.subCopyIntakeToMealPlan";
// Records the meal plan whose number is the argument into the record date.
inline constexpr const char* kSpeedRecordMealPlan = "Module6.subSpeedRecordMealPlan";
inline constexpr const char* kAddExercise = "frmExercise2.subAddExercise";
// Starts a new reading of the chosen statistic dated today.
inline constexpr const char* kStartMedicalReading = "frmMedCheck.subStartNewReading";
inline constexpr const char* kSignUp = "frmSyncControl.SignUp";
inline constexpr const char* kViewProperties = "frmSyncControl.ViewProperties";
inline constexpr const char* kDownloadData = "frmSyncControl.DownloadData";
}  // namespace planRoutines

// The meal-plan commands, the Edit > Add submenu's own commands, Edit > Edit
// > Recipe, Tools > Compare Foods Nutritionally and the web-account commands.
void bindProfileAndPlanCommands(frmZLTMain& mainWindow);

}  // namespace tavora::mainwindow

#pragma once

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// The columns of the menu table: the start state, and the screens that set
// the main window's menu items when they load.
enum class ScreenMenus {
    Start,              // S: the main window's load
    IntakeTracker,      // FR: frmFood in screen mode "FR"
    MealPlanner,        // MP: frmFood in any other mode
    RecipeBuilder,      // RR: frmRecipe
    FoodComparison,     // FC: frmFairCompare
    ExerciseRecorder,   // EC: frmExercise2
    MedicalTracker,     // MED: frmMedCheck
    ProgressGraphs,     // GR: frmGraphPic
    ProfilesNavigator,  // PPN: frmPersonalProfileNavigator
    ProgressNavigator,  // PTN: frmProgressTrackerNavigator
};

// Applies one column of the menu table to the main window's items: only the
// items whose cell says on, off, shown or hidden change.  Items that cannot
// work in this build stay disabled.
void subSetScreenMenus(ui::Form& mainWindow, ScreenMenus column);

}  // namespace tavora::mainwindow

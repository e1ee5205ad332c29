/*
 * Connects the intake screens to the rest of the program by filling tables of callbacks. One call
 * to addScreens registers the openers by form name, the routines behind the main window's
 * commands, the redraw for a bar-level change and the actions for a profile switch. Routines that
 * need the intake screen are wrapped so that they look it up when called and do nothing when it is
 * not loaded.
 */
#include "intake/screens.h"

#include "intake/dialog_screens.h"
#include "intake/frm_change_portion.h"
#include "intake/frm_food.h"
#include "intake/frm_manual_drop.h"
#include "intake/frm_mp_msg.h"
#include "intake/frm_open_meal_plan.h"
#include "intake/meal_plan_routines.h"
#include "intake/meal_plan_totals.h"
#include "intake/rec_view.h"
#include "mainwindow/delete_commands.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/profile_plan_commands.h"
#include "nutrients/day_totals.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::intake {

namespace {

// Runs a routine of the intake screen when it is loaded.
std::function<void()> onIntakeScreen(void (*routine)(frmFood&)) {
    // The screen is looked up at each call and not captured, so a routine may be registered before
    // the screen exists and holds no reference to it after it closes.
    return [routine] {
        if (auto* screen = loadedIntakeScreen())
            routine(*screen);
    };
}

// A bar-level change: the picked food's register (four-bar level only in
// intake mode) and the recorder; the four-bar level scrolls the recorder up.
void redrawBarLevel(frmFood& screen) {
    if (shell::gScreenMode == "FR" || shell::gBarMode == 2)
        screen.foodRegister.subGetData();
    screen.subRefreshRecorder();
    if (shell::gBarMode == 1)
        screen.vsbRecorder.setValue(0);
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmFood", []() -> ui::Form& { return ui::forms().get<frmFood>(); });
    // The portion dialog goes through create, where the other openers here use get, so each
    // opening asks for a new form.
    openers.add("frmChangePortion",
                []() -> ui::Form& { return ui::forms().create<frmChangePortion>(); });
    openers.add("frmOpenMealPlan",
                []() -> ui::Form& { return ui::forms().get<frmOpenMealPlan>(); });
    openers.add("frmMpMsg", []() -> ui::Form& { return ui::forms().get<frmMpMsg>(); });
    openers.add("frmManualDrop", []() -> ui::Form& { return ui::forms().get<frmManualDrop>(); });
    addDialogScreens(openers);

    auto& routines = mainwindow::mainRoutines();
    // The wrapper takes a plain function pointer, so the lambdas passed to it must not capture
    // anything.
    routines.add(mainwindow::deleteRoutines::kIntake,
                 onIntakeScreen([](frmFood& screen) { RecView::subDeleteSelectedIntake(screen); }));
    routines.add(mainwindow::planRoutines::kShowRecView,
                 onIntakeScreen([](frmFood& screen) { RecView::subShowRecView(screen); }));
    routines.add(mainwindow::planRoutines::kRefreshRecorder,
                 onIntakeScreen([](frmFood& screen) { screen.subRefreshRecorder(); }));
    // The totals and bars take no screen and are registered unwrapped, so they run whether or not
    // the intake screen is loaded.
    routines.add(mainwindow::planRoutines::kGetTodays,
                 [] { nutrients::StandardLib::SubGetTodays2(); });
    routines.add(mainwindow::planRoutines::kCalcBars,
                 [] { nutrients::StandardLib::subCalcBars2(); });
    routines.add(mainwindow::deleteRoutines::kMealPlanItems, onIntakeScreen([](frmFood& screen) {
                     MealPlan::subDeleteSelectedMPItems(screen);
                 }));
    routines.add(mainwindow::deleteRoutines::kMealPlan,
                 [](std::int32_t plan) { deleteMealPlanOrSay(plan); });
    routines.add(mainwindow::planRoutines::kSpeedRecordMealPlan,
                 [](std::int32_t plan) { Module6::subSpeedRecordMealPlan(plan); });
    routines.add(mainwindow::planRoutines::kCopyIntakeToMealPlan,
                 [] { Module6::subCopyIntakeToMealPlan(); });
    routines.add(mainwindow::planRoutines::kGetMealPlan, [] { MealPlan::subGetMealPlan(); });
    routines.add(mainwindow::planRoutines::kCalcMealPlanBars, [] { MealPlan::subCalcMPBars(); });

    // Both modes share one routine, which reads gScreenMode itself when it runs.
    for (const char* mode : {"FR", "MP"})
        mainwindow::setBarLevelRedraw(mode, onIntakeScreen(redrawBarLevel));
    // The chooser is searched for at the moment of the switch; when none is found, nothing is
    // done.
    shell::setProfileSwitchAction("frmOpenMealPlan", [] {
        if (auto* chooser = ui::forms().find<frmOpenMealPlan>())
            chooser->subBindPlans();
    });
    // Reuses the handler of a date change, so that a profile switch reloads the screen by the same
    // path as a new date.
    shell::setProfileSwitchAction(
        "frmFood", onIntakeScreen([](frmFood& screen) { screen.dtRecordDate_Change(); }));
}

}  // namespace tavora::intake

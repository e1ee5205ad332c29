/*
 * Connects the main window's delete menu items to the routines that remove the selected rows. The
 * handlers here settle what is selected, and in some cases ask the user; the deletion itself is
 * run by name through mainRoutines(), while recipes and profiles go to dialogs of their own. For
 * foods, gScreenMode decides which routine runs. bindDeleteCommands also passes the screens and
 * routines each command needs.
 */
#include "mainwindow/delete_commands.h"

#include <array>
#include <string_view>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/ui/data_control.h"
#include "platform/ui/forms.h"
#include "platform/ui/grid.h"
#include "platform/ui/host.h"
#include "platform/ui/range_controls.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::mainwindow {

namespace {

struct ModeRoutine {
    std::string_view mode;
    const char* routine;
};

// The food-row routine of each screen mode, compared in this order.
constexpr auto kFoodRowRoutines = std::to_array<ModeRoutine>({
    {"FR", deleteRoutines::kIntake},
    {"MP", deleteRoutines::kMealPlanItems},
    {"RR", deleteRoutines::kIngredient},
    {"FC", deleteRoutines::kComparedFood},
    {"PN", deleteRoutines::kPantryFood},
});

// Lists the routines of all five modes and sets anyRoutine, which the other commands here leave
// alone: a single deletion uses just one of the five.
Needs foodRowNeeds() {
    Needs needs;
    needs.anyRoutine = true;
    for (const auto& entry : kFoodRowRoutines) {
        needs.routines.push_back(entry.routine);
    }
    return needs;
}

// The food rows selected on the screen of the present mode; any other mode
// does nothing.  The pop-up puts the comparison's list back at its top.
void deleteSelectedFood(bool fromPopup) {
    for (const auto& entry : kFoodRowRoutines) {
        if (shell::gScreenMode != entry.mode) {
            continue;
        }
        // The command is bound to the whole set of food routines, so the one for the present mode
        // may not be registered; then nothing is deleted.
        if (mainRoutines().has(entry.routine)) {
            mainRoutines().run(entry.routine);
        }
        if (fromPopup && entry.mode == "FC") {
            // find() looks among the open forms, so resetting the scroll bar does not open the
            // comparison screen.
            if (auto* compare = ui::forms().find("frmFairCompare")) {
                if (auto* scroll = dynamic_cast<ui::ScrollBar*>(compare->control("VScroll1"))) {
                    scroll->setValue(0);
                }
            }
        }
        return;
    }
}

void deleteMedicalReadings(bool fromPopup) {
    auto& screen = shell::screens().load("frmMedCheck");
    auto* grid = dynamic_cast<ui::Grid*>(screen.control("SSDBGrid1"));
    // The value still in a cell's editor is taken first, as leaving the
    // row takes it; a value the cell refuses keeps the rows as they are.
    if (grid == nullptr || !grid->takePendingEdit()) {
        return;
    }
    // Must come before the front() call below, which needs at least one bookmark.
    if (grid->selBookmarks().empty()) {
        ui::msgBox("Select a record before deleting.");
        return;
    }
    // An empty first bookmark points to no stored row, so the command ends without a message.
    if (grid->selBookmarks().front().isEmpty()) {
        return;
    }
    // No argument is passed: the routine reads the selection from the grid, so the selection may
    // be cleared only afterwards.
    mainRoutines().run(deleteRoutines::kMedicalReadings);
    if (fromPopup) {
        grid->clearSelection();
    }
}

void deleteSelectedMealPlan() {
    auto& list = shell::screens().load("frmOpenMealPlan");
    auto* binding = dynamic_cast<ui::DataControl*>(list.control("datMealPlanIndex"));
    if (binding == nullptr || !binding->hasRecordset()) {
        return;
    }
    auto& plans = binding->recordset();
    // Without a current row there is no plan to name or delete, and the fields below could not be
    // read.
    if (plans.eof() || plans.bof()) {
        return;
    }
    // Number and name are copied before the question is shown, so the plan deleted is the one
    // named in it, whatever the list's current row does meanwhile.
    const auto number = static_cast<std::int32_t>(plans["MealPlanNumber"].toInteger());
    const std::string name = plans["mealplanname"].toTextOrEmpty();
    // The second button, No, is the default, so pressing Enter straight away keeps the plan.
    if (ui::msgBox("Are you sure you want to delete \r\nMeal Plan [" + name + "]?",
                   ui::Buttons::YesNo, ui::Icon::Question, "Deleting Meal Plan",
                   ui::DefaultButton::Second) != ui::Answer::Yes) {
        return;
    }
    mainRoutines().run(deleteRoutines::kMealPlan, number);
    // Runs the list's query again so that the deleted plan disappears from it.
    binding->refresh();
}

// The dialog is centered before it is shown, so it does not jump on the screen.
void showProfileDeletion() {
    auto& dialog = shell::screens().load("frmDeleteProfile");
    shell::Module1::subCenterForm(dialog);
    dialog.show();
}

}  // namespace

// Two menu items often share one handler. The flag true marks the pop-up's items, which also tidy
// the screen afterwards: the comparison scrolls to its top and the medical grid loses its
// selection.
void bindDeleteCommands(frmZLTMain& main) {
    bindCommand(
        main, {"mnuDeleteThisFood"}, [] { deleteSelectedFood(true); }, foodRowNeeds());
    bindCommand(
        main, {"mnuDeleteSelectedFoodItem"}, [] { deleteSelectedFood(false); }, foodRowNeeds());
    for (auto item : {"mnuDeleteExercise", "mnuDeleteSelectedExercise"}) {
        // run() is called without a has() check because the routine is named in the command's
        // needs, unlike the food commands, whose needs are a set of alternatives.
        bindCommand(main, {item}, [] { mainRoutines().run(deleteRoutines::kExercise); },
                    {{}, {deleteRoutines::kExercise}});
    }
    const Needs medical{{"frmMedCheck"}, {deleteRoutines::kMedicalReadings}};
    bindCommand(
        main, {"mnuDeleteMedicalStatistic"}, [] { deleteMedicalReadings(true); }, medical);
    bindCommand(
        main, {"mnuDeleteMedicalData"}, [] { deleteMedicalReadings(false); }, medical);
    bindCommand(main, {"mnuDeleteSelectedMealPlan"}, deleteSelectedMealPlan,
                {{"frmOpenMealPlan"}, {deleteRoutines::kMealPlan}});
    bindCommand(main, {"mnuDeleteSelectedRecipe"},
                [] { shell::screens().show("frmDeleteRecipe", ui::ShowMode::Modal); },
                {{"frmDeleteRecipe"}});
    for (auto item : {"mnuDeletePP", "mnuDeleteProfileFile"}) {
        bindCommand(main, {item}, showProfileDeletion, {{"frmDeleteProfile"}});
    }
}

}  // namespace tavora::mainwindow

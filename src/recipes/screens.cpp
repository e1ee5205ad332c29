/*
 * Connects the recipe windows to the rest of the program: openers by name, and callbacks that the
 * main window runs for its delete, print and bar-level commands. The callbacks that work on the
 * builder look it up when they run, so registering creates no window.
 */
#include "recipes/screens.h"

#include "mainwindow/delete_commands.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/print_commands.h"
#include "platform/ui/forms.h"
#include "recipes/frm_recipe.h"
#include "recipes/printed_recipe.h"
#include "recipes/recipe_dialogs.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::recipes {

namespace {

// Uses find and not get, so a command arriving while no builder exists does nothing and does not
// create one.
template <class Action>
void onOpenBuilder(Action action) {
    if (auto* screen = ui::forms().find<frmRecipe>())
        action(*screen);
}

// The window is fetched when the opener is called, not when it is registered.
template <class Screen>
void addScreen(shell::ScreenOpeners& openers, const char* name) {
    openers.add(name, []() -> ui::Form& { return ui::forms().get<Screen>(); });
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    addScreen<frmRecipe>(openers, "frmRecipe");
    addScreen<frmRecProps>(openers, "frmRecProps");
    addScreen<frmScaleHelpings>(openers, "frmScaleHelpings");
    addScreen<frmDeleteRecipe>(openers, "frmDeleteRecipe");
    auto& routines = mainwindow::mainRoutines();
    routines.add(mainwindow::deleteRoutines::kIngredient,
                 [] { onOpenBuilder([](frmRecipe& screen) { screen.subRemoveIngredient(); }); });
    // Text still being edited is saved before the sum runs.
    routines.add(mainwindow::printRoutines::kNutSumRecipe, [] {
        onOpenBuilder([](frmRecipe& screen) {
            screen.savePreparationEdit();
            screen.subNutSumRec();
        });
    });
    routines.add(mainwindow::printRoutines::kPrintRecipe, [] { Module7::subPrintRecipe(); });
    mainwindow::setBarLevelRedraw("RR", [] {
        onOpenBuilder([](frmRecipe& screen) {
            screen.subDisplayRecipeBars();
            if (shell::gBarMode == 1)
                screen.vsbHelpingBars.setValue(0);
        });
    });
}

}  // namespace tavora::recipes

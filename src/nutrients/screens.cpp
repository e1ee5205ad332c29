/*
 * Hooks the comparison screen into the rest of the program through callbacks registered under
 * names, so callers need not know its class. Opening and printing load the screen when needed;
 * delete, change of profile and change of bar level act only on a screen that is already open.
 */
#include "nutrients/screens.h"

#include "mainwindow/delete_commands.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "nutrients/frm_fair_compare.h"
#include "nutrients/printed_comparison.h"
#include "platform/ui/forms.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"

namespace tavora::nutrients {

namespace {

// Runs `action` on the comparison screen when it is open.
template <class Action>
void onOpenComparison(Action action) {
    // find gives null when the screen is not open, and the action is then skipped; get would load
    // the screen just to update it.
    if (auto* screen = ui::forms().find<frmFairCompare>())
        action(*screen);
}

}  // namespace

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmFairCompare", []() -> ui::Form& { return ui::forms().get<frmFairCompare>(); });
    auto& routines = mainwindow::mainRoutines();
    routines.add(mainwindow::deleteRoutines::kComparedFood, [] {
        onOpenComparison([](frmFairCompare& screen) { screen.subDeleteSelectedFC(); });
    });
    routines.add("Module9.subDisplayCompare", [] { Module9::subDisplayCompare(); });
    shell::setProfileSwitchAction("frmFairCompare", [] {
        onOpenComparison([](frmFairCompare& screen) { screen.subShowProfileList(); });
    });
    mainwindow::setBarLevelRedraw(
        "FC", [] { onOpenComparison([](frmFairCompare& screen) { screen.redrawBars(); }); });
}

}  // namespace tavora::nutrients

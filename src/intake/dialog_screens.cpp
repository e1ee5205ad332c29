/*
 * Registers four dialogs under their form names, each as a function that fetches the form when
 * asked, and adds the shopping list's print routine to the main window's table.
 */
#include "intake/dialog_screens.h"

#include "intake/frm_mp_report_print.h"
#include "intake/frm_shopping_list.h"
#include "intake/frm_user_gi_rate.h"
#include "intake/frm_water_coffee.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/print_commands.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"

namespace tavora::intake {

namespace {

template <class F>
void addScreen(shell::ScreenOpeners& openers, const char* name) {
    // Captures nothing, since F is fixed at compile time. The form is fetched when the opener is
    // called, so registering a screen does not load it.
    openers.add(name, []() -> ui::Form& { return ui::forms().get<F>(); });
}

}  // namespace

void addDialogScreens(shell::ScreenOpeners& openers) {
    addScreen<frmWaterCoffee>(openers, "frmWaterCoffee");
    addScreen<frmShoppingList>(openers, "frmShoppingList");
    addScreen<frmUserGIRate>(openers, "frmUserGIRate");
    addScreen<frmMPReportPrint>(openers, "frmMPReportPrint");
    // Printing from the menu loads the list hidden when it is not loaded.
    mainwindow::mainRoutines().add(mainwindow::printRoutines::kPrintShoppingList,
                                   [] { ui::forms().get<frmShoppingList>().printList(); });
}

}  // namespace tavora::intake

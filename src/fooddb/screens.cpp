/*
 * Registers the openers that fetch these forms by name, and the routine behind the delete command
 * for Pantry foods. A form is fetched when its opener runs, not here.
 */
#include "fooddb/screens.h"

#include "fooddb/frm_add_food.h"
#include "fooddb/frm_food_qbf.h"
#include "fooddb/frm_pantry.h"
#include "mainwindow/delete_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"

namespace tavora::fooddb {

void addScreens(shell::ScreenOpeners& openers) {
    openers.add("frmFood_QBF", []() -> ui::Form& { return ui::forms().get<frmFood_QBF>(); });
    openers.add("frmAdd_Food", []() -> ui::Form& { return ui::forms().get<frmAdd_Food>(); });
    openers.add("frmPantry", []() -> ui::Form& { return ui::forms().get<frmPantry>(); });
    mainwindow::mainRoutines().add(mainwindow::deleteRoutines::kPantryFood, [] {
        // Without an open Pantry the command does nothing.
        if (auto* pantry = ui::forms().find<frmPantry>())
            pantry->subDeleteSelectedFood();
    });
}

}  // namespace tavora::fooddb

#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::fooddb {

// Adds the screens of the food database maintenance to the table of screen
// openers (the advanced food finder "frmFood_QBF", the add-food wizard
// "frmAdd_Food" and the Pantry "frmPantry") and the Pantry's routines to the
// main window's routines.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::fooddb

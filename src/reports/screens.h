#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::reports {

// Adds the screens of the nutrition reports to the table of screen openers
// (the report screen page "frmPrintToScreen") and the travel list printing
// to the main window's routine table.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::reports

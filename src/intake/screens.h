#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::intake {

// Adds the intake tracker's screens to the table of screen openers (the
// intake screen "frmFood"), and registers with the main window the routines
// its commands call (the intake Delete, the day's totals, the grid and the
// recorder redraw), the screen's redraw on a bar-level change, and with the
// shell the screen's reload after a profile change.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::intake

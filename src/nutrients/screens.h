#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::nutrients {

// Adds the food comparison "frmFairCompare" to the table of screen openers,
// and the routines the main window's commands call on it: its delete
// routine "frmFairCompare.subDeleteSelectedFC" and the printed comparison
// "Module9.subDisplayCompare" (below the frame of the print command); with
// them how the screen follows a change of profile and of the bar level.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::nutrients

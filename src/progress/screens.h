#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::progress {

// Adds the journal and the progress checker to the screen openers, the
// journal's printing and the chart printing the main window's commands call,
// and the journal's reload on a profile switch.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::progress

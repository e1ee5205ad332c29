#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::progress {

// Adds the journal, the progress checker and the entries viewer to the
// screen openers, the journal's and the entry's printing and the chart printing the main window's
// commands call, and the journal's reload on a profile switch.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::progress

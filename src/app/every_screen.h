#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::app {

// Registers the screens and routines of the main window and of every
// subsystem, as the program runs with them.
void addEveryScreen(shell::ScreenOpeners& openers);

}  // namespace tavora::app

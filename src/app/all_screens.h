#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::app {

// Fills the table of screen openers with every screen of the program: the
// main window's and then each tool's, in the order the tools build on one
// another, with the routines each tool lends the main window.
void addAllScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::app

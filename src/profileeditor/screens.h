#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::profileeditor {

// Adds the profile editor to the table of screens (the edit-profile chooser
// opens it by name) and the printed "User Profile" to the main window's
// routines ("EditProfile.subPrintUserProfile").
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::profileeditor

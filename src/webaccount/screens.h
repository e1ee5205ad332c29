#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::webaccount {

// Adds the web account to the program: the transfer window "frmProgress" to
// the screen openers (the intake screen brings it to the front while it is
// loaded), and the routines of the main window's "Internet Tools" commands
// ("frmSyncControl.SignUp", ".ViewProperties", ".DownloadData").
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::webaccount

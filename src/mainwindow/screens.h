#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::mainwindow {

// Adds the screens of the shell and of the main window to the table of
// screen openers: "frmZLTMain", "frmGetProfile", "frmGetPassword", "frmAbout",
// "frmMiniTour", "frmAlarms", "frmDeletePassword", "frmDeleteProfile",
// "frmEPSelect" (there once the profile editor "frmEditProfile" is) and the
// six navigators.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::mainwindow

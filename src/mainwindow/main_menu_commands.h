#pragma once

#include <functional>
#include <string_view>

namespace tavora::ui {
class Form;
}

namespace tavora::mainwindow {

// Pause of the main window's load while the splash shows (milliseconds).
inline int kSplashPauseMilliseconds = 2000;

// Connects every item of the main window's menu tree to its command: help
// topics, documents and notices, the start-up toggles, the bar levels, Exit,
// the profile commands and the tool-opening commands.  An item whose command
// belongs to a part of the program that is not there yet says so when chosen.
void bindMenuCommands(ui::Form& mainWindow);

// Disables every item that opens a screen the screen openers do not have.
void disableItemsOfMissingScreens(ui::Form& mainWindow);

// How an open tool redraws itself when the bar level changes; keyed by the
// screen mode ("FR", "MP", "RR", "FC") that owns the shared routines.
void setBarLevelRedraw(std::string_view screenMode, std::function<void()> redraw);

}  // namespace tavora::mainwindow

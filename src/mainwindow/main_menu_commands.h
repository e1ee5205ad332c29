#pragma once

#include <functional>
#include <string_view>
#include <vector>

namespace tavora::ui {
class Form;
class MenuItem;
}  // namespace tavora::ui

namespace tavora::mainwindow {

class frmZLTMain;

// Pause of the main window's load while the splash shows (milliseconds).
inline int kSplashPauseMilliseconds = 2000;

// A menu item by name, and index for an element of a menu array.
struct ItemId {
    std::string_view name;
    int index = -1;
};

// What a command needs to work: screens of the screen-opener table and
// routines of the main routines.  With `anyRoutine` one of the routines is
// enough (a command that dispatches by the screen mode).
struct Needs {
    std::vector<std::string_view> screens = {};
    std::vector<std::string_view> routines = {};
    bool anyRoutine = false;
};

ui::MenuItem& itemOf(ui::Form& mainWindow, const ItemId& id);

// Connects an item to its command and notes what the command needs.
void bindCommand(ui::Form& mainWindow, const ItemId& id, std::function<void()> command,
                 Needs needs = {});

// Connects every item of the main window's menu tree to its command.
void bindMenuCommands(frmZLTMain& mainWindow);

// Disables every item that cannot work in this build: an item without a
// command, and one whose screens or routines are not registered.
void disableItemsWithoutTargets(ui::Form& mainWindow);

// How an open tool redraws itself when the bar level changes; keyed by the
// screen mode ("FR", "MP", "RR", "FC") that owns the shared routines.
void setBarLevelRedraw(std::string_view screenMode, std::function<void()> redraw);

// The text of the profile guard of the navigator tiles and the side bar.
extern const char* const kLongProfileGuardText;

}  // namespace tavora::mainwindow

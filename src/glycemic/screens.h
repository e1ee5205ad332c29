#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::glycemic {

// Adds the thirteen screens of the glycemic index food lists to the table of
// screen openers: the two group menus, the eight letter-group forms, the list
// viewer, the ratings window and the recovery list.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::glycemic

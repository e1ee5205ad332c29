#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::profiles {

// Adds the screens of the personal profiles to the table of screen openers:
// the new-profile wizard "frmNewProfile".
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::profiles

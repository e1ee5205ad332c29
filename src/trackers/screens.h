#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::trackers {

// Adds the exercise recorder, the exercise summary dialog, the medical
// tracker and its time dialog to the screen openers, the routines the main
// window's commands call on them (delete, new exercise type, new reading,
// report printing) and their reloads on a profile switch.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::trackers

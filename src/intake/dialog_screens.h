#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::intake {

// Adds the intake tracker's small dialogs to the table of screen openers
// (the water and coffee/tea recorder, the shopping list, the personal
// rating, the meal plan print dialog) and registers with the main window
// the shopping list's printing.
void addDialogScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::intake

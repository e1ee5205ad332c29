#pragma once

namespace tavora::shell {
class ScreenOpeners;
}

namespace tavora::recipes {

// Adds the recipe screens to the table of screen openers (the builder
// "frmRecipe", "frmRecProps", "frmScaleHelpings", "frmDeleteRecipe") and
// registers the builder's routines the main window calls: the ingredient
// delete of mode "RR", the helping sum and the printed recipe, and the
// bar-level redraw.
void addScreens(shell::ScreenOpeners& openers);

}  // namespace tavora::recipes

#pragma once

namespace tavora::shell::Module3 {

// Loads the profile gUserID names: gUserName, the nutrient targets in bars
// (every target is cleared first, so none carries over from the profile
// loaded before), the newest UserProfile row through the profile cursor,
// gWeightGoal and gTargetBF; enables the main window's "Personal Profile
// Settings" print item unless told to leave the menus alone (the new-profile
// wizard touches no menu item).  A failing step is reported in a box and the
// next step runs.  The caller sets the main window's caption.
enum class MenuItems { Enable, Leave };
void subLoadProfile2(MenuItems menus = MenuItems::Enable);

// Points the profile cursor at the current profile's UserProfile rows
// (oldest first) and leaves it on the newest, the row gTargetCal(), gWeight()
// and gTargetHR() then read.  Raises when the profile has no row.
void subPointProfileCursor();

}  // namespace tavora::shell::Module3

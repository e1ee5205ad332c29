#pragma once

#include <functional>
#include <string_view>

namespace tavora::shell {

// The tools that follow a change of the current profile, tested in a fixed
// order; only the first loaded one is brought over:
//   "frmFood" in mode "FR", "frmOpenMealPlan", "frmFood" in mode "MP",
//   "frmFairCompare", "frmGraphPic", "frmExercise2", "frmMedCheck",
//   "frmJournal", "frmViewJournal".
// Besides, an open progress checker "frmJournal" is always closed and an
// open journal window "frmDiary" always reloaded, whatever else is open.
// The meal planner, the progress checker and the entries viewer are closed
// and a navigator opens in their place; every other tool registers how it
// reloads itself (key: its name, "frmFood" meaning the intake mode).
void setProfileSwitchAction(std::string_view toolName, std::function<void()> reload);

// Brings the first open tool of the list over to the current profile, then
// closes the progress checker and reloads the journal window.
void bringOpenToolToProfile();

// A tool whose typed text a profile switch would drop registers how it
// settles that text first (askToSaveChanges); false keeps the tool as it is.
void setProfileSwitchQuestion(std::string_view toolName, std::function<bool()> settle);

// Before another profile is loaded: settles the typed text of every open
// tool that registered a question.  False when the user keeps one, and the
// profile does not change.
bool settleOpenToolsBeforeProfileSwitch();

}  // namespace tavora::shell

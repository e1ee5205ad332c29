#pragma once

#include <cstdint>
#include <functional>
#include <optional>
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

// What a path that makes another profile current does around the change.
struct ProfileChange {
    // Writes what the path writes, once the open tools' typed text is
    // settled: the id of the profile to make current, or none when the path
    // stops (it has said why).
    std::function<std::optional<std::int16_t>()> write;
    // Loads the profile now in gUserID into the shared state.
    std::function<void()> load;
    // What the path opens once the profile is loaded, before the open tool
    // is brought over; may be empty.
    std::function<void()> open;
};

enum class ProfileChangeOutcome {
    Made,         // the profile is current and the open tool brought over
    KeptByATool,  // an open tool kept its typed text: nothing written
    Stopped,      // the path's write stopped: nothing made current
};

// The one way another profile becomes current while screens may be open
// (the chooser's Load, the new-profile wizard's Finish, the profile editor's
// save of a sample profile), in this order: the open tools' typed text is
// settled (settleOpenToolsBeforeProfileSwitch), then `write`, then gUserID
// takes the id and `load` runs (an error there puts the previous id back),
// then `open` and bringOpenToolToProfile.
ProfileChangeOutcome makeProfileCurrent(const ProfileChange& change);

}  // namespace tavora::shell

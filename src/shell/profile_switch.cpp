/*
 * Changes the current profile and brings the open screens along. Tools register callbacks by form
 * name in two tables, one for settling typed text and one for reloading. makeProfileCurrent
 * consults the first before anything is written, then sets gUserID and loads;
 * bringOpenToolToProfile uses the second afterwards. A callback runs only for a form that is
 * loaded at that moment, so registrations may stay in place while their form is closed.
 */
#include "shell/profile_switch.h"

#include <array>
#include <map>
#include <string>
#include <utility>

#include "platform/ui/forms.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::shell {

namespace {

// A static inside the function is built on first use, so registering works even during start-up,
// whatever the order of initialization. The std::less<> comparison allows lookups by string_view.
std::map<std::string, std::function<void()>, std::less<>>& reloads() {
    static std::map<std::string, std::function<void()>, std::less<>> table;
    return table;
}

using ToolTable = std::map<std::string, std::function<bool()>, std::less<>>;

ToolTable& questions() {
    static ToolTable table;
    return table;
}

// A tool with no registered reload, or an empty one, is left as it is.
void runRegistered(std::string_view toolName) {
    auto found = reloads().find(toolName);
    if (found != reloads().end() && found->second) {
        found->second();
    }
}

void replaceWithNavigator(std::string_view toolName, std::string_view navigator) {
    if (auto* tool = ui::forms().find(toolName)) {
        tool->unload();
    }
    showScreenOrSayMissing(navigator);
}

struct SwitchRow {
    std::function<bool()> applies;
    std::function<void()> bringOver;
};

}  // namespace

// Registering a name again replaces its earlier callback.
void setProfileSwitchAction(std::string_view toolName, std::function<void()> reload) {
    reloads()[std::string(toolName)] = std::move(reload);
}

void setProfileSwitchQuestion(std::string_view toolName, std::function<bool()> settle) {
    questions()[std::string(toolName)] = std::move(settle);
}

// Asks in alphabetical order of the names and stops at the first refusal; tools asked before it
// have already settled their text by then.
bool settleOpenToolsBeforeProfileSwitch() {
    for (const auto& [toolName, settle] : questions()) {
        if (ui::forms().isLoaded(toolName) && settle && !settle()) {
            return false;
        }
    }
    return true;
}

ProfileChangeOutcome makeProfileCurrent(const ProfileChange& change) {
    if (!settleOpenToolsBeforeProfileSwitch()) {
        return ProfileChangeOutcome::KeptByATool;
    }
    const auto chosen = change.write();
    if (!chosen) {
        return ProfileChangeOutcome::Stopped;
    }
    // The profile becomes current only together with its load.
    const std::int16_t previous = gUserID;
    try {
        // Set before load, which reads the id from here.
        gUserID = *chosen;
        change.load();
    } catch (...) {
        // Only the id goes back: whatever write stored remains, and neither open nor the tool
        // reload runs.
        gUserID = previous;
        throw;
    }
    if (change.open) {
        // An error from here on no longer restores the previous id, as the new profile is already
        // loaded.
        change.open();
    }
    bringOpenToolToProfile();
    return ProfileChangeOutcome::Made;
}

void bringOpenToolToProfile() {
    auto loaded = [](std::string_view name) { return ui::forms().isLoaded(name); };
    const std::array<SwitchRow, 9> rows{{
        {[&] { return loaded("frmFood") && gScreenMode == "FR"; },
         [] { runRegistered("frmFood"); }},
        {[&] { return loaded("frmOpenMealPlan"); }, [] { runRegistered("frmOpenMealPlan"); }},
        {[&] { return loaded("frmFood") && gScreenMode == "MP"; },
         [] { replaceWithNavigator("frmFood", "frmIntakeTrackerNavigator"); }},
        {[&] { return loaded("frmFairCompare"); }, [] { runRegistered("frmFairCompare"); }},
        {[&] { return loaded("frmGraphPic"); }, [] { runRegistered("frmGraphPic"); }},
        {[&] { return loaded("frmExercise2"); }, [] { runRegistered("frmExercise2"); }},
        {[&] { return loaded("frmMedCheck"); }, [] { runRegistered("frmMedCheck"); }},
        {[&] { return loaded("frmJournal"); },
         [] { replaceWithNavigator("frmJournal", "frmProgressTrackerNavigator"); }},
        {[&] { return loaded("frmViewJournal"); },
         [] { replaceWithNavigator("frmViewJournal", "frmProgressTrackerNavigator"); }},
    }};
    // With frmGraphPic and frmJournal both open, the graph's row matches first and reloads it;
    // frmJournal is then merely closed below, without its navigator. A loaded frmFood in a mode
    // other than "FR" or "MP" matches no row.
    for (const auto& row : rows) {
        if (row.applies()) {
            row.bringOver();
            break;
        }
    }
    // The progress checker and the journal window live beside the other
    // tools: whatever else was open, the checker closes and the journal
    // follows the new profile.
    if (auto* checker = ui::forms().find("frmJournal")) {
        checker->unload();
    }
    if (loaded("frmDiary")) {
        // frmDiary has no row in the table, so it is reloaded once at most.
        runRegistered("frmDiary");
    }
}

}  // namespace tavora::shell

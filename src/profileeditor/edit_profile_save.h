#pragma once

// Storing an edited profile for one day: its Users row (which makes a
// sample profile the user's own), the UserProfile and Measurements rows of
// that day (edited when the profile has one, added otherwise) and its
// nutrient target rows, all in one transaction.

#include <cstdint>
#include <optional>

#include "platform/basic/date.h"
#include "platform/db/database.h"
#include "profiles/new_profile_save.h"

namespace tavora::profileeditor {

// What the editor's pages hold, as numbers already checked, for a profile
// and a day.  The values are those a new profile stores (no password here);
// with the defaults program and no program option on, the stored number of
// an edited row stays as it is.
struct EditedProfile {
    std::int32_t userId = 0;
    basic::Date date;
    profiles::NewProfile values;
    bool keepProgram = false;
};

// The rowid of the profile's first row (oldest first) whose date field falls
// on `day`; a row whose date cannot be read never matches.
std::optional<std::int64_t> rowOfDay(db::Database& profiles, const std::string& table,
                                     const std::string& dateField, std::int32_t userId,
                                     const basic::Date& day);

// Writes everything or nothing: any failure rolls the transaction back and
// is raised again.  Every target row of a code is updated; rows are never
// added to or removed from UserNutrLvl.
void saveEditedProfile(db::Database& profiles, const EditedProfile& profile);

}  // namespace tavora::profileeditor

#pragma once

// Storing an edited profile for one day: its Users row, the UserProfile and
// Measurements rows of that day (edited when the profile has one, added
// otherwise) and its nutrient target rows, all in one transaction.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/basic/date.h"
#include "platform/db/database.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profileeditor {

// What the editor's pages hold, as numbers already checked.
struct EditedProfile {
    std::int32_t userId = 0;
    basic::Date date;

    std::string firstName;
    std::string lastName;
    bool male = false;

    double weight = 0;
    double weightRate = 0;  // negative to lose, positive to gain
    double weightGoal = 0;
    int activityLevel = 0;
    double age = 0;
    double prTarget = 0;
    double targetHR = 0;
    double targetBF = 0;
    double sustainCalories = 0;
    double targetCalories = 0;  // above 0
    bool defaultsProgram = false;
    // With the defaults program: the stored number of the option that is on;
    // nothing when none is (an edited row then keeps its number).
    std::optional<int> dietProgram;

    struct Target {
        double value = 0;  // calories, or the daily amount
        double bars = 0;
    };
    std::array<Target, profiles::kMacronutrientRows> macronutrients{};
    std::array<Target, profiles::kAdditionalNutrients> additional{};

    // Girths and height in inches, 0 when not measured.
    double bicep = 0, forearm = 0, thigh = 0, calf = 0, chest = 0, waist = 0, buttocks = 0;
    double height = 0;
    double currentBMI = 0, targetBMI = 0, bodyFat = 0;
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

#pragma once

// Saving a new profile: its Users row, one UserProfile row, eighteen
// UserNutrLvl rows, one Measurements row and its own medical database, all
// or nothing.

#include <array>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profiles {

// Everything a new profile stores, as numbers already checked.
struct NewProfile {
    std::string firstName;
    std::string lastName;
    bool male = false;
    std::string password;  // "" for none; only its hash is stored

    double weight = 0;
    double weightRate = 0;  // negative to lose, positive to gain
    double weightGoal = 0;
    int activityLevel = 0;
    double age = 0;
    double prTarget = 0;
    double targetHR = 0;
    bool defaultsProgram = false;  // DietType "D", else "C"
    int dietProgram = 0;           // storedDietProgram()
    double targetBF = 0;
    double sustainCalories = 0;
    double targetCalories = 0;

    std::array<MacronutrientTarget, kMacronutrientRows> macronutrients{};
    struct Amount {
        double amount = 0;
        double bars = 0;
    };
    std::array<Amount, kAdditionalNutrients> additional{};

    // Girths and height in inches, 0 when not measured.
    double bicep = 0, forearm = 0, thigh = 0, calf = 0, chest = 0, waist = 0, buttocks = 0;
    double height = 0;
    double currentBMI = 0, targetBMI = 0, bodyFat = 0;
};

// The current profile's id is a 16-bit whole number, so a profile with a
// larger id could never be opened; such a save is refused.
inline constexpr std::int32_t kLargestProfileId = 32767;

// Writes the profile in one transaction and copies the medical template
// (MedCheckTemplate.db of the data folder) to a temporary name, renaming it
// into place only once the rows are committed.  Returns the id the Users
// insert gave.  On any failure the rows are rolled back, the copy removed,
// and the error raised again; nothing of the profile is kept.  After a kill,
// start-up finishes the copy's move or removes it by whether the rows were
// committed (shell::finishMedicalFileMoves).
std::int32_t saveNewProfile(db::Database& profiles, const std::filesystem::path& dataFolder,
                            const NewProfile& profile);

}  // namespace tavora::profiles

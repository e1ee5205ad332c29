#pragma once

// The sample profiles a new data folder ships: made-up people whose answers
// go through the rules the new-profile wizard runs on its pages (calorie
// target, chart, nutrient bars, heart rate, body-mass index, body fat), are
// stored as the wizard stores a new profile, with a medical database each,
// and are marked as samples (Users.Sample) until the user saves one in the
// profile editor.

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/db/database.h"
#include "profiles/body_measures.h"
#include "profiles/calorie_target.h"
#include "profiles/diet_programs.h"
#include "profiles/new_profile_save.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profiles {

// What a sample answers on the wizard's pages.
struct SampleAnswers {
    std::string_view firstName;
    std::string_view lastName;
    Sex sex = Sex::Female;
    int age = 0;
    int activityLevel = 0;  // 12 to 17
    double weight = 0;      // pounds
    WeightOption option = WeightOption::Remain;
    double idealWeight = 0;  // the weight itself to remain
    double weeklyRate = 0;   // pounds a week to lose or gain
    // A ready-made diet program (its option index), or else the custom chart
    // and the amounts of the additional nutrients.
    std::optional<int> dietProgram;
    ChartHeights customChart{};
    std::array<double, kAdditionalNutrients> customAmounts{};
    // Girths and height in inches.
    double bicep = 0, forearm = 0, thigh = 0, calf = 0, chest = 0, waist = 0, buttocks = 0;
    double height = 0;
    double targetBodyFat = 0;
};

// The samples, in the order they are stored.
const std::vector<SampleAnswers>& sampleAnswers();

// What the wizard stores for these answers; the body fat is read from the
// body-fat tables as the wizard reads it.
NewProfile sampleProfile(const SampleAnswers& answers, const BodyFatTables& tables);

// Stores every sample in the user database of `dataFolder` as the wizard
// stores a new profile (a copy of MedCheckTemplate.db of that folder each)
// and marks it as a sample, all or nothing: on a failure the rows are rolled
// back, the medical databases made are removed and the error is raised.
// Meant for a user database made now (the data-folder installer); the
// body-fat tables are read from `bodyFatTables` (error 53 when missing).
void addSampleProfiles(db::Database& profiles, const std::filesystem::path& dataFolder,
                       const std::filesystem::path& bodyFatTables);

}  // namespace tavora::profiles

/*
 * Turns fixed sets of answers into complete profiles and stores them. addSampleProfiles loads the
 * body-fat tables, then passes each set through sampleProfile and saveNewProfile inside one
 * transaction. sampleProfile works in dependency order: the calorie summary comes first, because
 * the macronutrients and the additional bars are worked out from its target. Several values are
 * taken from rule results in text form, so what is stored is the number a box would show.
 * Computing a profile also refills the shared gUSRDI array.
 */
#include "profiles/sample_profiles.h"

#include "platform/basic/numeric.h"
#include "platform/db/transaction.h"
#include "profiles/heart_rate.h"
#include "shell/medical_files.h"
#include "shell/module1_usrdi.h"

namespace tavora::profiles {

namespace {

// The number a box of the wizard holds once a rule has written its text.
double boxNumber(const std::string& text) {
    // Text that is not a number counts as 0, so a rule without a result does not stop the profile
    // from being made.
    return basic::toNumber(text).value_or(0);
}

// The index is read back from the rule's text, so it carries the rounding of that text and not the
// full precision of the division.
double bodyMassIndexOf(double weight, double height) {
    return boxNumber(bodyMassIndexFor(weight, height).value_or(""));
}

// The girth a measurement box of the wizard holds.
double girthIn(const SampleAnswers& a, int box) {
    switch (box) {
        case measure::Bicep:
            return a.bicep;
        case measure::Forearm:
            return a.forearm;
        case measure::Thigh:
            return a.thigh;
        case measure::Calf:
            return a.calf;
        case measure::Chest:
            return a.chest;
        case measure::Waist:
            return a.waist;
        case measure::Buttocks:
            return a.buttocks;
        // A box that is not a girth gives 0; the indices asked for come from girthBoxesOf.
        default:
            return 0;
    }
}

std::array<double, kAdditionalNutrients> defaultAmounts() {
    std::array<double, kAdditionalNutrients> amounts{};
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        amounts[i] = boxNumber(std::string(kAdditionalNutrientTable[i].defaultAmount));
    }
    return amounts;
}

}  // namespace

const std::vector<SampleAnswers>& sampleAnswers() {
    // The list is built on the first call and lives until the program ends, so the reference
    // returned stays valid. A sample that names no weekly rate keeps 0. The custom chart lists its
    // heights in ChartBox order: the first six add up to 3000, and the alcohol strip comes last.
    static const std::vector<SampleAnswers> samples{
        {.firstName = "Grace",
         .lastName = "Holloway",
         .sex = Sex::Female,
         .age = 44,
         .activityLevel = 13,
         .weight = 168,
         .option = WeightOption::Lose,
         .idealWeight = 140,
         .weeklyRate = 1,
         .dietProgram = 0,
         .bicep = 12,
         .forearm = 10,
         .thigh = 24,
         .calf = 15,
         .chest = 39,
         .waist = 35,
         .buttocks = 42,
         .height = 65,
         .targetBodyFat = 28},
        {.firstName = "Marcus",
         .lastName = "Bell",
         .sex = Sex::Male,
         .age = 52,
         .activityLevel = 14,
         .weight = 182,
         .option = WeightOption::Remain,
         .idealWeight = 182,
         .dietProgram = 2,
         .bicep = 14,
         .forearm = 12,
         .thigh = 23,
         .calf = 15.5,
         .chest = 42,
         .waist = 37,
         .buttocks = 40,
         .height = 70,
         .targetBodyFat = 22},
        {.firstName = "Lena",
         .lastName = "Park",
         .sex = Sex::Female,
         .age = 27,
         .activityLevel = 16,
         .weight = 122,
         .option = WeightOption::Gain,
         .idealWeight = 128,
         .weeklyRate = 0.5,
         .dietProgram = std::nullopt,
         .customChart = {210, 300, 240, 600, 1410, 240, kAlcoholStrip},
         .customAmounts = {300, 2400, 3500, 14, 5000, 75, 1200, 18},
         .bicep = 10,
         .forearm = 9,
         .thigh = 20,
         .calf = 13.5,
         .chest = 34,
         .waist = 26,
         .buttocks = 36,
         .height = 64,
         .targetBodyFat = 17},
    };
    return samples;
}

NewProfile sampleProfile(const SampleAnswers& a, const BodyFatTables& tables) {
    NewProfile p;
    p.firstName = a.firstName;
    p.lastName = a.lastName;
    p.male = a.sex == Sex::Male;
    p.age = a.age;
    p.activityLevel = a.activityLevel;
    p.targetHR = targetHeartRate(a.age, kHeartRatePercentOpening);

    p.weight = a.weight;
    p.weightGoal = a.idealWeight;
    // The answer holds the rate without a sign and the profile stores it with one: losing 1 pound
    // a week becomes -1, gaining 0.5 stays 0.5, and remaining gives 0.
    p.weightRate = a.option == WeightOption::Lose   ? -a.weeklyRate
                   : a.option == WeightOption::Gain ? a.weeklyRate
                                                    : 0;
    const auto summary =
        calculateSummary(a.weight, a.idealWeight, a.activityLevel, a.option, a.weeklyRate);
    // Both numbers are taken from the summary's texts. The target must be set here, since the
    // macronutrients and bars below use it.
    p.sustainCalories = boxNumber(summary.sustainText);
    p.targetCalories = boxNumber(summary.targetText);

    p.defaultsProgram = a.dietProgram.has_value();
    p.dietProgram = storedDietProgram(a.dietProgram);
    // The program index picks a row of the table directly, so it must lie within it. Without a
    // program, the chart and the amounts both come from the answers.
    const auto chart = a.dietProgram
                           ? kDietProgramTable[static_cast<std::size_t>(*a.dietProgram)].heights
                           : a.customChart;
    p.macronutrients = macronutrientTargets(p.targetCalories, chart);
    const auto amounts = a.dietProgram ? defaultAmounts() : a.customAmounts;
    // Fills gUSRDI before the loop reads it. The entry for nutrient i is i + 1, as it is for the
    // bars on the screens.
    shell::Module1::subInitgUSRDI();
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const auto k = static_cast<std::size_t>(i);
        // The amount is stored next to its bars. Bars that are out of range raise an error here,
        // which makes addSampleProfiles undo the whole set.
        p.additional[k] = {amounts[k],
                           static_cast<double>(additionalNutrientBars(
                               i, amounts[k], p.targetCalories,
                               shell::Module1::gUSRDI[static_cast<std::size_t>(i + 1)]))};
    }

    p.bicep = a.bicep;
    p.forearm = a.forearm;
    p.thigh = a.thigh;
    p.calf = a.calf;
    p.chest = a.chest;
    p.waist = a.waist;
    p.buttocks = a.buttocks;
    p.height = a.height;
    p.currentBMI = bodyMassIndexOf(a.weight, a.height);
    // The target index uses the same height with the ideal weight, so a sample that remains at its
    // weight gets two equal indices.
    p.targetBMI = bodyMassIndexOf(a.idealWeight, a.height);
    const auto group = bodyFatGroup(a.sex, a.age);
    std::array<std::optional<double>, 3> girths;
    const auto boxes = girthBoxesOf(group);
    for (std::size_t g = 0; g < boxes.size(); ++g) {
        // Sex and age choose the group, and the group chooses which three of the seven girths
        // count.
        girths[g] = girthIn(a, boxes[g]);
    }
    // A body fat that cannot be worked out is stored as 0.
    p.bodyFat = bodyFatPercent(tables, group, girths, a.activityLevel, RowRounding::AfterOffset)
                    .value_or(0);
    p.targetBF = a.targetBodyFat;
    return p;
}

void addSampleProfiles(db::Database& profiles, const std::filesystem::path& dataFolder,
                       const std::filesystem::path& bodyFatTables) {
    // The tables are loaded before the transaction begins, so a missing file leaves the database
    // untouched.
    const auto tables = loadBodyFatTables(bodyFatTables);
    std::vector<std::filesystem::path> madeFiles;
    try {
        // The transaction lives inside the try block, so on an error it is destroyed, and its rows
        // are rolled back, before the handler removes the files.
        auto transaction = profiles.transaction();
        for (const auto& answers : sampleAnswers()) {
            const auto id = saveNewProfile(profiles, dataFolder, sampleProfile(answers, tables));
            // The path is noted before the row is marked, so a failing UPDATE still has this file
            // removed.
            madeFiles.push_back(shell::medCheckPath(dataFolder, id));
            profiles.execute("UPDATE Users SET Sample = -1 WHERE UserID = ?", {id});
        }
        transaction.commit();
    } catch (...) {
        std::error_code ignored;
        for (const auto& file : madeFiles) {
            // Removal reports into the error code instead of throwing, so one file that cannot be
            // deleted neither stops the others nor replaces the error raised again below.
            std::filesystem::remove(file, ignored);
        }
        throw;
    }
}

}  // namespace tavora::profiles

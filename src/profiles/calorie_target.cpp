/*
 * Turns weight, activity level and weight goal into the daily calorie figures and their box texts.
 * calculateSummary divides by the weekly rate, so for a lose or gain goal weeklyRateProblem has to
 * come first and return nothing; weeklyLossNeedsWarning is a separate check that refuses nothing.
 */
#include "profiles/calorie_target.h"

#include <cmath>

#include "platform/basic/format.h"

namespace tavora::profiles {

// Entries must stay in level order without gaps, because the profile report finds a caption at
// index level minus 12.
const std::array<ActivityLevel, 6> kActivityLevels{{
    {12, "Very Inactive",
     "12 = Very Inactive (Little physical activity, geriatric, or slow metabolism)"},
    {13, "Inactive", "13 = Inactive (A sedentary office worker)"},
    {14, "Slightly Inactive", "14 = Slightly Inactive (Occasional games of golf or walk)"},
    {15, "Moderately Active", "15 = Moderately Active (Frequent jogging, calisthenics, tennis)"},
    {16, "Highly Active", "16 = Highly Active (Almost always on the go, seldom sitting down)"},
    {17, "Extremely Active",
     "17 = Extremely Active (A construction worker, mason or professional athlete in training)"},
}};

CalorieSummary calculateSummary(double weight, double idealWeight, int activityLevel,
                                std::optional<WeightOption> option, double weeklyRate) {
    CalorieSummary summary;
    summary.sustain = weight * activityLevel;
    summary.sustainText = basic::cStr(summary.sustain);
    const bool changing = option == WeightOption::Lose || option == WeightOption::Gain;
    if (changing) {
        // At 180 pounds, level 14 and 1 pound a week to lose, sustain is 2520, daily 500 and the
        // target 2020; an ideal weight of 170 then gives "10.0" weeks.
        const double daily = weeklyRate * kCaloriesPerPound / 7;
        summary.target =
            option == WeightOption::Lose ? summary.sustain - daily : summary.sustain + daily;
        summary.targetText = basic::cStr(summary.target);
        summary.weeksText = basic::format(std::abs((weight - idealWeight) / weeklyRate), "###.0");
    } else {
        summary.target = summary.sustain;
        summary.targetText = summary.sustainText;
        summary.weeksText = '0';
    }
    // The floor applies to each goal, Remain included, and leaves the sustain value and the weeks
    // as they were: 1200 less 1000 shows 500.
    if (summary.target < kCalorieFloor) {
        summary.target = kCalorieFloor;
        summary.targetText = basic::cStr(kCalorieFloor);
    }
    return summary;
}

std::optional<std::string> weeklyRateProblem(std::optional<WeightOption> option,
                                             double weeklyRate) {
    if (weeklyRate > 0) {
        return std::nullopt;
    }
    if (option == WeightOption::Lose) {
        return "The pounds to lose per week must be more than 0.";
    }
    if (option == WeightOption::Gain) {
        return "The pounds to gain per week must be more than 0.";
    }
    return std::nullopt;
}

bool weeklyLossNeedsWarning(double weeklyLoss, bool female) {
    // The limit itself passes: exactly 2 for a woman brings no warning.
    return weeklyLoss > (female ? 2 : 3);
}

}  // namespace tavora::profiles

#pragma once

// The daily calorie target of a profile: the calories that sustain the
// current weight at an activity level, changed by the weekly rate of the
// weight goal, never below a floor.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::profiles {

// The six activity levels, calories per pound of body weight a day.
struct ActivityLevel {
    int level;
    std::string_view caption;
    std::string_view description;
};
inline constexpr int kLowestActivityLevel = 12;
extern const std::array<ActivityLevel, 6> kActivityLevels;

// The weight goal options, in the order of the screens' option buttons.
enum class WeightOption { Lose = 0, Gain = 1, Remain = 2 };

// One pound of body fat is taken as 3500 calories.
inline constexpr double kCaloriesPerPound = 3500;
// The daily target is never shown below this.
inline constexpr double kCalorieFloor = 500;
// A daily target below this brings a warning to see a doctor.
inline constexpr double kLowCalorieWarningBelow = 1000;

// What the summary page shows, as its boxes' texts.
struct CalorieSummary {
    double sustain = 0;
    double target = 0;  // after the floor
    std::string sustainText;
    std::string targetText;
    std::string weeksText;
};

// Sustain = weight x level; the target adds or takes rate x 3500 / 7 a day;
// the weeks to the ideal weight are |weight - ideal| / rate ("###.0").
// Remain (or no option): the target is the sustain and the weeks "0".  The
// rate must be above 0 for lose and gain (see weeklyRateProblem).
CalorieSummary calculateSummary(double weight, double idealWeight, int activityLevel,
                                std::optional<WeightOption> option, double weeklyRate);

// The message refusing a weekly rate that is not above 0 for a goal that
// needs one; nothing when the rate is fine or the goal needs none.
std::optional<std::string> weeklyRateProblem(std::optional<WeightOption> option, double weeklyRate);

// A weekly loss beyond what the body can lose as fat: 2 pounds for women,
// 3 for men.
bool weeklyLossNeedsWarning(double weeklyLoss, bool female);

}  // namespace tavora::profiles

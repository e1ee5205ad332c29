#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::trackers {

// The longest duration a log row holds: 23:59:59.
inline constexpr int kMaxDurationSeconds = 24 * 3600 - 1;

// A duration in seconds as "hh:nn:ss".
std::string durationText(int seconds);
// A duration written as durationText writes it, "hh:nn:ss" up to 23:59:59,
// read back; nullopt for anything else.
std::optional<int> parseDuration(std::string_view text);
// A log row's duration; error 13 (type mismatch) when it is not "hh:nn:ss".
int storedDuration(std::string_view text);
// One spinner step of the duration: never below 0 nor past 23:59:59.
int stepDuration(int seconds, int step);

// An exercise type's burn rule: BaseCalories per hour at 89 units of weight,
// Delta more per whole unit above (less below).
struct BurnRule {
    double baseCalories = 0;
    double delta = 0;
};

// Calories burned by an exercise: only whole minutes count; the weight's
// whole part less 89 times Delta plus BaseCalories (rounded half-even) gives
// the rate per hour in single precision, a negative rate burning nothing;
// the product is rounded down.  nullopt when the weight is not a number.
std::optional<std::int32_t> caloriesBurned(std::string_view weightText, const BurnRule& rule,
                                           int durationSeconds);

// Whether a box value is a number the log can hold: numeric and not negative.
bool isCountText(std::string_view text);

}  // namespace tavora::trackers

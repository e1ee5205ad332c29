/*
 * Holds the arithmetic of the exercise recorder, free of screen and database. Durations are worked
 * with as seconds and stored as text, with durationText and parseDuration as the two directions.
 * caloriesBurned takes the seconds together with a weight text and a burn rule.
 */
#include "trackers/exercise_rules.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "platform/basic/error.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"

namespace tavora::trackers {

namespace {
constexpr int kBaseWeight = 89;
}  // namespace

std::string durationText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

std::optional<int> parseDuration(std::string_view text) {
    // Exactly "hh:nn:ss": two digits each, no sign, blank or anything more.
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') {
        return std::nullopt;
    }
    int parts[3] = {};
    for (int i = 0; i < 3; ++i) {
        const char* first = text.data() + 3 * i;
        const auto [end, problem] = std::from_chars(first, first + 2, parts[i]);
        // from_chars takes a minus sign for an int, so "-5" would pass without the first test; the
        // last one catches "5a", where reading stops after one digit.
        if (first[0] == '-' || problem != std::errc{} || end != first + 2) {
            return std::nullopt;
        }
    }
    const auto [hours, minutes, seconds] = parts;
    if (hours > 23 || minutes > 59 || seconds > 59) {
        return std::nullopt;
    }
    return hours * 3600 + minutes * 60 + seconds;
}

int storedDuration(std::string_view text) {
    if (const auto seconds = parseDuration(text)) {
        return *seconds;
    }
    throw basic::Error(basic::err::TypeMismatch);
}

int stepDuration(int seconds, int step) {
    return std::clamp(seconds + step, 0, kMaxDurationSeconds);
}

std::optional<std::int32_t> caloriesBurned(std::string_view weightText, const BurnRule& rule,
                                           int durationSeconds) {
    const auto weight = basic::toNumber(basic::trim(weightText));
    if (!weight) {
        return std::nullopt;
    }
    // 2730 seconds (00:45:30) give 45 minutes; the 30 seconds are dropped.
    const int minutes = durationSeconds / 3600 * 60 + durationSeconds / 60 % 60;
    const auto w = static_cast<float>(
        std::clamp(std::floor(*weight) - kBaseWeight, double{INT16_MIN}, double{INT16_MAX}));
    // Weight 189.7, base 300 and Delta 2 give (189 - 89) * 2 + 300 = 500 per hour, so 45 minutes
    // burn 375.
    const auto perHour =
        static_cast<float>(w * static_cast<float>(rule.delta) +
                           static_cast<float>(basic::roundHalfEven(rule.baseCalories)));
    if (perHour <= 0) {
        return 0;
    }
    const float hours = static_cast<float>(minutes) / 60.0F;
    const double burned = std::floor(static_cast<double>(perHour * hours));
    // Clamped first, because converting a double outside the 32-bit range is undefined.
    return static_cast<std::int32_t>(std::clamp(burned, double{INT32_MIN}, double{INT32_MAX}));
}

bool isCountText(std::string_view text) {
    const auto number = basic::toNumber(basic::trim(text));
    return number.has_value() && *number >= 0;
}

}  // namespace tavora::trackers

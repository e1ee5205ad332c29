#include "trackers/exercise_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    int hours = 0, minutes = 0, seconds = 0;
    char end = 0;
    const std::string copy = basic::trim(text);
    if (std::sscanf(copy.c_str(), "%d:%d:%d%c", &hours, &minutes, &seconds, &end) != 3 ||
        hours < 0 || hours > 23 || minutes < 0 || minutes > 59 || seconds < 0 || seconds > 59) {
        return std::nullopt;
    }
    return hours * 3600 + minutes * 60 + seconds;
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
    const int minutes = durationSeconds / 3600 * 60 + durationSeconds / 60 % 60;
    const auto w = static_cast<float>(std::floor(*weight) - kBaseWeight);
    const auto perHour =
        static_cast<float>(w * static_cast<float>(rule.delta) +
                           static_cast<float>(basic::roundHalfEven(rule.baseCalories)));
    if (perHour <= 0) {
        return 0;
    }
    const float hours = static_cast<float>(minutes) / 60.0F;
    return static_cast<std::int32_t>(std::floor(static_cast<double>(perHour * hours)));
}

bool isCountText(std::string_view text) {
    const auto number = basic::toNumber(basic::trim(text));
    return number.has_value() && *number >= 0;
}

}  // namespace tavora::trackers

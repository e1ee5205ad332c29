#pragma once

#include <array>
#include <string_view>

#include "progress/progress_records.h"

namespace tavora::progress {

// The 18 power tips, by their number: tip n is rated in field DietTip<n>.
inline constexpr std::array<std::string_view, kDietTipCount> kDietTips{
    "Record all you eat and drink.",
    "Record before you eat.",
    "Manage your diet by trends, not random eating incidents.",
    "Play the bar allocation shuffle.",
    "Make a game of eating ALL your bar allocations.",
    "Plan flexibility into your program.",
    "Make it fun.",
    "Remember health change takes time.",
    "Track your results.",
    "Adjust efforts using observation and feedback.",
    "Eat when hungry.",
    "Don't skip meals.",
    "Stop when full.",
    "Don't deprive yourself of pleasurable eating.",
    "Eat a wide variety of foods.",
    "Implement dietary changes gradually.",
    "Eat wisely in restaurants.",
    "Create or be involved in support system.",
};

}  // namespace tavora::progress

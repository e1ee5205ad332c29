#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/date.h"
#include "progress/progress_records.h"

namespace tavora::progress {

// One progress-checker row as the entries viewer and its printout show it.
// Empty and missing fields both read "".
struct ProgressEntry {
    basic::Date day;
    std::array<std::string, 4> observations;  // Improving, NotImproving, Symptoms, Other
    std::array<std::string, 3> goals;
    std::array<std::string, 3> achieved;  // LastGoal1Achieved ... as stored
    std::array<std::optional<int>, kDietTipCount> tips;
};

// The current profile's rows in order of their day.
std::vector<ProgressEntry> readEntries();

}  // namespace tavora::progress

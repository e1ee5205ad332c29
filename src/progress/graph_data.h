#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/basic/date.h"

namespace tavora::progress {

inline constexpr int kSeriesCount = 80;
inline constexpr int kMaxGraphDays = 180;

// The graph screen's per-day table: one value per series code (1 to 80) and
// day (1 to 180, day 1 the start of the accepted range).  Row and column 0
// are unused.
struct GraphData {
    std::array<std::array<float, kMaxGraphDays + 1>, kSeriesCount + 1> cells{};
    float& at(int code, int day) {
        return cells.at(static_cast<std::size_t>(code)).at(static_cast<std::size_t>(day));
    }
    float at(int code, int day) const {
        return cells.at(static_cast<std::size_t>(code)).at(static_cast<std::size_t>(day));
    }
};

// The targets drawn beside the day values; every gathering starts them
// afresh, so no earlier profile's target stays.
struct GraphTargets {
    std::int16_t FatPctTarget = 0;
    std::int16_t CarbPctTarget = 0;
    std::int16_t ProteinPctTarget = 0;
    std::int16_t AlcoholPctTarget = 0;
    double GraphTargetBMI = 0;
    std::int16_t ExerTargetCal = 0;
    std::int16_t GraphWeightGoal = 0;
    double GraphTargetCal = 0;
    bool operator==(const GraphTargets&) const = default;
};

// The day count of a range (both ends counted), or none after telling the
// user why it is refused: more than 180 days, or a start after the stop.
std::optional<int> acceptedDayCount(basic::Date start, basic::Date stop);

// Gathers every series of the current profile for `days` days from `start`
// into days 1 to `days` of `data`, and the targets.  The nutrient model's
// table gNutrBars must be loaded.  Every table is read with one query over
// the range.  A failing step is told once per gathering and the next step
// runs.  False, doing nothing, while another gathering runs.
bool subGetGraphData(basic::Date start, int days, GraphData& data, GraphTargets& targets);

}  // namespace tavora::progress

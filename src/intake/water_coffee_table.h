#pragma once

#include <cstdint>

#include "platform/basic/date.h"

namespace tavora::intake {

// Keeps one WaterCoffee row for the profile's day: the day's first row takes
// the counts, or a row is added when the day has none, in one transaction.
// Failures reach the caller with nothing changed.
void storeWaterCoffee(std::int32_t userId, basic::Date day, double glasses, double cups);

}  // namespace tavora::intake

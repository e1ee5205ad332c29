#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/basic/date.h"

// Reading and writing the intake tracker's tables of the user database
// (UserRecorder, GlycemicUserRate, WaterCoffee ...).  Every value goes into
// the statements as a bound parameter.
namespace tavora::intake {

// The profile's own rating of a food: the first stored UserRate, nullopt
// when the profile has none for the food.
std::optional<std::string> readUserRate(std::int32_t userId, std::int32_t foodCode);

// Makes `rate` the profile's one rating of the food: the old rows are
// deleted and the new one inserted in one transaction, so a failed insert
// keeps the old rating.  Failures reach the caller.
void storeUserRate(std::int32_t userId, std::int32_t foodCode, std::string_view rate);

// Glasses of water and cups of coffee or tea of a profile's day, as the
// first WaterCoffee row of the day holds them; nullopt without a row.
struct WaterCoffeeDay {
    std::string glasses;
    std::string cups;
};
std::optional<WaterCoffeeDay> readWaterCoffee(std::int32_t userId, basic::Date day);

}  // namespace tavora::intake

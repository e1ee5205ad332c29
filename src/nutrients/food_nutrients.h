#pragma once

#include <cstdint>

#include "platform/db/database.h"
#include "platform/db/recordset.h"

namespace tavora::nutrients {

// The food-code rule: codes from 100000 to 1000000, both included, name the
// user's own foods (NewFoodDes, NewFoodNutr on the user database); every
// other code names a main food (HopDes, HopNut on the food database).
inline constexpr std::int32_t kFirstUserFoodCode = 100000;
inline constexpr std::int32_t kLastUserFoodCode = 1000000;
constexpr bool isUserFood(std::int32_t foodCode) {
    return foodCode >= kFirstUserFoodCode && foodCode <= kLastUserFoodCode;
}

// The database that holds a food's rows by the food-code rule.
db::Database& databaseOfFood(std::int32_t foodCode);

// One food's nutrient rows (its code, NutrVal and every NutDes column) in
// NutrOrder order, left on the first row.
db::Recordset openFoodNutrients(std::int32_t foodCode);

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

// Opens one food's nutrient rows into gHopNutRs (openFoodNutrients); its
// failures reach the caller.
void subMakeHopNut(std::int32_t foodCode);

}  // namespace tavora::nutrients::StandardLib

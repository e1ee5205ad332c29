#pragma once

#include <cstdint>
#include <optional>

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

// Grams of protein (203), fat (204), carbohydrate (205) and alcohol (221)
// in one serving of a food; a nutrient the food has no row for is empty.
struct MacroGrams {
    std::optional<double> protein;
    std::optional<double> fat;
    std::optional<double> carb;
    std::optional<double> alcohol;
};

// The one query of a food's macro grams, from NewFoodNutr for a user food
// and HopNut otherwise, both reached on the user database.
MacroGrams macroGramsOf(std::int32_t foodCode, bool isNewFood);

// One food's nutrient rows (its code, NutrVal and every NutDes column) in
// NutrOrder order, left on the first row.
db::Recordset openFoodNutrients(std::int32_t foodCode);

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

// Opens one food's nutrient rows into gHopNutRs (openFoodNutrients); its
// failures reach the caller and leave gHopNutRs as it was.
void subMakeHopNut(std::int32_t foodCode);

}  // namespace tavora::nutrients::StandardLib

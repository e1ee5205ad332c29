#pragma once

#include <cstdint>
#include <string>

#include "platform/basic/variant.h"

namespace tavora::nutrients {

// The record source of a profile's comparison list (table FairCompare of
// the user database), in the order the foods were added.
std::string compareListSource(std::int32_t profileId);

// One food added to a comparison list: the picked food's row, its rating
// text and its grams of fat, carbohydrate, protein and alcohol per serving.
struct CompareListEntry {
    std::int32_t ProfileID = 0;
    std::int32_t FoodCode = 0;
    basic::Variant FoodName;
    basic::Variant Serving_sz;
    basic::Variant Weight_gm;
    basic::Variant Calories;
    std::string GI;
    double FatGrams = 0;
    double CarbGrams = 0;
    double ProGrams = 0;
    double AlcGrams = 0;
};

// Appends the food to the list (the same food may be listed twice).
void addToCompareList(const CompareListEntry& entry);

// Empties a profile's list with one statement in one transaction; other
// profiles' lists stay.
void clearCompareList(std::int32_t profileId);

}  // namespace tavora::nutrients

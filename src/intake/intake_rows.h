#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/basic/date.h"
#include "platform/basic/variant.h"

// The rows the intake tracker writes: the intake row of UserRecorder, the
// plan row of UserMealPlan and the profile's favourite.  Record Now, speed-
// recording, copying a day and recording by food number fill the same food
// description and differ only in its fields.  Every value is bound.
namespace tavora::intake {

// Grams of protein, fat, carbohydrate and alcohol of a portion, each the
// food's value per serving times the servings rounded to a whole number
// (halves to even); empty for a nutrient the food has no row for.  Figures
// beyond 16 bits are kept.
struct PortionMacros {
    std::optional<double> protein;
    std::optional<double> fat;
    std::optional<double> carb;
    std::optional<double> alcohol;
};
PortionMacros portionMacros(std::int32_t foodCode, bool isNewFood, double servings);

// One recorded food as both tables hold it.
struct RecordedFood {
    int mealId = 0;
    basic::Variant mealDesc;
    basic::Variant calories;
    basic::Variant grams;
    basic::Variant foodCode;
    double servings = 0;
    basic::Variant servingSize;
    basic::Variant name;      // Notes (and FoodName of a plan row)
    basic::Variant foodDesc;  // FoodDesc of a plan row
    basic::Variant rating;    // GlycemicRating, or GI of a plan row
    PortionMacros macros;
};

// A UserRecorder row of the profile for the day eaten, made now.
void addIntakeRow(std::int32_t userId, basic::Date conDate, const RecordedFood& food);

// A UserMealPlan row of the plan.
void addPlanRow(std::int32_t planNumber, std::int32_t userId, const RecordedFood& food);

// Adds the food to the profile's favourites unless a row of the profile,
// hidden ones included, has its code; true when a row was added.
bool addFavouriteIfNew(std::int32_t userId, const RecordedFood& food);

}  // namespace tavora::intake

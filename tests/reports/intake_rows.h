/*
 * Writes test foods into the UserRecorder table of the shared profiles database, which has to be
 * open before the first row is recorded.
 */
#pragma once

#include <string>

#include "platform/basic/date.h"
#include "platform/basic/variant.h"
#include "shell/shared_state.h"

namespace tavora::reports::testing {

// One food of an intake log in March 2026, as the daily log reads it.
struct Food {
    int day;
    int mealId;
    const char* meal;
    std::string name;
    int code;
    double servings;
    const char* rating;  // nullptr: no rating
    // Stored as given for the whole row, not multiplied by servings.
    double calories;
};

inline basic::Date march(int day) {
    return basic::Date::fromYmd(2026, 3, day);
}

// Serving size, fat, carbohydrate, protein and alcohol are the same in each row; a null rating is
// stored as an empty Variant.
inline void recordFood(const Food& food, int userId) {
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Notes, FoodCode, "
        "\"Serving Size\", Servings, GlycemicRating, FatGrams, CarbGrams, ProteinGrams, "
        "AlcoholGrams, Calories) VALUES (?, ?, ?, ?, ?, ?, '1 cup', ?, ?, 2.5, 30, 4, 0, ?)",
        {userId, march(food.day), food.mealId, food.meal, food.name, food.code, food.servings,
         food.rating == nullptr ? basic::Variant() : basic::Variant(food.rating), food.calories});
}

}  // namespace tavora::reports::testing

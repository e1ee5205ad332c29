#pragma once

#include "platform/draw/color.h"

namespace tavora::intake {

// The columns of the intake grid and of the plan grid, in display order:
// caption, text colour (0: the grid's own), column group, the figure the
// grid's width is divided by for the column's width, and the field shown,
// in the intake grid (UserRecorder) and the plan grid (UserMealPlan).
struct GridColumnSpec {
    const char* caption;
    draw::Color color;
    int group;
    double intakeDivisor;
    double planDivisor;
    const char* intakeField;
    const char* planField;
};

inline constexpr GridColumnSpec kGridColumns[] = {
    {"Food Name", 0, 0, 1.616, 1.616, "Notes", "Notes"},
    {"Mealtime", 0, 0, 4.48, 4.48, "MealDesc", "MealDesc"},
    {"Food #", 0, 0, 9, 9, "FoodCode", "FoodCode"},
    {"Serving Size", 0, 1, 9, 9, "Serving Size", "Serving_Sz"},
    {"Portions", 0, 1, 10, 9, "Servings", "Servings"},
    {"Calories", draw::rgb(255, 0, 0), 1, 9, 9, "Calories", "Calories"},
    {"Grams", draw::rgb(0, 0, 255), 1, 11.5, 11.5, "Grams", "Weight_gm"},
    {"GI", 0, 1, 8, 9, "GlycemicRating", "GI"},
    {"Fat grams", draw::rgb(128, 0, 0), 1, 9, 9, "FatGrams", "FatGrams"},
    {"Carb. grams", draw::rgb(0, 128, 0), 1, 9, 9, "CarbGrams", "CarbGrams"},
    {"Protein grams", draw::rgb(0, 0, 255), 1, 9, 9, "ProteinGrams", "ProteinGrams"},
    {"Alcohol grams", draw::rgb(255, 0, 255), 1, 7, 8, "AlcoholGrams", "AlcoholGrams"},
};

// The hidden thirteenth column.
inline constexpr const char* kMealIdColumn = "MealID";

}  // namespace tavora::intake

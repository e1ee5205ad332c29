#pragma once

// The daily nutrient targets in bars: calories and bars of the eight
// macronutrient rows from the calorie target and the chart, and bars of the
// eight additional nutrients from their daily amounts.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "profiles/diet_programs.h"

namespace tavora::profiles {

struct MacronutrientRow {
    std::string_view label;
    std::int32_t nutrCode;
    int caloriesPerBar;
    // The chart boxes whose shares the row counts.
    std::array<std::optional<ChartBox>, 3> boxes;
};
inline constexpr int kMacronutrientRows = 8;
// In the order the rows are saved: total fat, protein, total carbohydrates,
// saturated, monounsaturated, polyunsaturated, sugar, alcohol.
extern const std::array<MacronutrientRow, kMacronutrientRows> kMacronutrientRowTable;

struct MacronutrientTarget {
    double calories = 0;
    double bars = 0;
};
// Calories = Int(T x (H / 3000)), the division first; bars = Int(calories /
// calories per bar).  H is the row's chart height (alcohol without its strip).
std::array<MacronutrientTarget, kMacronutrientRows> macronutrientTargets(double calorieTarget,
                                                                         const ChartHeights& chart);

struct AdditionalNutrient {
    std::string_view label;
    std::string_view unit;
    std::string_view defaultAmount;
    std::int32_t nutrCode;
};
inline constexpr int kAdditionalNutrients = 8;
inline constexpr int kFiberRow = 3;
// The two halves of the fibre target.
inline constexpr std::int32_t kFiberHalfCodes[2] = {292, 293};
extern const std::array<AdditionalNutrient, kAdditionalNutrients> kAdditionalNutrientTable;

// Bars of additional nutrient i from its amount: the amount over the amount
// one bar stands for (gUSRDI entry i + 1) rounded half to even; fibre (grams
// per 1000 kcal) Int(T / 2000 x amount / per bar).  Error 6 beyond 16 bits.
std::int16_t additionalNutrientBars(int index, double amount, double calorieTarget,
                                    float amountPerBar);

// The amount-check message of a row whose amount is not above 0.
inline constexpr std::string_view kAmountMustBePositive =
    "All entries must be greater then zero (0)";

}  // namespace tavora::profiles

/*
 * Turns a calorie target and chart heights into whole calories and bars, and daily amounts into
 * bars. Two tables drive the work, and their row order is a contract: saving a profile pairs
 * targets with nutrient codes by index, and kFiberRow points at the fibre entry.
 */
#include "profiles/nutrient_targets.h"

#include "platform/basic/numeric.h"

namespace tavora::profiles {

namespace {
constexpr double kTwipsPerWhole = 3000;  // 100 % of the chart
constexpr double kFiberCalories = 2000;
}  // namespace

// Boxes may serve two rows: the fats count in the total and again in their own rows, so adding up
// all rows would count them twice.
const std::array<MacronutrientRow, kMacronutrientRows> kMacronutrientRowTable{{
    {"Total Fat  =",
     204,
     18,
     {ChartBox::Saturated, ChartBox::Monounsaturated, ChartBox::Polyunsaturated}},
    {"Total Protein = ", 203, 16, {ChartBox::Protein}},
    {"Total Carbs = ", 205, 16, {ChartBox::ComplexCarbs, ChartBox::RefinedSugars}},
    {"Saturated = ", 606, 18, {ChartBox::Saturated}},
    {"Monounsat. = ", 645, 18, {ChartBox::Monounsaturated}},
    {"Polyunsat. = ", 646, 18, {ChartBox::Polyunsaturated}},
    {"Sugar = ", 241, 16, {ChartBox::RefinedSugars}},
    {"Total Alcohol = ", 221, 14, {ChartBox::Alcohol}},
}};

const std::array<AdditionalNutrient, kAdditionalNutrients> kAdditionalNutrientTable{{
    {"Cholesterol", "mg", "300", 601},
    {"Sodium", "mg", "2400", 307},
    {"Potassium", "mg", "3500", 306},
    {"Dietary Fiber", "g/1kC", "11.5", 291},
    {"Vitamin A", "IU", "5000", 318},
    {"Vitamin C", "mg", "60", 401},
    {"Calcium", "mg", "1000", 301},
    {"Iron", "mg", "18", 303},
}};

std::array<MacronutrientTarget, kMacronutrientRows> macronutrientTargets(
    double calorieTarget, const ChartHeights& chart) {
    std::array<MacronutrientTarget, kMacronutrientRows> targets{};
    for (std::size_t r = 0; r < targets.size(); ++r) {
        const auto& row = kMacronutrientRowTable[r];
        double height = 0;
        for (const auto& box : row.boxes) {
            if (box) {
                height += chart[static_cast<std::size_t>(*box)];
                if (*box == ChartBox::Alcohol) {
                    height -= kAlcoholStrip;
                }
            }
        }
        // A target of 2000 and a height of 750 give 2000 x 0.25 = 500 calories; at 18 per bar that
        // is 27.7, so 27. Bars come from the calories already rounded down.
        targets[r].calories = basic::intFloor(calorieTarget * (height / kTwipsPerWhole));
        targets[r].bars = basic::intFloor(targets[r].calories / row.caloriesPerBar);
    }
    return targets;
}

std::int16_t additionalNutrientBars(int index, double amount, double calorieTarget,
                                    float amountPerBar) {
    const double perBar = amountPerBar;
    if (index == kFiberRow) {
        return basic::cInt(basic::intFloor(calorieTarget / kFiberCalories * (amount / perBar)));
    }
    // Halves go to the even neighbour: 300 at 40 per bar is 7.5 and gives 8, while 340 is 8.5 and
    // also gives 8.
    return basic::cInt(amount / perBar);
}

}  // namespace tavora::profiles

/*
 * Holds the diet programs with their texts and models a chart of seven stacked boxes whose heights
 * stand for percentages of calories. A program's heights start the chart, clickChartBox changes
 * them one percent at a time, and chartShare, chartTotal and chartTops derive the shares, their
 * sum and the box positions from the current heights. The chart's state belongs to the caller and
 * is passed in; the tables here are constant.
 */
#include "profiles/diet_programs.h"

#include <algorithm>
#include <numeric>

namespace tavora::profiles {

namespace {

constexpr std::string_view kClosingNote =
    " Please note: The total carbohydate percentage would include all carbohydrate, sugar and "
    "alcohol percentages.  The total fat percentage would include the percentages from "
    "saturated, monounsaturated and polyunsaturated fats.";

// The strip is a height that stands for 0 percent of alcohol; chartShare and chartTotal take it
// off again.
int minimumHeight(ChartBox box) {
    return box == ChartBox::Alcohol ? kAlcoholStrip : 0;
}

}  // namespace

// Kept in the same order as a program's heights; moving an entry would give a box another one's
// name and colour.
const std::array<ChartBoxStyle, kChartBoxes> kChartBoxStyles{{
    {"Saturated", ui::rgb(255, 0, 0)},
    {"Monounsaturated", ui::rgb(255, 153, 0)},
    {"Polyunsaturated", ui::rgb(255, 102, 0)},
    {"Protein", ui::rgb(0, 51, 255)},
    {"Complex Carbs", ui::rgb(0, 170, 0)},
    {"Refined Sugars", ui::rgb(0, 255, 255)},
    {"Alcohol", ui::rgb(255, 102, 255)},
}};

// The first six heights of each program add up to 3000, at 30 for one percent, and must agree with
// the labels. Labels run fat, carbohydrate, protein, unlike the heights: in the first program 3 x
// 300 is 30%, 1440 + 300 is 58% and 360 is 12%.
const std::array<DietProgram, kDietPrograms> kDietProgramTable{{
    {"U.S. Dietary Goals (Default)",
     {300, 300, 300, 360, 1440, 300, 60},
     {"30%", "58%", "12%"},
     "The US Dietary Goals recommends a diet with plenty of grain products, vegetables and "
     "fruits.  58% of total calories should come from carbohydrates (48% complex carbohydrates "
     "and 10% naturally occurring sugars) and 12% of total calories should come from protein.  "
     "It should be a diet low in fat, saturated fat and cholesterol.  30% or less total calories "
     "should come from fat.  ",
     "Of that 30%, 10% should come from saturated fat, 10% from monounsaturated fat, and 10% "
     "from polyunsaturated fat."},
    {"30-40-30 Diet",
     {300, 300, 300, 900, 900, 300, 60},
     {"30%", "40%", "30%"},
     "The 30-40-30 program listed in the Nutritional Defaults Options is similar to Zone Diet "
     "like programs.  ",
     "It is composed of 30% fat, 40% carbohydrate and 30% protein.  WARNING: 30-40-30 type "
     "programs can cause glycogen depletion in athletes and those who do considerable exercise.  "
     "They may also cause health problems in dieters who use this type of program for long "
     "durations."},
    {"VNQ Low Glycemic Diet",
     {240, 240, 270, 600, 1350, 300, 60},
     {"25%", "55%", "20%"},
     "If you have been advised to go on a low glycemic diet, these may be the optimal "
     "percentages for the macro nutrients of fat, carbohydrate and protein.  New research "
     "suggests that these macro nutrient percentage levels may be a significantly safer and more "
     "effective way than the popular 40-30-30 type diets for maximum fat burning and lasting fat "
     "loss.",
     " Additionally, new sports performance maximization research also suggests these macro "
     "nutrient percentages used in conjunction with a low glycemic diet may also be the best."},
    {"Very Low Fat Diet",
     {150, 150, 150, 450, 1800, 300, 60},
     {"15%", "70%", "15%"},
     "The Very Low Fat Diet is a diet often used by vegetarians or individuals recovering from "
     "heart disease.  ",
     "It is composed of 15% fat, 70% carbohydrate and 15% protein."},
    {"Diabetic Like Diet",
     {210, 180, 210, 600, 1500, 300, 60},
     {"20%", "60%", "20%"},
     "The Diabetic Like Diet is similar to the fat, protein and carbohydrate recommendations for "
     "many diabetic programs.  It is composed of ",
     " 20% fat, 60% carbohydrate and 20% protein.  If you choose this diet and you are a "
     "diabetic or hypoglycemic be sure to also eat low glycemic foods."},
}};

int chartShare(const ChartHeights& heights, ChartBox box) {
    const auto k = static_cast<std::size_t>(box);
    // Integer division drops any part of a percent, so heights should change in whole steps, as
    // clickChartBox does when it adds.
    return (heights[k] - minimumHeight(box)) / kTwipsPerPercent;
}

int chartTotal(const ChartHeights& heights) {
    return (std::accumulate(heights.begin(), heights.end(), 0) - kAlcoholStrip) / kTwipsPerPercent;
}

std::array<int, kChartBoxes> chartTops(const ChartHeights& heights) {
    // Gaps above protein, complex carbohydrates and alcohol.
    constexpr std::array<int, kChartBoxes> kGapAbove{0, 0, 0, 100, 100, 0, 100};
    std::array<int, kChartBoxes> tops{};
    tops[0] = kChartTop;
    for (std::size_t k = 1; k < tops.size(); ++k) {
        // A box starts where the one before it ends, plus its own gap. For the default chart the
        // offsets from kChartTop are 0, 300, 600, 1000, 1460, 2900 and 3300.
        tops[k] = tops[k - 1] + heights[k - 1] + kGapAbove[k];
    }
    return tops;
}

bool clickChartBox(ChartHeights& heights, ChartBox box, int button) {
    auto& height = heights[static_cast<std::size_t>(box)];
    if (button == 1) {
        // Stops at the box's minimum; the click still counts as handled when the height did not
        // change.
        height = std::max(height - kTwipsPerPercent, minimumHeight(box));
        return true;
    }
    if (button == 2) {
        height += kTwipsPerPercent;
        return true;
    }
    return false;
}

ChartHeights defaultChart() {
    return kDietProgramTable[0].heights;
}

std::string dietDescription(int optionIndex) {
    // An index outside the table throws std::out_of_range, a negative one too, since it becomes a
    // huge size_t.
    const auto& program = kDietProgramTable.at(static_cast<std::size_t>(optionIndex));
    // The parts are joined without a separator, so the texts must carry their own blanks at the
    // seams.
    return std::string(program.firstText) + std::string(program.secondText) +
           std::string(kClosingNote);
}

int storedDietProgram(std::optional<int> optionIndex) {
    return optionIndex ? *optionIndex + 1 : 0;
}

std::optional<int> dietOptionOf(int storedProgram) {
    // Undoes storedDietProgram, so 5 goes back to option 4; the 0 stored for no choice, or a
    // number beyond the last program, selects no option.
    if (storedProgram < 1 || storedProgram > kDietPrograms) {
        return std::nullopt;
    }
    return storedProgram - 1;
}

}  // namespace tavora::profiles

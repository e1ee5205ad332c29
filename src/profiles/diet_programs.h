#pragma once

// The macronutrient chart and the five ready-made diet programs.  The chart
// is seven stacked boxes whose heights in twips are the shares: 30 twips per
// percent, the alcohol box keeping a strip of 60 twips at 0 %.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/ui/types.h"

namespace tavora::profiles {

// The chart boxes from top to bottom.
enum class ChartBox : int {
    Saturated = 0,        // Fat(1)
    Monounsaturated = 1,  // Fat(2)
    Polyunsaturated = 2,  // Fat(3)
    Protein = 3,
    ComplexCarbs = 4,   // Carbohydrate(1)
    RefinedSugars = 5,  // Carbohydrate(2)
    Alcohol = 6,
};
inline constexpr int kChartBoxes = 7;
inline constexpr int kTwipsPerPercent = 30;
inline constexpr int kAlcoholStrip = 60;
// Top of the first box within the chart's frame.
inline constexpr int kChartTop = 300;

using ChartHeights = std::array<int, kChartBoxes>;

struct ChartBoxStyle {
    std::string_view name;  // printed in the box
    ui::Color background;
};
extern const std::array<ChartBoxStyle, kChartBoxes> kChartBoxStyles;

// The share of one box in whole percent.
int chartShare(const ChartHeights& heights, ChartBox box);
// The sum of the shares, as the total box shows it ("100", "97").
int chartTotal(const ChartHeights& heights);
// The tops of the boxes: fats touch, carbohydrates touch, 100 twips between
// fats, protein, carbohydrates and alcohol.
std::array<int, kChartBoxes> chartTops(const ChartHeights& heights);
// A mouse button on a box: 1 (left) takes one percent off, never below 0 %;
// 2 (right) adds one.  Any other button changes nothing (false).
bool clickChartBox(ChartHeights& heights, ChartBox box, int button);

struct DietProgram {
    std::string_view caption;
    ChartHeights heights;
    std::array<std::string_view, 3> labelPercents;  // "Fat", "Carb", "Pro"
    std::string_view firstText;
    std::string_view secondText;
};
inline constexpr int kDietPrograms = 5;
extern const std::array<DietProgram, kDietPrograms> kDietProgramTable;

// The chart of a new screen: program 0, "U.S. Dietary Goals (Default)".
ChartHeights defaultChart();
// The description shown while the mouse is over program k.
std::string dietDescription(int optionIndex);

// The one numbering of UserProfile.DietProgram, shared by the new-profile
// wizard and the profile editor: option k is stored as k + 1, and 0 means a
// custom chart with no program option on.
int storedDietProgram(std::optional<int> optionIndex);
// The option of a stored number; nothing for 0 (custom) or an unknown number.
std::optional<int> dietOptionOf(int storedProgram);

}  // namespace tavora::profiles

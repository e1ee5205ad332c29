/*
 * Checks the arithmetic behind the wizard's targets with plain function calls, without a form or a
 * database. The weight answers give a daily calorie target, which the chart heights then split
 * into calories and bars for each macronutrient. The additional nutrients get their bars from
 * their own amounts, and one of them also depends on the calorie target. The remaining tests cover
 * clicks on the chart, the stored numbers of the diet programs and the target heart rate. Many
 * expected values sit on a rounding edge, so the order of multiplying, dividing and rounding
 * matters.
 */
#include <gtest/gtest.h>

#include "profiles/calorie_target.h"
#include "profiles/diet_programs.h"
#include "profiles/heart_rate.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profiles {
namespace {

TEST(CalorieSummary, SustainTargetWeeksAndTheFloor) {
    struct Case {
        double weight, ideal;
        int level;
        std::optional<WeightOption> option;
        double rate;
        std::string sustain, target, weeks;
    };
    // Sustaining calories are weight times level, and each pound a week moves the target by 500.
    // First case: 180 x 14 = 2520, less 1.5 x 500 gives 1770, and 30 pounds at 1.5 a week take
    // 20.0 weeks. Weeks below one have no leading zero, while keeping the weight gives a plain
    // "0".
    const Case cases[] = {
        {180, 150, 14, WeightOption::Lose, 1.5, "2520", "1770", "20.0"},
        {180, 190, 13, WeightOption::Gain, 1, "2340", "2840", "10.0"},
        {180, 179.5, 12, WeightOption::Lose, 1, "2160", "1660", ".5"},
        {180, 180, 12, WeightOption::Lose, 1, "2160", "1660", ".0"},
        {100, 90, 12, WeightOption::Lose, 2, "1200", "500", "5.0"},  // 200 computed
        {70, 70, 12, WeightOption::Remain, 0, "840", "840", "0"},
        {180.5, 180.5, 13, std::nullopt, 0, "2346.5", "2346.5", "0"},
        {30, 30, 12, WeightOption::Remain, 0, "360", "500", "0"},  // the floor always holds
    };
    for (const auto& c : cases) {
        const auto summary = calculateSummary(c.weight, c.ideal, c.level, c.option, c.rate);
        EXPECT_EQ(summary.sustainText, c.sustain) << c.weight;
        EXPECT_EQ(summary.targetText, c.target) << c.weight;
        EXPECT_EQ(summary.weeksText, c.weeks) << c.weight;
        EXPECT_GE(summary.target, kCalorieFloor);
    }
}

// An empty result means the rate is accepted. Keeping the weight accepts 0, which losing refuses.
TEST(CalorieSummary, RatesThatAreRefusedAndLossesThatAreWarned) {
    EXPECT_EQ(weeklyRateProblem(WeightOption::Lose, 0),
              "The pounds to lose per week must be more than 0.");
    EXPECT_EQ(weeklyRateProblem(WeightOption::Gain, -1),
              "The pounds to gain per week must be more than 0.");
    EXPECT_EQ(weeklyRateProblem(WeightOption::Lose, 0.5), std::nullopt);
    EXPECT_EQ(weeklyRateProblem(WeightOption::Remain, 0), std::nullopt);

    struct Case {
        double loss;
        bool female;
        bool warned;
    };
    // The limits themselves pass without a warning: 2 pounds a week for women and 3 for men. A
    // loss of 2.5 therefore warns a woman but not a man.
    const Case cases[] = {{2, true, false},
                          {2.5, true, true},
                          {3, false, false},
                          {3.5, false, true},
                          {2.5, false, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(weeklyLossNeedsWarning(c.loss, c.female), c.warned) << c.loss << c.female;
    }
}

// Rows in saving order: fat, protein, carbs, saturated, mono, poly, sugar, alcohol.
using Row = std::array<double, 2>;
using Rows = std::array<Row, kMacronutrientRows>;

// Reduces each computed row to its calories and bars, so that a whole program compares as one
// value.
Rows targetsOf(double target, const ChartHeights& chart) {
    Rows rows{};
    const auto computed = macronutrientTargets(target, chart);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        rows[r] = {computed[r].calories, computed[r].bars};
    }
    return rows;
}

TEST(MacronutrientTargets, CaloriesAndBarsOfEveryDietProgram) {
    // Bars are rounded down: 600 calories of fat at 18 a bar give 33, and 1160 of carbs at 16 a
    // bar give 72, not 72.5. The carbs row includes the sugar, and the three kinds of fat add up
    // to the fat row.
    const Rows expected[kDietPrograms] = {
        {{{600, 33}, {240, 15}, {1160, 72}, {200, 11}, {200, 11}, {200, 11}, {200, 12}, {0, 0}}},
        {{{600, 33}, {600, 37}, {800, 50}, {200, 11}, {200, 11}, {200, 11}, {200, 12}, {0, 0}}},
        {{{500, 27}, {400, 25}, {1100, 68}, {160, 8}, {160, 8}, {180, 10}, {200, 12}, {0, 0}}},
        {{{300, 16}, {300, 18}, {1400, 87}, {100, 5}, {100, 5}, {100, 5}, {200, 12}, {0, 0}}},
        {{{400, 22}, {400, 25}, {1200, 75}, {140, 7}, {120, 6}, {140, 7}, {200, 12}, {0, 0}}},
    };
    for (int k = 0; k < kDietPrograms; ++k) {
        EXPECT_EQ(targetsOf(2000, kDietProgramTable[static_cast<std::size_t>(k)].heights),
                  expected[k])
            << kDietProgramTable[static_cast<std::size_t>(k)].caption;
    }
}

TEST(MacronutrientTargets, DivisionComesFirstAndAlcoholLosesItsStrip) {
    // 1700 x (1740 / 3000) falls just below 986.
    EXPECT_EQ(targetsOf(1700, defaultChart())[2], (Row{985, 61}));
    auto chart = defaultChart();
    // The box is 60 high even at no alcohol. Taking that strip off 210 leaves 150, which is 5 % at
    // 30 per percent, or 100 of 2000 calories.
    chart[static_cast<std::size_t>(ChartBox::Alcohol)] = 210;  // 5 %
    EXPECT_EQ(targetsOf(2000, chart)[7], (Row{100, 7}));
}

TEST(AdditionalNutrientBars, RoundingToEvenAndFiberFollowingTheCalories) {
    const float perBar[kAdditionalNutrients] = {30.0f,  240.0f, 350.0f, 1.15f,
                                                500.0f, 6.0f,   100.0f, 1.8f};
    struct Case {
        int row;
        double amount, target;
        int bars;
    };
    // Halves go to the even number: 315 / 30 = 10.5 gives 10 and 345 / 30 = 11.5 gives 12. Row 3
    // is the fiber, whose bars scale with the target: 10 bars at 2000 become 12.5 at 2500, so 12,
    // and 8.5 at 1700, so 8. Row 4 keeps its 10 bars even at 1000.
    const Case cases[] = {
        {0, 315, 2000, 10},  {0, 345, 2000, 12},  {7, 18, 2000, 10},   {7, 9, 2000, 5},
        {1, 2520, 2000, 10}, {3, 2.3, 2000, 2},   {3, 11.5, 2000, 10}, {3, 11.5, 2500, 12},
        {3, 11.5, 1700, 8},  {4, 5000, 1000, 10},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(additionalNutrientBars(c.row, c.amount, c.target,
                                         perBar[static_cast<std::size_t>(c.row)]),
                  c.bars)
            << kAdditionalNutrientTable[static_cast<std::size_t>(c.row)].label << " " << c.amount;
    }
    // Every default amount is ten bars (fibre at 2000 kcal).
    for (int i = 0; i < kAdditionalNutrients; ++i) {
        const auto& row = kAdditionalNutrientTable[static_cast<std::size_t>(i)];
        EXPECT_EQ(additionalNutrientBars(i, std::stod(std::string(row.defaultAmount)), 2000,
                                         perBar[static_cast<std::size_t>(i)]),
                  10)
            << row.label;
    }
}

TEST(NutrientChart, StackingClicksAndTotals) {
    // Each top is the one before plus that box's height, with a gap of 100 after the
    // polyunsaturated fat, the protein and the sugars. In the second chart 300 + 240 = 540, and
    // 780 + 270 + 100 = 1150.
    EXPECT_EQ(chartTops(defaultChart()),
              (std::array<int, kChartBoxes>{300, 600, 900, 1300, 1760, 3200, 3600}));
    EXPECT_EQ(chartTops(kDietProgramTable[2].heights),
              (std::array<int, kChartBoxes>{300, 540, 780, 1150, 1850, 3200, 3600}));
    for (const auto& program : kDietProgramTable) {
        EXPECT_EQ(chartTotal(program.heights), 100) << program.caption;
        EXPECT_EQ(chartShare(program.heights, ChartBox::RefinedSugars), 10);
        EXPECT_EQ(chartShare(program.heights, ChartBox::Alcohol), 0);
    }

    auto chart = defaultChart();
    EXPECT_TRUE(clickChartBox(chart, ChartBox::Alcohol, 1));
    EXPECT_EQ(chart[6], 60) << "alcohol keeps its strip";
    EXPECT_EQ(chartTotal(chart), 100);
    // The total may pass 100; a click changes its own box and the others do not give way.
    EXPECT_TRUE(clickChartBox(chart, ChartBox::Protein, 2));
    EXPECT_EQ(chartShare(chart, ChartBox::Protein), 13);
    EXPECT_EQ(chartTotal(chart), 101);
    EXPECT_FALSE(clickChartBox(chart, ChartBox::Protein, 4)) << "middle button";
    EXPECT_EQ(chartTotal(chart), 101);

    // Saturated fat starts at 5 % here, so five clicks empty the box and the other seven change
    // nothing. The total stays at 95 because no other box takes up the difference.
    chart = kDietProgramTable[3].heights;
    for (int i = 0; i < 12; ++i)
        clickChartBox(chart, ChartBox::Saturated, 1);
    EXPECT_EQ(chart[0], 0);
    EXPECT_EQ(chartTotal(chart), 95);
}

TEST(DietPrograms, OneNumberingForWizardAndEditor) {
    for (int k = 0; k < kDietPrograms; ++k) {
        EXPECT_EQ(storedDietProgram(k), k + 1);
        EXPECT_EQ(dietOptionOf(storedDietProgram(k)), k);
    }
    // Programs are stored from 1, which leaves 0 for "no program"; 6 lies past the last of the
    // five.
    EXPECT_EQ(storedDietProgram(std::nullopt), 0);
    EXPECT_EQ(dietOptionOf(0), std::nullopt);
    EXPECT_EQ(dietOptionOf(6), std::nullopt);
    EXPECT_NE(dietDescription(4).find("composed of  20% fat"), std::string::npos);
    EXPECT_TRUE(
        dietDescription(1).ends_with("saturated, monounsaturated and polyunsaturated fats."));
}

TEST(HeartRate, RoundsDownAfterTheProduct) {
    struct Case {
        double age;
        int percent, rate;
    };
    // The rate is a percentage of 220 less the age: 170 x 55 % = 93.5 gives 93. At 70 % the
    // product lands just below the whole number, so ages 40 and 50 give 125 and 118 rather than
    // 126 and 119.
    const Case cases[] = {{40, 65, 117}, {50, 55, 93},  {30, 85, 161},
                          {20, 50, 100}, {40, 70, 125}, {50, 70, 118}};
    for (const auto& c : cases) {
        EXPECT_EQ(targetHeartRate(c.age, c.percent), c.rate) << c.age << " at " << c.percent;
    }
}

}  // namespace
}  // namespace tavora::profiles

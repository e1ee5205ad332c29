/*
 * Tests how recorded food rows become nutrient totals and how totals become bars. SubGetTodays2
 * writes the totals, targets, calories and weight into shell state for the day in gRecordDate,
 * while sumDay and sumDays return totals, so the tests hold the two routes against each other and
 * against sums worked out from the fixture foods. splitBars and subCalcBars2 then divide totals by
 * the bar value. Because gNutrBars outlives a call, several tests preload it with values that must
 * be overwritten or must survive.
 */
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "nutrient_fixture.h"
#include "nutrients/day_totals.h"
#include "nutrients/food_nutrients.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::nutrients {
namespace {

using shell::gNutrBars;
using testsupport::fixtureFood;
namespace food = testsupport::food;

struct IntakeLine {
    int dayOfMonth;
    std::int32_t foodCode;
    std::optional<double> servings;  // empty: a row without servings
    std::int32_t userId = 7;
};

struct DayCase {
    const char* name;
    std::vector<IntakeLine> intake;
};

// GoogleTest finds this by argument-dependent lookup when it prints the parameter; without it a
// DayCase would be shown as raw bytes.
void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.name;
}

using DayTotals = testing::NutrientTest;

class DayTotalsTest : public testing::NutrientTest,
                      public ::testing::WithParamInterface<DayCase> {};

constexpr std::int32_t kNoSuchFood = 4242;
constexpr std::int32_t kOutsideModel = 999;

// The totals of day 5 for Ann worked out from the fixture foods, row by row in
// the order written: the rows of other days and profiles, rows without
// servings, unknown foods and nutrients outside the model add nothing.
NutrientTotals expectedDay5(const std::vector<IntakeLine>& intake) {
    NutrientTotals expected;
    for (const auto& line : intake) {
        if (line.dayOfMonth != 5 || line.userId != 7 || !line.servings ||
            line.foodCode == kNoSuchFood)
            continue;
        for (const auto& [code, value] : fixtureFood(line.foodCode).nutrients) {
            const auto k = shell::StandardLib::FindNutrient(code);
            // Model records count from 1, so a result below 1 means that the model does not have
            // the nutrient.
            if (k >= 1)
                expected.Total[static_cast<std::size_t>(k)] += *line.servings * value;
        }
    }
    return expected;
}

TEST_P(DayTotalsTest, SumsServingsTimesValuesOfTheDaysRows) {
    // A nutrient the model does not have, on a food that is eaten.
    shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, ?, 5)", {food::kApple, kOutsideModel});
    addProfileRow("2026-01-01", 1800, 150);
    for (const auto& line : GetParam().intake) {
        db::Params values{line.userId, day(line.dayOfMonth), line.foodCode};
        // An empty optional is bound as an empty Variant: the row exists for the day but carries
        // no servings.
        values.add(line.servings ? basic::Variant(*line.servings) : basic::Variant());
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings) VALUES (?, ?, ?, ?)",
            values);
    }
    // Stale totals in every record, so that a nutrient missing from the day's foods must be set to
    // 0 and not just left alone.
    for (auto& record : gNutrBars)
        record.Total = 99;  // a meal plan or recipe computed before
    shell::gRecordDate = basic::DateTime{day(5), {}};

    StandardLib::SubGetTodays2();

    // The totals are compared for exact equality although they are floating-point sums. That holds
    // because expectedDay5 adds the products in the order of the rows; another order could differ
    // in the last bits.
    const NutrientTotals expected = expectedDay5(GetParam().intake);
    for (int k = 1; k <= shell::kNutrientModelSize; ++k)
        EXPECT_EQ(gNutrBars[static_cast<std::size_t>(k)].Total,
                  expected.Total[static_cast<std::size_t>(k)])
            << "record " << k << " (" << gNutrBars[static_cast<std::size_t>(k)].NutrCode << ")";
    EXPECT_EQ(sumDay(kAnn, day(5)), expected);
    EXPECT_EQ(shell::gTargetCal().toDouble(), 1800);
}

// The case names become part of the test names, so each must be unique and made of characters
// valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Days, DayTotalsTest,
    ::testing::Values(
        DayCase{"NoRows", {}},
        DayCase{"SameFoodTwiceAddsOneAndAHalf", {{5, food::kApple, 1}, {5, food::kApple, 0.5}}},
        DayCase{"MainAndUserFoods",
                {{5, food::kBeer, 2}, {5, food::kOatCookie, 1}, {5, food::kFruitSaladRecipe, 3}}},
        DayCase{
            "OtherDaysAndProfilesLeftOut",
            {{4, food::kRice, 1}, {5, food::kEgg, 1}, {6, food::kRice, 1}, {5, food::kRice, 1, 8}}},
        DayCase{"FoodWithoutNutrientRowsSkipped",
                {{5, kNoSuchFood, 1}, {5, food::kBanana, 2}, {5, food::kButter, 1}}},
        DayCase{"RowWithoutServingsSkipped",
                {{5, food::kBroccoli, std::nullopt}, {5, food::kChickenBreast, 1.25}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DayTotals, FoodCodeRuleChoosesTheTableAtBothBounds) {
    // Each code has rows in both tables; only the table the rule names counts.
    struct Case {
        std::int32_t code;
        bool userFood;
    };
    // Codes from 100000 to 1000000, both ends included, are user foods and read NewFoodNutr (22);
    // codes on either side read HopNut (11). Adding up both tables would show as 33.
    const std::vector<Case> cases{
        {99999, false}, {100000, true}, {1000000, true}, {1000001, false}};
    for (const auto& [code, userFood] : cases) {
        shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, 203, 11)", {code});
        shell::gProfilesDb.execute(
            "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) "
            "VALUES (?, 203, 22)",
            {code});
        // Clears the row of the code before, which would otherwise add to the same day's total.
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        record(5, code, 1);
        EXPECT_EQ(sumDay(kAnn, day(5))
                      .Total[static_cast<std::size_t>(shell::StandardLib::FindNutrient(203))],
                  userFood ? 22 : 11)
            << code;
        EXPECT_EQ(isUserFood(code), userFood) << code;
    }
}

TEST_F(DayTotals, TargetsComeFromTheNewestProfileRowAndRoundedLevels) {
    addProfileRow("2026-01-01", 1500, 170);
    // The newest date is inserted second of three, so neither the first nor the last row written
    // can pass for the newest.
    addProfileRow("2026-03-01", 1700, 160);
    addProfileRow("2026-02-01", 1600, 165);
    addTarget(203, 2.5);  // halves go to the even number
    addTarget(204, 3.5);
    addTarget(205, 7.4);
    addTarget(291, basic::Variant());  // no level: passed over
    addTarget(kOutsideModel, 4);       // not a nutrient of the model
    // A preset target that must survive, since the row for 291 has no level to replace it with.
    gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(291))].TargetBars = 9;

    StandardLib::SubGetTodays2();

    const auto targetOf = [](std::int32_t code) {
        return gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(code))]
            .TargetBars;
    };
    EXPECT_EQ(targetOf(203), 2);
    EXPECT_EQ(targetOf(204), 4);
    EXPECT_EQ(targetOf(205), 7);
    EXPECT_EQ(targetOf(291), 9);
    EXPECT_EQ(shell::gTargetCal().toDouble(), 1700);
    EXPECT_EQ(shell::gWeight().toDouble(), 160);
}

TEST_F(DayTotals, AFailureReportsAndLeavesNoHalfSummedDay) {
    record(5, food::kRice, 1);
    record(5, food::kOatCookie, 1);
    shell::gRecordDate = basic::DateTime{day(5), {}};
    // Without this table the user food cannot be summed. The totals must then all be 0: neither
    // the 50 left from before nor the rice on its own may remain.
    shell::gProfilesDb.execute("DROP TABLE NewFoodNutr");
    gNutrBars[9].Total = 50;
    host.expectMessage("Error in SubGetTodays2");
    StandardLib::SubGetTodays2();
    for (int k = 1; k <= shell::kNutrientModelSize; ++k)
        EXPECT_EQ(gNutrBars[static_cast<std::size_t>(k)].Total, 0) << k;
}

TEST(SplitBars, WholeBarsAndFraction) {
    struct Case {
        double total;
        float valBar;
        std::int32_t whole;
        double fraction;
    };
    // The quotient splits at its whole part: 10.8 / 4 is 2.7, so 2 bars and 0.7. The fraction 0.04
    // is returned as it is, although drawing shows nothing for it.
    const std::vector<Case> cases{
        {10.8, 4, 2, 0.7},   // 2.7 bars
        {12, 4, 3, 0},       // exactly 3
        {0.16, 4, 0, 0.04},  // below the smallest partial glyph
        {50, 0, 0, 0},       // Val_Bar 0: no bars, no error
        {0, 4, 0, 0},
    };
    for (const auto& c : cases) {
        const BarSplit split = splitBars(c.total, c.valBar);
        EXPECT_EQ(split.WholeBars, c.whole) << c.total << " / " << c.valBar;
        EXPECT_NEAR(split.Fraction, c.fraction, 1e-12) << c.total << " / " << c.valBar;
    }
    // About 1e15 bars do not fit a 32-bit whole number, so the split throws instead of wrapping.
    EXPECT_THROW(splitBars(1e12, 0.001f), basic::Error);
}

TEST_F(DayTotals, CalcBarsFillsEveryModelRecordAndReportsOverflowOnly) {
    for (int k = 1; k <= shell::kNutrientModelSize; ++k)
        gNutrBars[static_cast<std::size_t>(k)].Total =
            2.7 * gNutrBars[static_cast<std::size_t>(k)].Val_Bar;
    // Record 3 overflows with about 1e18 bars. One message is expected and the records after it
    // must still be filled, so the loop has to carry on past the failure.
    gNutrBars[3].Total = 1e15;
    gNutrBars[3].Val_Bar = 1e-3f;
    host.expectMessage("Error in subCalcBars2");

    StandardLib::subCalcBars2();

    for (int k = 1; k <= shell::kNutrientModelSize; ++k) {
        const auto& record = gNutrBars[static_cast<std::size_t>(k)];
        if (k == 3)
            continue;
        // 2.7 times a bar value of 0 is a total of 0, and such a record gets no bars rather than a
        // division error.
        if (record.Val_Bar == 0) {
            EXPECT_EQ(record.WholeBars, 0) << k;
            EXPECT_EQ(record.Fraction, 0) << k;
        } else {
            EXPECT_EQ(record.WholeBars, 2) << k;
            EXPECT_NEAR(record.Fraction, 0.7, 1e-9) << k;
        }
    }
}

TEST_F(DayTotals, DateRangeGivesTheSameTotalsAsDayByDay) {
    const std::vector<std::int32_t> foods{food::kApple,    food::kBeer,  food::kOatCookie,
                                          food::kRice,     kNoSuchFood,  food::kProteinShake,
                                          food::kBroccoli, food::kButter};
    // n runs on across the days, so the eight foods and the seven servings from 0.25 to 1.75
    // rotate out of step. A pair would repeat only after 56 rows, more than are written here.
    int n = 0;
    for (int d = 2; d <= 12; ++d) {
        if (d == 6)
            continue;  // a day without rows
        for (int r = 0; r < 1 + d % 4; ++r, ++n)
            record(d, foods[static_cast<std::size_t>(n) % foods.size()], 0.25 * (1 + n % 7));
    }
    record(4, food::kRice, 3, 8);  // another profile

    const auto days = sumDays(kAnn, day(1), day(13));

    // Both ends of the range count, and days without rows still get an entry: index 0 is day 1, so
    // days[5] is the empty day 6 and days[1] is day 2.
    ASSERT_EQ(days.size(), 13u);
    for (const auto& [date, totals] : days) {
        EXPECT_EQ(totals, sumDay(kAnn, date)) << date.serial();
    }
    EXPECT_EQ(days[5].totals, NutrientTotals{});
    EXPECT_NE(days[1].totals, NutrientTotals{});
    // A range that ends before it starts gives no entries rather than an error.
    EXPECT_TRUE(sumDays(kAnn, day(5), day(4)).empty());
}

}  // namespace
}  // namespace tavora::nutrients

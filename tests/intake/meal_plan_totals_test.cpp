// The open plan's totals and bars in the shared nutrient table: summed over
// the plan's rows, split into bars, records 66 to 80 left alone.

#include "intake/meal_plan_totals.h"
#include "intake_fixture.h"
#include "shell/nutrient_table.h"

namespace tavora::intake::testing {
namespace {

constexpr std::int32_t kPlanFood = 100060;  // protein 3 g and fat 5 g a serving

// Searches only the records of the nutrient model, starting at 1. An unknown code fails the test
// but still returns 1, so the caller goes on with a valid index.
int recordOf(int nutrCode) {
    for (int k = 1; k <= shell::kNutrientModelSize; ++k)
        if (shell::gNutrBars[static_cast<std::size_t>(k)].NutrCode == nutrCode)
            return k;
    ADD_FAILURE() << "no record of nutrient " << nutrCode;
    return 1;
}

class MealPlanTotalsTest : public IntakeTest {
  protected:
    void SetUp() override {
        IntakeTest::SetUp();
        open("MP");
        addUserFood(kPlanFood, "Plan bar", 40, 150);
        for (const auto& [code, value] : {std::pair{203, 3.0}, {204, 5.0}})
            shell::gProfilesDb.execute(
                "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (?, ?, ?)",
                {kPlanFood, code, value});
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName) VALUES (?, 'Week')", {ann});
        plan = static_cast<std::int32_t>(
            shell::gProfilesDb.scalar("SELECT MAX(MealPlanNumber) FROM UserMealPlanIndex")
                .toInteger());
        for (double servings : {1.5, 0.5})
            shell::gProfilesDb.execute(
                "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode, Servings) "
                "VALUES (?, ?, 1, ?, ?)",
                {plan, ann, kPlanFood, servings});
    }
    std::int32_t plan = 0;
};

TEST_F(MealPlanTotalsTest, SumsThePlanAndLeavesRecordsBeyondTheModelAlone) {
    // Record 70 lies beyond the model. It gets values of its own so that any clearing or
    // recalculation of it would show.
    auto& outside = shell::gNutrBars[70];
    outside.Total = 7;
    outside.WholeBars = 9;
    outside.Fraction = 0.5;
    const int protein = recordOf(203);
    const int fat = recordOf(204);
    struct Case {
        std::int32_t planNumber;
        double protein, fat;
    };
    // The case of plan 0, no open plan, follows the real one, so its zeros show that the earlier
    // totals are cleared.
    for (const Case& c : {Case{plan, 6, 10}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.planNumber);
        // A leftover total is planted so that adding to it instead of replacing it would be
        // noticed, as 105 in place of 6.
        shell::gNutrBars[static_cast<std::size_t>(protein)].Total = 99;
        shell::gMealPlanNumber = c.planNumber;
        MealPlan::subGetMealPlan();
        // The bars are worked out from the totals, so the summing has to come first.
        MealPlan::subCalcMPBars();
        host.verify();
        EXPECT_DOUBLE_EQ(shell::gNutrBars[static_cast<std::size_t>(protein)].Total, c.protein);
        EXPECT_DOUBLE_EQ(shell::gNutrBars[static_cast<std::size_t>(fat)].Total, c.fat);
        EXPECT_DOUBLE_EQ(outside.Total, 7);
        EXPECT_EQ(outside.WholeBars, 9);
        EXPECT_DOUBLE_EQ(outside.Fraction, 0.5);
    }
}

TEST_F(MealPlanTotalsTest, SplitsTotalsIntoWholeBarsAndAFraction) {
    struct Case {
        double total;
        float valBar;
        std::int32_t wholeBars;
        double fraction;
    };
    // The fraction is what remains after the whole bars: 29.99 / 10 is 2.999, so 2 bars and 0.999,
    // without rounding up to 3. A bar value of 0 gives no bars at all instead of a division by
    // zero.
    const Case cases[] = {
        {30, 10, 3, 0},
        {29.99, 10, 2, 0.999},
        {25, 0, 0, 0},
        {0, 10, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        auto& record = shell::gNutrBars[5];
        record.Total = c.total;
        record.Val_Bar = c.valBar;
        // Leftovers are planted so that the zeros expected in some cases must have been written by
        // the calculation.
        record.WholeBars = 77;
        record.Fraction = 0.7;
        MealPlan::subCalcMPBars();
        EXPECT_EQ(record.WholeBars, c.wholeBars);
        EXPECT_NEAR(record.Fraction, c.fraction, 1e-9);
    }
}

}  // namespace
}  // namespace tavora::intake::testing

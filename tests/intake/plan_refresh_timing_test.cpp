// How long the planner takes to refresh a 15-row plan: the plan's totals
// and bars, the grid and the recorder, as after every change of the plan.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "intake/screen_refresh.h"
#include "intake_fixture.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

TEST_F(IntakeTest, AFifteenRowPlanRefreshesQuickly) {
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (UserID, MealPlanName) VALUES (?, 'Fifteen')", {ann});
    shell::gMealPlanNumber = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
    const auto& foods = testsupport::fixtureMainFoods();
    for (int i = 0; i < 15; ++i) {
        const auto& food = foods[static_cast<std::size_t>(i) % foods.size()];
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode, Servings, "
            "Calories, FoodName, Notes) VALUES (?, ?, ?, ?, 1.5, ?, ?, ?)",
            {shell::gMealPlanNumber, ann, i % 7 + 1, food.code, food.calories, food.name,
             food.name});
    }
    auto& screen = open("MP");
    std::vector<double> milliseconds;
    for (int run = 0; run < 21; ++run) {
        const auto start = std::chrono::steady_clock::now();
        refreshPlan(screen);
        milliseconds.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    ASSERT_EQ(screen.grdMealPlan.rowCount(), 15);
    std::nth_element(milliseconds.begin(), milliseconds.begin() + 10, milliseconds.end());
    const double median = milliseconds[10];
    std::printf("plan refresh of 15 rows: median %.2f ms\n", median);
    // The figure asked for is 5 ms in a release build; this build carries
    // the sanitizers, so only a gross slowdown fails here.
    EXPECT_LT(median, 50.0);
}

}  // namespace
}  // namespace tavora::intake::testing

// The intake screen's refresh after a recording or a date change of a day
// of 15 intake rows on the real food database (the day's totals and bars,
// the grid, the recorder with the balancer and the rating labels, drawn in
// the real fonts), and the Calorie Balancer over eight such days.

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_databases.h"
#include "intake/calorie_balance.h"
#include "intake/frm_food.h"
#include "intake/rec_view.h"
#include "intake/screen_refresh.h"
#include "nutrients/day_totals.h"
#include "platform/basic/clock.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/shared_state.h"

namespace {

using namespace tavora;

constexpr int kUser = 1;
constexpr int kRowsPerDay = 15;
const basic::Date kToday = basic::Date::fromYmd(2026, 3, 10);

// The real food database, and a user database whose profile has 15 intake
// rows on each of the eight days that end today and nutrient targets.
class IntakeData {
  public:
    IntakeData() : databases_("tavora_intake_bench") {
        fill();
        shell::gUserID = kUser;
        shell::gScreenMode = "FR";
        shell::gRecorderScale = 130;
        shell::gBarMode = 2;
        shell::gRecordDate = basic::DateTime{kToday, {}};
    }

  private:
    void fill() {
        std::vector<std::int64_t> foods;
        shell::gFoodDb.forEachRow("SELECT FoodCode FROM HopDes ORDER BY FoodCode", {},
                                  [&](const db::RowView& row) { foods.push_back(row.integer(0)); });
        auto& profiles = shell::gProfilesDb;
        auto tx = profiles.transaction();
        profiles.execute("INSERT INTO Users (UserID, FirstName, LastName) VALUES (1, 'A', 'B')");
        profiles.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR, PRTarget) "
            "VALUES (1, '2026-01-01', 1800, 150, 120, 20)");
        for (int k = 1; k <= 21; ++k)
            profiles.execute(
                "INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl) VALUES (1, ?, 12)",
                {shell::gNutrBars[static_cast<std::size_t>(k)].NutrCode});
        for (int d = 0; d < 8; ++d)
            for (int r = 0; r < kRowsPerDay; ++r)
                profiles.execute(
                    "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings, MealID, "
                    "Calories, GlycemicRating) VALUES (1, ?, ?, ?, ?, ?, ?)",
                    {kToday.addDays(-d), foods[static_cast<std::size_t>((d * 53 + r * 211) % 7000)],
                     0.5 + r % 4, 1 + r % 7, 120.5 + r, r % 3 == 0 ? "5" : "Low"});
        tx.commit();
    }

    bench::BenchDatabases databases_;
};

IntakeData& intakeData() {
    static IntakeData data;
    return data;
}

void BM_RefreshAfterRecording(benchmark::State& state) {
    intakeData();
    ui::testing::ScriptedHost host;
    basic::ClockOverride clock{basic::DateTime{kToday, {}}};
    intake::frmFood screen;
    for (auto _ : state) {
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
        intake::RecView::subShowRecView(screen);
        screen.subRefreshRecorder();
        benchmark::DoNotOptimize(screen.grdRecView.rowCount());
    }
    state.counters["rows"] = screen.grdRecView.rowCount();
    state.counters["drawn"] = static_cast<double>(screen.picRecorder.canvas().displayList().size());
}
BENCHMARK(BM_RefreshAfterRecording)->Unit(benchmark::kMillisecond);

// A meal plan of 15 rows, as after every change of the plan: its totals and
// bars, the grid and the recorder (the figure asked for is 5 ms).
void BM_RefreshPlan(benchmark::State& state) {
    intakeData();
    ui::testing::ScriptedHost host;
    basic::ClockOverride clock{basic::DateTime{kToday, {}}};
    auto& profiles = shell::gProfilesDb;
    profiles.execute("INSERT INTO UserMealPlanIndex (UserID, MealPlanName) VALUES (?, 'Fifteen')",
                     {kUser});
    shell::gMealPlanNumber = static_cast<std::int32_t>(profiles.lastInsertRowId());
    std::vector<std::int64_t> foods;
    shell::gFoodDb.forEachRow("SELECT FoodCode FROM HopDes ORDER BY FoodCode LIMIT ?",
                              {kRowsPerDay},
                              [&](const db::RowView& row) { foods.push_back(row.integer(0)); });
    for (std::size_t i = 0; i < foods.size(); ++i)
        profiles.execute(
            "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode, Servings, "
            "Calories, FoodName, Notes) VALUES (?, ?, ?, ?, 1.5, ?, 'Food', 'Food')",
            {shell::gMealPlanNumber, kUser, static_cast<int>(i % 7 + 1), foods[i], 150.5});
    shell::gScreenMode = "MP";
    intake::frmFood screen;
    screen.load();
    for (auto _ : state) {
        intake::refreshPlan(screen);
        benchmark::DoNotOptimize(screen.grdMealPlan.rowCount());
    }
    state.counters["rows"] = screen.grdMealPlan.rowCount();
    shell::gScreenMode = "FR";
}
BENCHMARK(BM_RefreshPlan)->Unit(benchmark::kMillisecond);

void BM_CalorieBalancer(benchmark::State& state) {
    intakeData();
    ui::testing::ScriptedHost host;
    basic::ClockOverride clock{basic::DateTime{kToday, {}}};
    ui::Form screen("frmFood");
    auto& value = screen.add<ui::Label>("lblCalorieBank");
    auto& caption = screen.add<ui::Label>("Label8");
    for (auto _ : state)
        benchmark::DoNotOptimize(intake::f_Calorie_Bank(value, caption));
}
BENCHMARK(BM_CalorieBalancer)->Unit(benchmark::kMicrosecond);

}  // namespace

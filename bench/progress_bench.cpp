// Gathering the graph series of 180 days on the real food database: 15
// intake rows a day, weekly measurements and weighings, daily exercise and
// water.
#include <benchmark/benchmark.h>

#include <string>
#include <utility>
#include <vector>

#include "bench_databases.h"
#include "platform/ui/testing/scripted_host.h"
#include "progress/graph_data.h"

namespace {

using namespace tavora;

// Fills a user database once with 180 days of records and then times subGetGraphData over the
// whole span. The data object is a static of the benchmark function, so it is built before the
// first timed loop and serves later calls of the function too. Its constructor also sets
// shell::gUserID to the user whose rows it wrote. Two gathered values are reported as counters, as
// a check on the result.
constexpr int kUser = 1;
constexpr int kDays = 180;
constexpr int kRowsPerDay = 15;
constexpr int kFoodsEaten = 120;
const basic::Date kFirstDay = basic::Date::fromYmd(2026, 1, 1);

class GraphData180 {
  public:
    // databases_ is constructed first and opens the connections that fill() needs.
    GraphData180() : databases_("tavora_progress_bench") {
        fill();
        shell::gUserID = kUser;
    }

  private:
    // Writes 2,700 intake rows in one transaction, so SQLite does not commit each insert on its
    // own. The food list must not be empty, as its size is a divisor below.
    void fill() {
        auto& profiles = shell::gProfilesDb;
        std::vector<std::int64_t> foods;
        shell::gFoodDb.forEachRow("SELECT FoodCode FROM HopDes ORDER BY FoodCode", {},
                                  [&](const db::RowView& row) { foods.push_back(row.integer(0)); });
        auto tx = profiles.transaction();
        profiles.execute("INSERT INTO Users (UserID, FirstName, LastName) VALUES (1, 'A', 'B')");
        for (int code : {203, 204, 205, 221})
            profiles.execute(
                "INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl, Percent) VALUES (1, ?, 5, 20)",
                {code});
        for (int d = 0; d < kDays; ++d) {
            const auto day = kFirstDay.addDays(d);
            for (int r = 0; r < kRowsPerDay; ++r)
                profiles.execute(
                    "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings, MealID, "
                    "GlycemicRating) VALUES (1, ?, ?, ?, 1, ?)",
                    {day,
                     foods[static_cast<std::size_t>((d * 37 + r * 101) % kFoodsEaten * 61 %
                                                    foods.size())],
                     0.5 + r % 4, r % 3 == 0 ? "Not Rated" : std::to_string(r % 5 - 2)});
            // Of a day's 15 rows, the five with r divisible by 3 are not rated; the others hold
            // "-2" to "2", each twice. For r = 4 the text is "2", for r = 5 it is "-2".
            profiles.execute(
                "INSERT INTO UserExerLog (UserID, ExerDate, Duration, Calories, TargetCalories) "
                "VALUES (1, ?, '00:45:00', 300, 350)",
                {day});
            profiles.execute(
                "INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (1, ?, 6, 2)",
                {day});
            // True on 26 days, from d = 0 to d = 175. The weight falls by 1 a week, from 180 to
            // 155, and the body fat from 25 to about 19.2, so the series are not flat.
            if (d % 7 == 0) {
                profiles.execute(
                    "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, WeightGoal) "
                    "VALUES (1, ?, 1800, ?, 150)",
                    {day, 180.0 - d / 7.0});
                profiles.execute(
                    "INSERT INTO Measurements (UserID, MeasureDate, Chest, BodyFat, CurrentBMI, "
                    "TargetBMI) VALUES (1, ?, 40, ?, 24.5, 22)",
                    {day, 25.0 - d / 30.0});
            }
        }
        tx.commit();
    }

    bench::BenchDatabases databases_;
};

void BM_GatherGraphData180Days(benchmark::State& state) {
    static GraphData180 data;
    ui::testing::ScriptedHost host;
    // Both objects live outside the loop, so each iteration gathers into the same ones.
    progress::GraphData graph;
    progress::GraphTargets targets;
    for (auto _ : state) {
        benchmark::DoNotOptimize(progress::subGetGraphData(kFirstDay, kDays, graph, targets));
    }
    // Shown beside the time, so that an empty gathering cannot pass for a fast one.
    state.counters["kcal_day_90"] = graph.at(1, 90);
    // The weighings around this day are 168 at d = 84 and 167 at d = 91.
    state.counters["weight_day_90"] = graph.at(50, 90);
}
BENCHMARK(BM_GatherGraphData180Days)->Unit(benchmark::kMillisecond);

}  // namespace

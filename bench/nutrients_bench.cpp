// The food finder and the day totals on the real food database (7,906
// foods): a search of one and of three words over the profile's favourites,
// the user foods and the main foods, and the totals and bars of a day of 15
// intake rows beside one SQL statement summing the same day.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "bench_databases.h"
#include "nutrients/day_totals.h"
#include "nutrients/food_panel.h"
#include "nutrients/food_search.h"
#include "nutrients/nutrient_table_setup.h"
#include "platform/draw/fonts.h"
#include "platform/ui/form.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/schema/database_files.h"
#include "shell/shared_state.h"

namespace {

using namespace tavora;

// Measures food search and nutrient sums against one shared set of data, which realData() builds
// on the first call, outside the timed loops. Building it also sets the user and the record date
// in the shell's globals, so the benchmarks call realData() for that effect and ignore what it
// returns. The benchmarks come in groups to be read side by side: the search with and without the
// screen, one day summed in several ways, and ninety days in one call or in ninety.
constexpr int kUser = 1;
constexpr int kDays = 90;
constexpr int kRowsPerDay = 15;
constexpr int kFoodsEaten = 120;  // the foods one person eats over the 90 days
const basic::Date kFirstDay = basic::Date::fromYmd(2026, 1, 1);

// The real food database and a user database with one profile: 50
// favourites, 10 user foods, and 90 days of 15 intake rows each from 120
// foods.
class RealData {
  public:
    // databases_ is constructed before the body runs, so the connections that fill() uses are open
    // by then. The record date is 1 January plus 45 days, 15 February, which lies within the
    // ninety days and so has its 15 rows.
    RealData() : databases_("tavora_nutrients_bench") {
        fill();
        shell::gUserID = kUser;
        shell::gRecordDate = basic::DateTime{kFirstDay.addDays(kDays / 2), {}};
    }

  private:
    // The foods are read in code order, so the same food database gives the same rows in each run.
    // The list must not be empty, as its size is used as a divisor below.
    void fill() {
        auto& profiles = shell::gProfilesDb;
        std::vector<std::pair<std::int64_t, std::string>> foods;
        shell::gFoodDb.forEachRow(
            "SELECT FoodCode, FoodName FROM HopDes ORDER BY FoodCode", {},
            [&](const db::RowView& row) { foods.emplace_back(row.integer(0), row.text(1)); });
        auto tx = profiles.transaction();
        profiles.execute("INSERT INTO Users (UserID, FirstName, LastName) VALUES (1, 'A', 'B')");
        profiles.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR) "
            "VALUES (1, '2026-01-01', 1800, 150, 120)");
        for (int k = 1; k <= 21; ++k)
            profiles.execute("INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl) VALUES (1, ?, 5)",
                             {shell::gNutrBars[static_cast<std::size_t>(k)].NutrCode});
        for (std::size_t i = 0; i < 50; ++i) {
            // With 7,906 foods the largest index is 49 * 157 = 7693, so nothing wraps round and
            // the favourites are 50 different foods, spread over the list.
            const auto& [code, name] = foods[i * 157 % foods.size()];
            profiles.execute(
                "INSERT INTO Favorites (UserID, FoodName, FoodCode, Deleted) "
                "VALUES (1, ?, ?, '0')",
                {name, code});
        }
        // These names hold the word "cheese", which the searches below look for, so the user foods
        // have something to offer them. Their codes run from 100001 to 100010.
        for (int i = 0; i < 10; ++i)
            profiles.execute(
                "INSERT INTO NewFoodDes (FoodCode, FoodName, Deleted) "
                "VALUES (?, ?, '0')",
                {100001 + i, "My cheese spread " + std::to_string(i)});
        for (int d = 0; d < kDays; ++d)
            for (int r = 0; r < kRowsPerDay; ++r)
                profiles.execute(
                    "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings, MealID) "
                    "VALUES (1, ?, ?, ?, 1)",
                    {kFirstDay.addDays(d),
                     foods[static_cast<std::size_t>((d * 37 + r * 101) % kFoodsEaten * 61 %
                                                    foods.size())]
                         .first,
                     0.5 + r % 4});
        tx.commit();
    }

    // Its constructor assigns shell::gFoodDb and shell::gProfilesDb and its destructor closes
    // them, so two such objects must not be in use in one process at once.
    bench::BenchDatabases databases_;
};

RealData& realData() {
    static RealData data;
    return data;
}

// The comparison screen's food panel, on a form of its own.
class PanelScreen : public ui::Form {
  public:
    PanelScreen() : Form("frmFairCompare") {}
    // The form is the base class and so is complete before the panel is built on it.
    nutrients::FoodPanel panel{*this, nutrients::FinderMember::Comparison};
};

void finderSearch(benchmark::State& state, const std::string& words) {
    realData();
    ui::testing::ScriptedHost host;
    PanelScreen screen;
    for (auto _ : state) {
        // The text is set anew so that each search starts from the same words; setting it is part
        // of the time.
        screen.panel.finder.cboFoodName.setText(words);
        screen.panel.finder.subFindFoods();
        benchmark::DoNotOptimize(screen.panel.finder.cboFoodName.listCount());
    }
    state.counters["listed"] = screen.panel.finder.cboFoodName.listCount();
}
BENCHMARK_CAPTURE(finderSearch, OneWord, std::string("cheese"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(finderSearch, ThreeWords, std::string("cheese cheddar low"))
    ->Unit(benchmark::kMillisecond);

// The queries of the search alone, without filling the list and drawing the pick.
void finderQueries(benchmark::State& state, const std::string& words) {
    realData();
    for (auto _ : state)
        benchmark::DoNotOptimize(nutrients::searchFoods(words, kUser));
}
BENCHMARK_CAPTURE(finderQueries, OneWord, std::string("cheese"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(finderQueries, ThreeWords, std::string("cheese cheddar low"))
    ->Unit(benchmark::kMillisecond);

// Neither call is given a user or a day: realData() has left them in shell::gUserID and
// shell::gRecordDate. The totals are gathered first, then the bars are worked out.
void BM_DayTotalsAndBars(benchmark::State& state) {
    realData();
    ui::testing::ScriptedHost host;
    for (auto _ : state) {
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
        benchmark::DoNotOptimize(shell::gNutrBars[2].Total);
    }
}
BENCHMARK(BM_DayTotalsAndBars)->Unit(benchmark::kMicrosecond);

// The same user and day as in BM_DayTotalsAndBars, but the sum alone, called directly with both as
// arguments.
void BM_DaySum(benchmark::State& state) {
    realData();
    for (auto _ : state)
        benchmark::DoNotOptimize(nutrients::sumDay(kUser, shell::gRecordDate.date));
}
BENCHMARK(BM_DaySum)->Unit(benchmark::kMicrosecond);

// The reference: one statement summing the same day.
void BM_DaySumOneStatement(benchmark::State& state) {
    realData();
    for (auto _ : state) {
        double total = 0;
        // The statement names UserRecorder and HopNut together, which works on the user database's
        // connection because BenchDatabases opens it with openLinkedDatabase.
        shell::gProfilesDb.forEachRow(
            "SELECT HopNut.NutrCode, SUM(UserRecorder.Servings * HopNut.NutrVal) "
            "FROM UserRecorder JOIN HopNut ON HopNut.FoodCode = UserRecorder.FoodCode "
            "WHERE UserRecorder.UserID = ? AND UserRecorder.ConDate = ? "
            "GROUP BY HopNut.NutrCode",
            {kUser, shell::gRecordDate.date},
            [&total](const db::RowView& row) { total += row.real(1); });
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_DaySumOneStatement)->Unit(benchmark::kMicrosecond);

void BM_NinetyDaysInOneRun(benchmark::State& state) {
    realData();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            nutrients::sumDays(kUser, kFirstDay, kFirstDay.addDays(kDays - 1)));
}
BENCHMARK(BM_NinetyDaysInOneRun)->Unit(benchmark::kMillisecond);

void BM_NinetyDaysDayByDay(benchmark::State& state) {
    realData();
    // One iteration is all ninety calls, so its time can be set directly beside that of
    // BM_NinetyDaysInOneRun.
    for (auto _ : state)
        for (int d = 0; d < kDays; ++d)
            benchmark::DoNotOptimize(nutrients::sumDay(kUser, kFirstDay.addDays(d)));
}
BENCHMARK(BM_NinetyDaysDayByDay)->Unit(benchmark::kMillisecond);

}  // namespace

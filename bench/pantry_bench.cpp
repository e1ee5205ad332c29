// The Pantry's main-food lists on the real food database (7,906 foods): the
// "All" tab and a letter tab, each read into the Pantry's data control and
// bound to its grid.

#include <benchmark/benchmark.h>

#include "fooddb/frm_pantry.h"
#include "fooddb/pantry_lists.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/shared_state.h"

namespace {

using namespace tavora;

// The real food database and the Pantry on it.
class RealPantry {
  public:
    RealPantry() {
        shell::gFoodDbPath = TAVORA_FOOD_DB;
        shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
        shell::gPantryList = "MainFood";
        pantry.datFood.setDatabase(&shell::gFoodDb);
    }
    ~RealPantry() {
        pantry.datFood.setDatabase(nullptr);
        shell::gFoodDb.close();
    }
    ui::testing::ScriptedHost host;
    fooddb::frmPantry pantry;
};

void showTab(benchmark::State& state, int tab) {
    RealPantry real;
    for (auto _ : state) {
        fooddb::Module4::subShowPantryTab(real.pantry, tab);
        benchmark::DoNotOptimize(real.pantry.grdFoods.rowCount());
    }
    state.counters["rows"] = real.pantry.grdFoods.rowCount();
}

void BM_PantryAllTab(benchmark::State& state) {
    showTab(state, fooddb::kAllTab);
}
BENCHMARK(BM_PantryAllTab)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly();

void BM_PantryLetterTab(benchmark::State& state) {
    showTab(state, 'C' - 'A');
}
BENCHMARK(BM_PantryLetterTab)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

}  // namespace

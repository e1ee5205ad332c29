// The nutrition reports: the daily log of 90 days of 15 intake rows each
// drawn on the report screen page, the averaging of the same 90 days on the
// real food database, and the travel list of 300 favourite
// foods of the real food database handed to a page sink.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/date.h"
#include "platform/draw/fonts.h"
#include "platform/draw/printer.h"
#include "platform/ui/testing/scripted_host.h"
#include "reports/averaging.h"
#include "reports/bar_list.h"
#include "reports/frm_print_to_screen.h"
#include "reports/report_progress.h"
#include "shell/bas_rec.h"
#include "shell/module1_fonts.h"
#include "shell/schema/database_files.h"
#include "shell/shared_state.h"

namespace {

using namespace tavora;

// The same ID goes into the inserted rows and into gUserID, so the current user is the one who
// owns the data.
constexpr int kUser = 1;
constexpr int kDays = 90;
constexpr int kRowsPerDay = 15;
// A fixed start keeps the data the same from run to run. With kDays at 90 the last day is 31 March
// 2026.
const basic::Date kFirstDay = basic::Date::fromYmd(2026, 1, 1);

class Options : public reports::ReportOptions {
  public:
    basic::Date startDate() const override { return kFirstDay; }
    // The stop date is the last day that has rows, not the day after it, hence the minus one: day
    // offsets run from 0 to 89, as in the IntakeLog loop.
    basic::Date stopDate() const override { return kFirstDay.addDays(kDays - 1); }
    // The progress calls do nothing, so no caption or gauge work gets into the timings.
    void setProgressCaption(std::string_view) override {}
    void setGaugeMax(int) override {}
    void setGaugeValue(int) override {}
};

// A user database with 90 days of 15 intake rows in five meals.
class IntakeLog {
  public:
    IntakeLog()
        : folder_(std::filesystem::temp_directory_path() /
                  ("tavora_reports_bench_" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(folder_);
        // The handle that creation returns is closed at once; the next line opens the finished
        // file again as the shared profile database.
        schema::createDatabaseFile(folder_ / "Profiles.db", schema::DatabaseKind::Profiles).close();
        shell::gProfilesDb = db::Database::open(folder_ / "Profiles.db");
        // One transaction covers the profile row and all 1,350 intake rows, which spares a
        // separate commit for each insert.
        auto transaction = shell::gProfilesDb.transaction();
        shell::gProfilesDb.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR) "
            "VALUES (?, '2025-12-01', 2000, 150, 120)",
            {kUser});
        for (int d = 0; d < kDays; ++d) {
            for (int r = 0; r < kRowsPerDay; ++r) {
                // Integer division puts three rows in each meal: r 0 to 2 give meal 1, r 12 to 14
                // give meal 5. Food codes run from 9000 to 9014 and repeat every day, and the
                // rating alternates between a number and a word. The Calories column of one day
                // adds up to 15 x 180.4 = 2706.
                shell::gProfilesDb.execute(
                    "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Notes, "
                    "FoodCode, \"Serving Size\", Servings, GlycemicRating, FatGrams, CarbGrams, "
                    "ProteinGrams, AlcoholGrams, Calories) VALUES (?, ?, ?, 'Meal', ?, ?, "
                    "'1 cup, chopped or diced', 1.5, ?, 2.5, 30.2, 4.1, 0, 180.4)",
                    {kUser, kFirstDay.addDays(d), r / 3 + 1,
                     "Apples, raw, with skin, Red Delicious, large " + std::to_string(r), 9000 + r,
                     r % 2 == 0 ? "55" : "High"});
            }
        }
        transaction.commit();
        shell::gUserID = kUser;
        shell::gUserName = "Ann Smith";
    }
    // The database is closed before its folder goes. The benchmark library may call a benchmark
    // function several times while it settles the iteration count, and each call builds this log
    // anew under the same process ID, so the folder must not be left behind.
    ~IntakeLog() {
        shell::gProfilesDb.close();
        std::filesystem::remove_all(folder_);
    }

  private:
    std::filesystem::path folder_;
};

void BM_DailyLogOnTheScreenPage(benchmark::State& state) {
    ui::testing::ScriptedHost host;
    IntakeLog log;
    Options options;
    for (auto _ : state) {
        // A new screen for each pass means its construction and destruction are timed too, and no
        // pages carry over from the pass before. The log above is filled outside the timed loop.
        reports::frmPrintToScreen screen;
        screen.subPrintDailyLog(options);
        benchmark::DoNotOptimize(screen.pageCount());
    }
}
BENCHMARK(BM_DailyLogOnTheScreenPage)->Unit(benchmark::kMillisecond);

// The 1,350 rows of IntakeLog averaged into gNutrAvg.
void BM_AverageNinetyDays(benchmark::State& state) {
    ui::testing::ScriptedHost host;
    IntakeLog log;
    shell::gFoodDbPath = TAVORA_FOOD_DB;
    shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
    // The nutrient table is loaded once, before the timed loop. Errors reported here are dropped;
    // the check after the loop looks at the total instead.
    nutrients::loadNutrientTable(shell::gFoodDb, nutrients::WorkingFields::Clear,
                                 [](const basic::Error&) {});
    Options options;
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            reports::Module6::averageRange(options, options.startDate(), options.stopDate()));
    }
    // Shown with the timing; a run that summed nothing measured nothing.
    state.counters["kcal_a_day"] = reports::gNutrAvg[1].Total;
    // gNutrAvg is shared state and holds what the last pass left there. A total of zero or less,
    // or any message collected by the host, marks the run as failed.
    if (reports::gNutrAvg[1].Total <= 0 || !host.messages().empty()) {
        state.SkipWithError("the averaging summed nothing");
    }
    shell::gFoodDb.close();
}
BENCHMARK(BM_AverageNinetyDays)->Unit(benchmark::kMillisecond);

// The printer needs a sink to hand its pages to. This one ignores them, so the timing covers
// producing the pages but not showing or storing them.
class NoPages : public draw::PageSink {
  public:
    void pageFinished(const draw::Canvas&) override {}
    void documentEnded(const std::string&) override {}
    void documentKilled() override {}
};

// 300 favourites of the real food database (the first 300 foods by code),
// printed to a sink that keeps nothing.
void BM_TravelListOf300Favourites(benchmark::State& state) {
    ui::testing::ScriptedHost host;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("tavora_travel_bench_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    schema::createDatabaseFile(folder / "Profiles.db", schema::DatabaseKind::Profiles).close();
    shell::gFoodDbPath = TAVORA_FOOD_DB;
    shell::gFoodDb = db::Database::open(shell::gFoodDbPath, {.readOnly = true});
    // The INSERT below reads HopDes through this connection, so it needs the linked open and not
    // the plain one that IntakeLog uses.
    shell::gProfilesDb = shell::basRec::openLinkedDatabase(folder / "Profiles.db");
    // The font path is relative to the database's folder: for /a/data/x.db it resolves to
    // /a/fonts. The file is added before the shared fonts are created, so it is already there for
    // them.
    draw::Fonts::shared().addFontFile(std::filesystem::path(TAVORA_FOOD_DB).parent_path() /
                                      "../fonts/ZLTQLN.TTF");
    shell::Module1::subCreateSharedFonts();
    shell::gUserID = kUser;
    shell::gBarMode = 2;
    // Sorting by code before the limit picks the same foods on each run; a table with fewer than
    // 300 foods would give a shorter list.
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode, Serving_sz, Weight_gm) "
        "SELECT ?, FoodName, FoodCode, Serving_sz, Weight_gm FROM HopDes ORDER BY FoodCode "
        "LIMIT 300",
        {kUser});
    NoPages sink;
    // The sink is declared first and so outlives the printer that refers to it.
    draw::Printer printer(sink);
    for (auto _ : state) {
        // The query runs inside the loop, so its cost is part of the figure, and each pass prints
        // from a freshly opened recordset.
        auto foods = shell::gProfilesDb.openRecordset(
            "SELECT * FROM Favorites WHERE UserID = ? ORDER BY FoodName",
            db::RecordsetType::Dynaset, {kUser});
        reports::basPrintBars::Print_Initialize(printer, 0, 0, 360, 360, foods);
    }
    // Each recordset ended with its pass, so nothing still reads from the databases when they are
    // closed and the folder is removed.
    shell::gProfilesDb.close();
    shell::gFoodDb.close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_TravelListOf300Favourites)->Unit(benchmark::kMillisecond);

}  // namespace

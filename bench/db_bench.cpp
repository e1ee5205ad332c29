// Costs of the database layer on a food database of the real one's size:
// 8,000 main foods with 80 nutrient rows each; and start-up's check of a
// person's own file of 50 MB.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/db/database.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/misfiled_pages.h"

namespace {

using tavora::db::Database;
using tavora::db::RecordsetType;

// Each benchmark takes its file from a function-local static, foodDatabase() or ownFile(), which
// builds the file on first use and removes it at exit. That first call comes before the timed
// loop, so the building is not in the times, and a filtered run builds just the files it needs.
// Lookups by food go through foodCodeFor, which spreads them over the codes. The insert benchmark
// writes to the same food file that the others read, but to UserRecorder, which they do not query.
constexpr int foodCount = 8000;
constexpr int nutrientCount = 80;
constexpr int firstFoodCode = 1001;

// A file of this run's in the temporary folder, none there yet.
std::filesystem::path benchFile(const std::string& name) {
    // The process id keeps two runs at the same time apart. The remove clears a file left under
    // the same name, as the CREATE TABLE statements would fail on tables already there.
    auto path = std::filesystem::temp_directory_path() / (name + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    return path;
}

class FoodDatabase {
  public:
    FoodDatabase() : path_(benchFile("tavora_db_bench_")) {
        auto db = Database::create(path_);
        db.execute(R"(
            CREATE TABLE HopDes (FoodCode INTEGER PRIMARY KEY, FoodName TEXT COLLATE NOCASE,
                                 Serving_sz TEXT, Weight_gm REAL, Calories REAL, Deleted TEXT);
            CREATE INDEX HopDes_FoodName ON HopDes(FoodName);
            CREATE TABLE HopNut (FoodCode INTEGER NOT NULL, NutrCode INTEGER NOT NULL, NutrVal REAL);
            CREATE INDEX HopNut_FoodCode ON HopNut(FoodCode);
            CREATE TABLE NutDes (NutrCode INTEGER, NutrName TEXT, NutrOrder INTEGER);
            CREATE TABLE UserRecorder (UserID INTEGER, ConDate DATE, FoodCode INTEGER,
                                       Servings REAL, Notes TEXT);
        )");
        // One transaction holds all 648,080 inserts (80 + 8,000 + 640,000). Without it SQLite
        // would commit each insert on its own, and the building would take far longer.
        auto tx = db.transaction();
        for (int n = 0; n < nutrientCount; ++n)
            db.execute("INSERT INTO NutDes VALUES (?, ?, ?)",
                       {200 + n, "Nutrient " + std::to_string(n), n});
        for (int f = 0; f < foodCount; ++f) {
            const int code = firstFoodCode + f;
            // 100003 is prime and does not divide 7919, so the codes 1001 to 9000 get distinct
            // names in scattered order: 1001 gives 7926919 % 100003 = 26682.
            // BM_TableSeekNameIgnoringCase rebuilds names with the same formula, so change both
            // together.
            db.execute("INSERT INTO HopDes VALUES (?, ?, '1 cup', 100, ?, '0')",
                       {code, "Food number " + std::to_string(code * 7919 % 100003), f % 900});
            for (int n = 0; n < nutrientCount; ++n)
                db.execute("INSERT INTO HopNut VALUES (?, ?, ?)", {code, 200 + n, n * 0.5 + f});
        }
        tx.commit();
    }
    ~FoodDatabase() { std::filesystem::remove(path_); }
    // The connection is not read-only, although the method is const: BM_InsertInTransaction writes
    // through it.
    Database open() const { return Database::open(path_); }

  private:
    std::filesystem::path path_;
};

const FoodDatabase& foodDatabase() {
    static const FoodDatabase instance;
    return instance;
}

// 37 shares no factor with 8,000, so 8,000 calls in a row reach each food once, in jumps rather
// than in code order: 0 gives 1001, 1 gives 1038, and 217 wraps round (8029 % 8000 = 29) to 1030.
int foodCodeFor(std::int64_t i) {
    return firstFoodCode + static_cast<int>(i * 37 % foodCount);
}

// Times opening the recordset together with reading one column of each row, for the type given.
// Each iteration asks for another food, so one food's rows are not read again and again.
void openOneFoodsNutrientRows(benchmark::State& state, RecordsetType type) {
    auto db = foodDatabase().open();
    std::int64_t i = 0;
    for (auto _ : state) {
        auto rs =
            db.openRecordset("SELECT * FROM HopNut WHERE FoodCode = ?", type, {foodCodeFor(i++)});
        double total = 0;
        for (; !rs.eof(); rs.moveNext())
            total += rs["NutrVal"].toDouble();
        benchmark::DoNotOptimize(total);
        // Each food was given exactly 80 rows, so any other count means that the query or the walk
        // went wrong, and the result is reported as an error.
        if (rs.recordCount() != nutrientCount)
            state.SkipWithError("wrong row count");
    }
}

void BM_OpenNutrientRowsSnapshot(benchmark::State& state) {
    openOneFoodsNutrientRows(state, RecordsetType::Snapshot);
}
BENCHMARK(BM_OpenNutrientRowsSnapshot)->Unit(benchmark::kMicrosecond);

void BM_OpenNutrientRowsDynaset(benchmark::State& state) {
    openOneFoodsNutrientRows(state, RecordsetType::Dynaset);
}
BENCHMARK(BM_OpenNutrientRowsDynaset)->Unit(benchmark::kMicrosecond);

void BM_OpenTableOnIndex(benchmark::State& state) {
    auto db = foodDatabase().open();
    for (auto _ : state) {
        // Opening is what is timed here, so it stands inside the loop; the seek benchmarks open
        // their table once, before it.
        auto rs = db.openTable("HopDes", "PrimaryKey");
        benchmark::DoNotOptimize(rs.recordCount());
    }
}
BENCHMARK(BM_OpenTableOnIndex)->Unit(benchmark::kMillisecond);

void BM_TableSeekPrimaryKey(benchmark::State& state) {
    auto db = foodDatabase().open();
    auto rs = db.openTable("HopDes", "PrimaryKey");
    std::int64_t i = 0;
    for (auto _ : state) {
        if (!rs.seek("=", {foodCodeFor(i++)}))
            state.SkipWithError("seek missed");
        benchmark::DoNotOptimize(rs["Calories"].toDouble());
    }
}
BENCHMARK(BM_TableSeekPrimaryKey)->Unit(benchmark::kMicrosecond);

void BM_TableSeekNameIgnoringCase(benchmark::State& state) {
    auto db = foodDatabase().open();
    auto rs = db.openTable("HopDes", "FoodName");
    std::int64_t i = 0;
    for (auto _ : state) {
        // The stored names begin with "Food number". The upper-case key still matches because
        // FoodName is declared COLLATE NOCASE and its index takes over that collation. Building
        // the key is part of the time measured.
        const std::string name = "FOOD NUMBER " + std::to_string(foodCodeFor(i++) * 7919 % 100003);
        if (!rs.seek("=", {name}))
            state.SkipWithError("seek missed");
    }
}
BENCHMARK(BM_TableSeekNameIgnoringCase)->Unit(benchmark::kMicrosecond);

void BM_InsertInTransaction(benchmark::State& state) {
    auto db = foodDatabase().open();
    std::int64_t i = 0;
    for (auto _ : state) {
        // Each iteration has a transaction of its own, so the cost of a commit is in each
        // measurement. The rows stay in the file, and the table grows as the benchmark runs.
        auto tx = db.transaction();
        db.execute("INSERT INTO UserRecorder VALUES (?, ?, ?, ?, ?)",
                   {1, "2026-12-14", foodCodeFor(i++), 1.5, "Food"});
        tx.commit();
    }
}
BENCHMARK(BM_InsertInTransaction)->Unit(benchmark::kMicrosecond);

void BM_DayTotalsQueryPerIntakeRow(benchmark::State& state) {
    auto db = foodDatabase().open();
    std::int64_t i = 0;
    for (auto _ : state) {
        // Code 208 is one of the codes 200 to 279 that the fixture gives each food. The index
        // covers FoodCode alone, so NutrCode is compared on the food's rows themselves. For food
        // 1038 (f = 37, n = 8) the value is 8 * 0.5 + 37 = 41.
        const auto value =
            db.scalar("SELECT NutrVal FROM HopNut WHERE FoodCode = ? AND NutrCode = ?",
                      {foodCodeFor(i++), 208});
        benchmark::DoNotOptimize(value);
    }
}
BENCHMARK(BM_DayTotalsQueryPerIntakeRow)->Unit(benchmark::kMicrosecond);

// A person's own file of about 50 MB: intake rows with an index, a ninth of
// them deleted with `secure_delete` off, a block of them deleted, and a
// table of a fifth of them dropped, whose pages are free with the rows still
// on them.
class OwnFile {
  public:
    // Row i gets rowid i + 1, which the deletes below count on. The users are 1 to 3 and the days
    // the 10th to the 29th, so many rows share each key of the index.
    OwnFile() : path_(benchFile("tavora_own_bench_")) {
        auto db = Database::create(path_);
        db.execute(R"(
            PRAGMA secure_delete = OFF;
            CREATE TABLE UserRecorder (UserID INTEGER, ConDate DATE, FoodCode INTEGER,
                                       Servings REAL, Notes TEXT);
            CREATE INDEX UserRecorder_User_Day ON UserRecorder(UserID, ConDate);
        )");
        auto tx = db.transaction();
        for (int i = 0; i < 300000; ++i)
            db.execute("INSERT INTO UserRecorder VALUES (?, ?, ?, ?, ?)",
                       {1 + i % 3, "2026-12-" + std::to_string(10 + i % 20), foodCodeFor(i), 1.5,
                        "Notes of intake row " + std::to_string(i) + std::string(80, 'n')});
        db.execute("DELETE FROM UserRecorder WHERE rowid % 9 = 4");
        // The copy is made before the block of rows is deleted, so it cannot settle on the pages
        // the block sets free, and the file has to hold both. Dropping it last leaves its pages
        // free.
        db.execute("CREATE TABLE GoneRecorder AS SELECT * FROM UserRecorder WHERE rowid <= 60000");
        db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN 100000 AND 120000");
        db.execute("DROP TABLE GoneRecorder");
        tx.commit();
    }
    ~OwnFile() { std::filesystem::remove(path_); }
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

const OwnFile& ownFile() {
    static const OwnFile instance;
    return instance;
}

// SQLite's check of the whole file, each index entry against its row.
void BM_StartUpIntegrityCheck(benchmark::State& state) {
    // The connection is opened once, outside the loop, so the time is that of the check alone. The
    // counter gives the size in millions of bytes.
    auto db = Database::open(ownFile().path());
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(ownFile().path())) / 1e6;
    for (auto _ : state)
        benchmark::DoNotOptimize(tavora::db::integrityProblems(db));
}
BENCHMARK(BM_StartUpIntegrityCheck)->Unit(benchmark::kMillisecond);

// The look for a table's tree holding another table's records, beside it.
void BM_StartUpMisfiledPages(benchmark::State& state) {
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(ownFile().path())) / 1e6;
    // This check takes the path and not an open connection, so whatever it does to get at the file
    // is part of its time.
    for (auto _ : state)
        benchmark::DoNotOptimize(tavora::db::misfiledTablePage(ownFile().path()));
}
BENCHMARK(BM_StartUpMisfiledPages)->Unit(benchmark::kMillisecond);

}  // namespace

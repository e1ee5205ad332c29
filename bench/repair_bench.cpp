// The repair of a damaged user database beside a plain copy of every row of
// the same file with its indexes made again, at three sizes of intake log:
// 3,000 rows (a usual user), 30,000 and 300,000 (years of a busy one).  A
// day's water and coffee row comes with every three intake rows, and every
// other table holds 40 rows.  The intake table's root is overwritten, so the
// repair reads every page itself and places every row; it should cost a
// small multiple of the copy at every size.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/repair/repair.h"
#include "shell/schema/schema.h"

namespace {

namespace fs = std::filesystem;
using tavora::basic::Variant;
using tavora::db::Database;
using tavora::schema::DatabaseKind;

constexpr DatabaseKind kind = DatabaseKind::Profiles;

// A small, fixed sequence of numbers, so every build of a file is the same.
class Numbers {
  public:
    std::uint32_t next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>(state_ >> 33);
    }
    int below(int bound) { return static_cast<int>(next() % static_cast<std::uint32_t>(bound)); }
    // Rounded to hundredths, as the screens store amounts.
    double between(double low, double high) {
        return static_cast<double>(
                   static_cast<long long>((low + (high - low) * (next() / 2147483648.0)) * 100.0)) /
               100.0;
    }

  private:
    std::uint64_t state_ = 0x7461766f7261ULL;
};

// 'YYYY-MM-DD' of the day `offset` days after 1 January 2005.
std::string dayText(int offset) {
    using namespace std::chrono;
    const year_month_day day{sys_days{year{2005} / January / 1} + days{offset}};
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(day.year()),
                  static_cast<unsigned>(day.month()), static_cast<unsigned>(day.day()));
    return text;
}

std::string timeText(int seconds) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", seconds / 3600 % 24, seconds / 60 % 60,
                  seconds % 60);
    return text;
}

// Three profiles log about nine foods a day each, over six meals.
void fillIntake(Database& db, int rows, Numbers& numbers) {
    static const char* const meals[] = {"Breakfast",       "Morning Snack", "Lunch",
                                        "Afternoon Snack", "Dinner",        "Evening Snack"};
    static const int mealStart[] = {7 * 3600,  10 * 3600,        12 * 3600 + 1800,
                                    15 * 3600, 18 * 3600 + 1800, 21 * 3600};
    static const char* const servings[] = {"1 cup", "1 tbsp",   "1 oz",      "1 slice",
                                           "100 g", "1 medium", "1 serving", "1/2 cup"};
    static const char* const ratings[] = {"Low", "Medium", "High", ""};
    static const char* const notes[] = {"at the office", "eaten out", "half left",
                                        "with the family", "homemade"};
    const std::string insert =
        "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, MealID, MealDesc, "
        "Calories, Grams, FoodCode, Servings, \"Serving Size\", Notes, GlycemicRating, "
        "ProteinGrams, FatGrams, CarbGrams, AlcoholGrams) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";
    for (int row = 0; row < rows; ++row) {
        const int user = 1 + row % 3;
        const int day = row / 27;
        const int meal = (row / 3) % 9 * 6 / 9;
        const int recorded = mealStart[meal] + numbers.below(5400);
        const int food =
            numbers.below(20) == 0 ? 100001 + numbers.below(300) : 1001 + numbers.below(8500);
        const double portion = 0.25 * (1 + numbers.below(12));
        const double grams = portion * numbers.between(15.0, 250.0);
        const double calories = grams * numbers.between(0.2, 5.5);
        const double protein = calories * numbers.between(0.0, 0.08);
        const double fat = calories * numbers.between(0.0, 0.06);
        const double carbs = calories * numbers.between(0.0, 0.2);
        const double alcohol = numbers.below(40) == 0 ? numbers.between(5.0, 30.0) : 0.0;
        db.execute(insert, {user, dayText(day + numbers.below(10) / 9),
                            timeText(recorded + numbers.below(600)), dayText(day), meal + 1,
                            meals[meal], calories, grams, food, portion, servings[numbers.below(8)],
                            numbers.below(7) == 0 ? notes[numbers.below(5)] : "",
                            ratings[numbers.below(4)], protein, fat, carbs, alcohol});
    }
}

// Every column but an INTEGER PRIMARY KEY (the rowid) takes a value of its
// declared type that differs from row to row.
void fillTable(Database& db, const std::string& table, int rows, Numbers& numbers) {
    std::vector<std::string> names;
    std::vector<std::string> types;
    db.forEachRow(
        "SELECT name, upper(type) FROM pragma_table_info(?1) WHERE NOT (pk = 1 AND "
        "upper(type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(?1) "
        "WHERE pk > 0) = 1) ORDER BY cid",
        {table}, [&](const tavora::db::RowView& row) {
            names.push_back(row.text(0));
            types.push_back(row.text(1));
        });
    std::string columns;
    std::string marks;
    for (const auto& name : names) {
        columns += (columns.empty() ? "\"" : ", \"") + name + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    const std::string insert =
        "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")";
    for (int row = 0; row < rows; ++row) {
        std::vector<Variant> values;
        values.reserve(names.size());
        for (std::size_t c = 0; c < names.size(); ++c) {
            const auto& type = types[c];
            if (type == "DATE")
                values.emplace_back(dayText(row * 7 + static_cast<int>(c)));
            else if (type == "TIME")
                values.emplace_back(timeText(row * 631 + numbers.below(3600)));
            else if (type == "REAL")
                values.emplace_back(numbers.between(0.0, 400.0));
            else if (type == "INTEGER")
                values.emplace_back(row * 40 + static_cast<int>(c));
            else
                values.emplace_back(names[c] + " " + std::to_string(row) + " " +
                                    std::to_string(numbers.below(100000)));
        }
        db.execute(insert, tavora::db::Params(std::move(values)));
    }
}

// One size's undamaged file and its copy with the intake table's interior
// root overwritten.
class UserFiles {
  public:
    UserFiles(const fs::path& folder, int intakeRows) : folder_(folder) {
        fs::create_directories(folder_);
        {
            auto db = Database::create(intact());
            tavora::schema::createOrUpgrade(db, kind);
            Numbers numbers;
            auto tx = db.transaction();
            for (const auto& table : db.tableNames()) {
                if (table == "UserRecorder")
                    fillIntake(db, intakeRows, numbers);
                else
                    fillTable(db, table, table == "WaterCoffee" ? intakeRows / 3 : 40, numbers);
            }
            tx.commit();
        }
        auto db = Database::open(intact(), {.readOnly = true});
        const auto root =
            db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'UserRecorder'").toInteger();
        const auto pageSize = db.scalar("PRAGMA page_size").toInteger();
        db.close();
        fs::copy_file(intact(), damaged());
        std::fstream file(damaged(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((root - 1) * pageSize);
        const std::string junk(static_cast<std::size_t>(pageSize), 'Q');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }

    fs::path intact() const { return folder_ / "intact.db"; }
    fs::path damaged() const { return folder_ / "damaged.db"; }
    fs::path work() const { return folder_ / "work"; }

    void freshWork() const {
        fs::remove_all(work());
        fs::create_directories(work());
    }

  private:
    fs::path folder_;
};

// Each size is built once, on first use, and removed when the run ends.
class AllUserFiles {
  public:
    AllUserFiles()
        : folder_(fs::temp_directory_path() /
                  ("tavora_repair_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
    }
    ~AllUserFiles() {
        files_.clear();
        fs::remove_all(folder_);
    }

    const UserFiles& of(int intakeRows) {
        auto& files = files_[intakeRows];
        if (!files)
            files = std::make_unique<UserFiles>(folder_ / std::to_string(intakeRows), intakeRows);
        return *files;
    }

  private:
    fs::path folder_;
    std::map<int, std::unique_ptr<UserFiles>> files_;
};

const UserFiles& userFiles(int intakeRows) {
    static AllUserFiles files;
    return files.of(intakeRows);
}

void BM_RepairOfDamagedUserFile(benchmark::State& state) {
    const auto& files = userFiles(static_cast<int>(state.range(0)));
    const tavora::db::ProgramSchema programSchema{
        tavora::schema::currentVersion(kind),
        [](Database& db, int version) { tavora::schema::createAtVersion(db, kind, version); },
        [](std::int64_t version) { tavora::schema::refuseNewerRelease(kind, version); }};
    tavora::db::RepairResult result;
    for (auto _ : state) {
        state.PauseTiming();
        files.freshWork();
        fs::copy_file(files.damaged(), files.work() / "Profiles.db");
        state.ResumeTiming();
        result = tavora::db::repairAndCompact(files.work() / "Profiles.db",
                                              tavora::db::RepairScope::SalvageRows, programSchema);
        benchmark::DoNotOptimize(result);
    }
    state.counters["unplaced"] = static_cast<double>(result.unplacedRows);
    state.counters["tablesLosing"] = static_cast<double>(result.lost.size());
}
BENCHMARK(BM_RepairOfDamagedUserFile)
    ->Arg(3000)
    ->Arg(30000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

// Every row of every table into a new file made from the schema, as a
// salvage writes them, read through SQLite from the undamaged file, and
// the indexes made again from their SQL, all in one transaction.
void BM_PlainCopyOfEveryRowWithIndexes(benchmark::State& state) {
    const auto& files = userFiles(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        files.freshWork();
        state.ResumeTiming();
        auto copy = Database::create(files.work() / "copy.db");
        copy.execute("ATTACH DATABASE ? AS source", {files.intact().string()});
        std::vector<std::string> tables;
        std::vector<std::string> tableSql;
        std::vector<std::string> indexSql;
        copy.forEachRow(
            "SELECT type, name, sql FROM source.sqlite_master WHERE type IN ('table', 'index') "
            "AND sql IS NOT NULL AND name NOT LIKE 'sqlite%'",
            {}, [&](const tavora::db::RowView& row) {
                if (row.text(0) == "table") {
                    tables.push_back(row.text(1));
                    tableSql.push_back(row.text(2));
                } else {
                    indexSql.push_back(row.text(2));
                }
            });
        auto tx = copy.transaction();
        for (const auto& sql : tableSql)
            copy.execute(sql);
        for (const auto& table : tables)
            copy.execute("INSERT INTO main.\"" + table + "\" SELECT * FROM source.\"" + table +
                         "\"");
        for (const auto& sql : indexSql)
            copy.execute(sql);
        tx.commit();
    }
}
BENCHMARK(BM_PlainCopyOfEveryRowWithIndexes)
    ->Arg(3000)
    ->Arg(30000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// The repair of a damaged user database of the usual size (3,000 intake
// rows, 1,000 water and coffee rows, every other table filled) beside a
// plain copy of every row of the same file: the repair should cost a small
// multiple of the copy.  The intake table's root is overwritten, so the
// repair reads every page itself and places every row.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/db/database.h"
#include "platform/db/repair/repair.h"
#include "shell/schema/schema.h"

namespace {

namespace fs = std::filesystem;
using tavora::db::Database;

class UserFiles {
  public:
    UserFiles()
        : folder_(fs::temp_directory_path() /
                  ("tavora_repair_bench_" + std::to_string(::getpid()))) {
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        {
            auto db = Database::create(intact());
            tavora::schema::createOrUpgrade(db, tavora::schema::DatabaseKind::Profiles);
            std::vector<std::string> tables;
            db.forEachRow(
                "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                "name NOT LIKE 'sqlite%'",
                {}, [&](const tavora::db::RowView& row) { tables.push_back(row.text(0)); });
            auto tx = db.transaction();
            for (const auto& table : tables) {
                const int rows = table == "UserRecorder"  ? 3000
                                 : table == "WaterCoffee" ? 1000
                                                          : 40;
                std::string columns;
                std::size_t count = 0;
                // Every column but an INTEGER PRIMARY KEY, which is the rowid.
                db.forEachRow(
                    "SELECT name FROM pragma_table_info(?1) WHERE NOT (pk = 1 AND "
                    "upper(type) = 'INTEGER' AND (SELECT count(*) FROM "
                    "pragma_table_info(?1) WHERE pk > 0) = 1)",
                    {table}, [&](const tavora::db::RowView& row) {
                        columns += (columns.empty() ? "\"" : ", \"") + row.text(0) + "\"";
                        ++count;
                    });
                std::string marks;
                for (std::size_t c = 0; c < count; ++c)
                    marks += c ? ", ?" : "?";
                const std::string insert =
                    "INSERT INTO \"" + table + "\" (" + columns + ") VALUES (" + marks + ")";
                for (int row = 0; row < rows; ++row) {
                    std::vector<tavora::basic::Variant> values;
                    for (std::size_t c = 0; c < count; ++c)
                        values.emplace_back(row * 40 + static_cast<int>(c));
                    db.execute(insert, tavora::db::Params(std::move(values)));
                }
            }
            tx.commit();
        }
        const auto root =
            Database::open(intact(), {.readOnly = true})
                .scalar("SELECT rootpage FROM sqlite_master WHERE name = 'UserRecorder'")
                .toInteger();
        fs::copy_file(intact(), damaged());
        std::fstream file(damaged(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp((root - 1) * 4096);
        const std::string junk(4096, 'Q');
        file.write(junk.data(), static_cast<std::streamsize>(junk.size()));
    }
    ~UserFiles() { fs::remove_all(folder_); }

    fs::path intact() const { return folder_ / "intact.db"; }
    fs::path damaged() const { return folder_ / "damaged.db"; }
    fs::path work() const { return folder_ / "work"; }

  private:
    fs::path folder_;
};

const UserFiles& userFiles() {
    static const UserFiles files;
    return files;
}

void freshWork(const UserFiles& files) {
    fs::remove_all(files.work());
    fs::create_directories(files.work());
}

void BM_RepairOfDamagedUserFile(benchmark::State& state) {
    const auto& files = userFiles();
    for (auto _ : state) {
        state.PauseTiming();
        freshWork(files);
        fs::copy_file(files.damaged(), files.work() / "Profiles.db");
        state.ResumeTiming();
        benchmark::DoNotOptimize(tavora::db::repairAndCompact(files.work() / "Profiles.db"));
    }
}
BENCHMARK(BM_RepairOfDamagedUserFile)->Unit(benchmark::kMillisecond);

// Every row of every table into a new file made from the schema, as a
// salvage writes them, read through SQLite from the undamaged file.
void BM_PlainCopyOfEveryRow(benchmark::State& state) {
    const auto& files = userFiles();
    for (auto _ : state) {
        state.PauseTiming();
        freshWork(files);
        state.ResumeTiming();
        auto copy = Database::create(files.work() / "copy.db");
        copy.execute("ATTACH DATABASE ? AS source", {files.intact().string()});
        std::vector<std::string> tables;
        copy.forEachRow(
            "SELECT name, sql FROM source.sqlite_master WHERE type = 'table' AND "
            "name NOT LIKE 'sqlite%'",
            {}, [&](const tavora::db::RowView& row) {
                copy.execute(row.text(1));
                tables.push_back(row.text(0));
            });
        auto tx = copy.transaction();
        for (const auto& table : tables)
            copy.execute("INSERT INTO main.\"" + table + "\" SELECT * FROM source.\"" + table +
                         "\"");
        tx.commit();
    }
}
BENCHMARK(BM_PlainCopyOfEveryRow)->Unit(benchmark::kMillisecond);

}  // namespace

// The repair of a damaged user database of 300,000 intake rows (years of a
// busy user) beside two copies of every row of the same file into a new one
// with its indexes made again, written with the salvage's own synchronous
// and journal settings, all in the same temporary folder: SQLite's record
// transfer (INSERT INTO ... SELECT * FROM ...), which moves each record as it
// is, and a copy that reads and writes each row's values again (SELECT rowid,
// * ... WHERE 1 ORDER BY rowid), as a repair must.  A day's water and coffee
// row comes with every three intake rows, every other table holds 40 rows,
// and a block of intake rows deleted leaves free pages.  Each shape of
// damage is timed as seven runs of a repair and the two copies, in turn.
// The check every result must pass before it replaces the person's file
// (resultCheck, the next start's own) is timed apart: the table gives the
// medians of the repair without it, of the check, and of the two together,
// and the ratios of the repair without the check and of the whole repair to
// the copy of values.  The repair without the check should be at most 2.5
// times the copy of values for every shape but the payload of many
// pointers, whose cost is fixed (0.6 s for 1,500 pointers to 8 MB).  The
// CPU time of each (user and system, of this process) is given beside the
// elapsed time, as a busy machine's elapsed times vary.  One shape is a
// file of a person's own objects (an fts5 table of 50,000 documents, a
// WITHOUT ROWID table of 100,000 rows with an index) with a leaf of the
// latter random, whose copies copy a virtual table's shadow tables and
// write its entry last, as the repair does.
//
//   repair_bench [intake rows] [shape]
//
// 300000 intake rows when not given; with a shape, only the shapes whose
// name holds those words are timed.

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/repair/repair.h"
#include "platform/db/repair/result_check.h"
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

// A user file of `intakeRows` intake rows with pages of `pageSize` bytes,
// and a block of intake rows deleted so that their pages are free.
void makeUserFile(const fs::path& path, int intakeRows, int pageSize) {
    auto db = Database::create(path);
    db.execute("PRAGMA page_size = " + std::to_string(pageSize));
    db.execute("VACUUM");
    tavora::schema::createOrUpgrade(db, kind);
    Numbers numbers;
    auto tx = db.transaction();
    for (const auto& table : db.tableNames()) {
        if (table == "UserRecorder")
            fillIntake(db, intakeRows, numbers);
        else
            fillTable(db, table, table == "WaterCoffee" ? intakeRows / 3 : 40, numbers);
    }
    db.execute("DELETE FROM UserRecorder WHERE rowid BETWEEN ? AND ?",
               {intakeRows / 3, intakeRows / 3 + std::max(intakeRows / 100, 200)});
    tx.commit();
}

std::string fileBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

std::string bigEndian(std::int64_t value, std::size_t width) {
    std::string bytes(width, '\0');
    for (std::size_t i = width; i-- > 0; value >>= 8)
        bytes[i] = static_cast<char>(value & 0xff);
    return bytes;
}

// What the undamaged file's pages are: its size of page, its pages, and
// the trees' pages by name, read through SQLite.
struct Pages {
    std::int64_t size = 0;
    std::int64_t count = 0;
    std::int64_t firstTrunk = 0;
    std::int64_t intakeRoot = 0;
    std::int64_t indexRoot = 0;
    std::vector<std::int64_t> intakeLeaves;

    explicit Pages(const fs::path& path) {
        auto db = Database::open(path, {.readOnly = true});
        size = db.scalar("PRAGMA page_size").toInteger();
        count = db.scalar("PRAGMA page_count").toInteger();
        auto rootOf = [&](const char* name) {
            return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {name})
                .toInteger();
        };
        intakeRoot = rootOf("UserRecorder");
        indexRoot = rootOf("UserRecorder_Food");
        db.forEachRow(
            "SELECT pageno FROM dbstat WHERE name = 'UserRecorder' AND pagetype = 'leaf' "
            "ORDER BY path",
            {}, [&](const tavora::db::RowView& row) { intakeLeaves.push_back(row.integer(0)); });
        const std::string bytes = fileBytes(path);
        for (int i = 32; i < 36; ++i)
            firstTrunk = firstTrunk * 256 + static_cast<unsigned char>(bytes[i]);
    }

    void write(std::string& bytes, std::int64_t page, const std::string& content) const {
        bytes.replace(static_cast<std::size_t>((page - 1) * size), content.size(), content);
    }
    std::string filled(char byte) const {
        return std::string(static_cast<std::size_t>(size), byte);
    }
    std::string random(std::mt19937& numbers) const {
        std::string content(static_cast<std::size_t>(size), '\0');
        for (auto& byte : content)
            byte = static_cast<char>(numbers());
        return content;
    }
};

// The intake table's root rewritten as an interior page of `cells` cells
// that all lead to one leaf.
std::string rootOfManyPointers(const Pages& pages, int cells) {
    const std::int64_t leaf = pages.intakeLeaves.front();
    std::string page = pages.filled('\0');
    page[0] = 5;
    page.replace(3, 2, bigEndian(cells, 2));
    page.replace(8, 4, bigEndian(leaf, 4));
    std::size_t end = page.size();
    for (int i = 0; i < cells; ++i) {
        std::string key(1, static_cast<char>((i + 1) & 0x7f));
        for (int rest = (i + 1) >> 7; rest > 0; rest >>= 7)
            key.insert(key.begin(), static_cast<char>(0x80 | (rest & 0x7f)));
        const std::string cell = bigEndian(leaf, 4) + key;
        end -= cell.size();
        page.replace(end, cell.size(), cell);
        page.replace(12 + 2 * static_cast<std::size_t>(i), 2,
                     bigEndian(static_cast<std::int64_t>(end), 2));
    }
    page.replace(5, 2, bigEndian(static_cast<std::int64_t>(end), 2));
    return page;
}

// A file of one table whose one leaf's 1,500 cell pointers all name the one
// cell, whose payload spans 1 MB of overflow pages.
void makeManyPointersToOnePayload(const fs::path& intact, const fs::path& damaged) {
    {
        auto db = Database::create(intact);
        db.execute("CREATE TABLE Notes (Text BLOB)");
        db.execute("INSERT INTO Notes (Text) VALUES (zeroblob(1048576))");
    }
    std::string bytes = fileBytes(intact);
    auto db = Database::open(intact, {.readOnly = true});
    const auto leaf =
        db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Notes'").toInteger();
    const auto pageSize = db.scalar("PRAGMA page_size").toInteger();
    db.close();
    const auto at = static_cast<std::size_t>((leaf - 1) * pageSize);
    const auto cell = bytes.substr(at + 8, 2);
    constexpr int kPointers = 1500;
    bytes.replace(at + 3, 2, bigEndian(kPointers, 2));
    for (int i = 0; i < kPointers; ++i)
        bytes.replace(at + 8 + 2 * static_cast<std::size_t>(i), 2, cell);
    writeFile(damaged, bytes);
}

// A user file of a few intake rows holding a person's own objects: an fts5
// table of 50,000 documents and a WITHOUT ROWID table of 100,000 rows with
// an index.
void makePersonsObjectsFile(const fs::path& path) {
    makeUserFile(path, 3000, 4096);
    auto db = Database::open(path);
    auto tx = db.transaction();
    db.execute("CREATE VIRTUAL TABLE Notes USING fts5(title, body)");
    Numbers numbers;
    for (int n = 1; n <= 50000; ++n) {
        std::string body;
        for (int word = 0; word < 40; ++word)
            body.append("w").append(std::to_string(numbers.below(5000))).append(" ");
        db.execute("INSERT INTO Notes (rowid, title, body) VALUES (?, ?, ?)",
                   {std::int64_t{n}, std::string("note ").append(std::to_string(n)), body});
    }
    db.execute("CREATE TABLE W (k TEXT, j INTEGER, v TEXT, PRIMARY KEY (k, j)) WITHOUT ROWID");
    for (int n = 1; n <= 100000; ++n)
        db.execute("INSERT INTO W (k, j, v) VALUES (?, ?, ?)",
                   {std::string("k").append(std::to_string(n % 997)), std::int64_t{n},
                    std::string("value ").append(std::to_string(numbers.below(1000000)))});
    db.execute("CREATE INDEX W_v ON W (v)");
    tx.commit();
}

// The leaves of the tree `name` of the file at `path`, in key order.
std::vector<std::int64_t> leavesOf(const fs::path& path, const std::string& name) {
    auto db = Database::open(path, {.readOnly = true});
    std::vector<std::int64_t> leaves;
    db.forEachRow("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY path",
                  {name},
                  [&](const tavora::db::RowView& row) { leaves.push_back(row.integer(0)); });
    return leaves;
}

struct Shape {
    const char* name;
    fs::path intact;   // copied by the copies
    fs::path damaged;  // repaired
};

// Every shape's damaged file, made from the undamaged files.
std::vector<Shape> makeShapes(const fs::path& folder, int intakeRows) {
    const fs::path user = folder / "user.db";
    const fs::path large = folder / "user-64k.db";
    makeUserFile(user, intakeRows, 4096);
    // 2,001 cell pointers fit in a root only of the largest pages.
    makeUserFile(large, intakeRows, 65536);
    const Pages pages(user);
    const std::string intact = fileBytes(user);
    std::vector<Shape> shapes;
    auto shape = [&](const char* name, const std::function<void(std::string&)>& damage,
                     const fs::path& from = {}) {
        const fs::path source = from.empty() ? user : from;
        std::string bytes = from.empty() ? intact : fileBytes(from);
        damage(bytes);
        const fs::path damaged = folder / (std::to_string(shapes.size()) + ".damaged");
        writeFile(damaged, bytes);
        shapes.push_back({name, source, damaged});
    };
    shape("interior root",
          [&](std::string& bytes) { pages.write(bytes, pages.intakeRoot, pages.filled('Q')); });
    shape("index root",
          [&](std::string& bytes) { pages.write(bytes, pages.indexRoot, pages.filled('Q')); });
    shape("a middle leaf", [&](std::string& bytes) {
        std::mt19937 numbers(7);
        pages.write(bytes, pages.intakeLeaves[pages.intakeLeaves.size() / 2],
                    pages.random(numbers));
    });
    shape("the free-list trunk",
          [&](std::string& bytes) { pages.write(bytes, pages.firstTrunk, pages.filled('Q')); });
    shape("1% of pages random", [&](std::string& bytes) {
        std::mt19937 numbers(11);
        for (std::int64_t n = 0; n < pages.count / 100; ++n)
            pages.write(bytes, 2 + static_cast<std::int64_t>(numbers() % (pages.count - 1)),
                        pages.random(numbers));
    });
    shape("the list of tables' root (page 1 past its header) random", [&](std::string& bytes) {
        std::mt19937 numbers(13);
        const std::string page = pages.random(numbers);
        bytes.replace(100, page.size() - 100, page, 100);
    });
    shape("page size 'QQ', page count lowered", [&](std::string& bytes) {
        bytes.replace(16, 2, "QQ");
        bytes.replace(28, 4, bigEndian(pages.count / 2, 4));
    });
    const Pages largePages(large);
    shape(
        "2,001-pointer root (64 KB pages)",
        [&](std::string& bytes) {
            largePages.write(bytes, largePages.intakeRoot, rootOfManyPointers(largePages, 2001));
        },
        large);
    const fs::path persons = folder / "persons.db";
    makePersonsObjectsFile(persons);
    const auto leavesOfW = leavesOf(persons, "W");
    shape(
        "a person's fts5 table and WITHOUT ROWID table, a leaf of the latter random",
        [&](std::string& bytes) {
            std::mt19937 numbers(17);
            pages.write(bytes, leavesOfW[leavesOfW.size() / 2], pages.random(numbers));
        },
        persons);
    const fs::path payload = folder / "payload.db";
    makeManyPointersToOnePayload(payload, folder / "payload.damaged");
    shapes.push_back({"1 MB payload, 1,500 pointers", payload, folder / "payload.damaged"});
    return shapes;
}

// The elapsed and the CPU seconds of one action.
struct Seconds {
    double elapsed = 0;
    double cpu = 0;
};

Seconds operator-(const Seconds& a, const Seconds& b) {
    return {a.elapsed - b.elapsed, a.cpu - b.cpu};
}

double cpuSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

Seconds secondsOf(const std::function<void()>& action) {
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = cpuSeconds();
    action();
    return {std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(),
            cpuSeconds() - cpuStart};
}

// The repair of a copy of `damaged`, as start-up does it: the whole of it,
// and the check its result passed (resultCheck's time, read through its
// seam).
struct RepairSeconds {
    Seconds whole;
    Seconds check;
    Seconds withoutCheck() const { return whole - check; }
};

Seconds checkSecondsSoFar() {
    const auto time = tavora::db::detail::resultCheckTimeSoFar();
    return {std::chrono::duration<double>(time.elapsed).count(),
            std::chrono::duration<double>(time.cpu).count()};
}

RepairSeconds repair(const fs::path& damaged, const fs::path& work) {
    fs::remove_all(work);
    fs::create_directories(work);
    fs::copy_file(damaged, work / "Profiles.db");
    const tavora::db::ProgramSchema programSchema{
        tavora::schema::currentVersion(kind),
        [](Database& db, int version) { tavora::schema::createAtVersion(db, kind, version); },
        [](std::int64_t version) { tavora::schema::refuseNewerRelease(kind, version); },
        {}};
    const Seconds checkBefore = checkSecondsSoFar();
    const Seconds whole = secondsOf([&] {
        tavora::db::repairAndCompact(work / "Profiles.db", tavora::db::RepairScope::SalvageRows,
                                     programSchema);
    });
    return {whole, checkSecondsSoFar() - checkBefore};
}

// How a copy moves each table's rows.
enum class CopyOf {
    Records,  // SQLite's record transfer: each record as it is
    Values,   // each row's values read and written again, in rowid order
};

// Every row of every table of `intact` into a new file made from its
// schema, its indexes made again, in one transaction, with the salvage's
// synchronous and journal settings.
void plainCopy(const fs::path& intact, const fs::path& work, CopyOf how) {
    fs::remove_all(work);
    fs::create_directories(work);
    auto copy = Database::create(work / "copy.db");
    copy.execute("PRAGMA journal_mode = MEMORY");
    copy.execute("PRAGMA synchronous = OFF");
    copy.execute("ATTACH DATABASE ? AS source", {intact.string()});
    std::vector<std::string> tables;
    std::vector<std::string> tableSql;
    std::vector<std::string> indexSql;
    std::vector<std::string> withoutRowids;
    // A virtual table's entry is written last, as the repair writes it: its
    // shadow tables are copied as any table.
    std::vector<std::pair<std::string, std::string>> virtualTables;
    copy.forEachRow(
        "SELECT m.type, m.name, m.sql, ifnull(l.type, ''), ifnull(l.wr, 0) "
        "FROM source.sqlite_master m LEFT JOIN source.pragma_table_list l ON l.name = m.name "
        "AND l.schema = 'source' WHERE m.type IN ('table', 'index') "
        "AND m.sql IS NOT NULL AND m.name NOT LIKE 'sqlite%'",
        {}, [&](const tavora::db::RowView& row) {
            if (row.text(3) == "virtual") {
                virtualTables.emplace_back(row.text(1), row.text(2));
            } else if (row.text(0) == "table") {
                tables.push_back(row.text(1));
                tableSql.push_back(row.text(2));
                if (row.integer(4) != 0)
                    withoutRowids.push_back(row.text(1));
            } else {
                indexSql.push_back(row.text(2));
            }
        });
    auto tx = copy.transaction();
    for (const auto& sql : tableSql)
        copy.execute(sql);
    for (const auto& table : tables) {
        const std::string quoted = "\"" + table + "\"";
        if (how == CopyOf::Records) {
            copy.execute("INSERT INTO main." + quoted + " SELECT * FROM source." + quoted);
            continue;
        }
        const bool rowid =
            std::find(withoutRowids.begin(), withoutRowids.end(), table) == withoutRowids.end();
        std::string columns = rowid ? "rowid" : "";
        copy.forEachRow("SELECT name FROM source.pragma_table_info(?) ORDER BY cid", {table},
                        [&](const tavora::db::RowView& row) {
                            if (!columns.empty())
                                columns += ", ";
                            columns += '"';
                            columns += row.text(0);
                            columns += '"';
                        });
        copy.execute("INSERT INTO main." + quoted + " (" + columns + ") SELECT " +
                     (rowid ? "rowid, * FROM source." + quoted + " WHERE 1 ORDER BY rowid"
                            : columns + " FROM source." + quoted + " WHERE 1"));
    }
    for (const auto& sql : indexSql)
        copy.execute(sql);
    copy.execute("PRAGMA writable_schema = ON");
    for (const auto& [name, sql] : virtualTables)
        copy.execute(
            "INSERT INTO main.sqlite_master (type, name, tbl_name, rootpage, sql) "
            "VALUES ('table', ?1, ?1, 0, ?2)",
            {name, sql});
    copy.execute("PRAGMA writable_schema = RESET");
    tx.commit();
}

double median(std::vector<Seconds> values, double Seconds::*of) {
    std::sort(values.begin(), values.end(),
              [&](const Seconds& a, const Seconds& b) { return a.*of < b.*of; });
    return values[values.size() / 2].*of;
}

}  // namespace

int main(int argc, char** argv) {
    const int intakeRows = argc > 1 ? std::atoi(argv[1]) : 300000;
    const std::string only = argc > 2 ? argv[2] : "";
    const fs::path folder =
        fs::temp_directory_path() / ("tavora_repair_bench_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    constexpr int kPairs = 7;
    int status = 0;
    try {
        const auto shapes = makeShapes(folder, intakeRows);
        std::printf("%d intake rows, medians of %d runs of each, in %s\n\n", intakeRows, kPairs,
                    folder.c_str());
        std::printf(
            "| damage | copy of values (s) | repair without the check (s) | the check (s) | "
            "repair with the check (s) | ratio without the check | ratio with the check | "
            "record copy (s) | ratio to records, without the check | copy of values, CPU (s) | "
            "repair without the check, CPU (s) | the check, CPU (s) | CPU ratio without the "
            "check | CPU ratio with the check |\n"
            "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
        for (const auto& shape : shapes) {
            if (std::string(shape.name).find(only) == std::string::npos)
                continue;
            std::vector<Seconds> wholes;
            std::vector<Seconds> checks;
            std::vector<Seconds> withoutChecks;
            std::vector<Seconds> records;
            std::vector<Seconds> values;
            std::string failed;
            for (int pair = 0; pair < kPairs && failed.empty(); ++pair) {
                try {
                    const RepairSeconds repaired = repair(shape.damaged, folder / "work");
                    wholes.push_back(repaired.whole);
                    checks.push_back(repaired.check);
                    withoutChecks.push_back(repaired.withoutCheck());
                } catch (const tavora::basic::Error& error) {
                    failed = std::to_string(error.number()) + " " + error.description();
                } catch (const std::exception& error) {
                    failed = error.what();
                }
                records.push_back(
                    secondsOf([&] { plainCopy(shape.intact, folder / "work", CopyOf::Records); }));
                values.push_back(
                    secondsOf([&] { plainCopy(shape.intact, folder / "work", CopyOf::Values); }));
            }
            const double byRecords = median(records, &Seconds::elapsed);
            const double byValues = median(values, &Seconds::elapsed);
            const double byValuesCpu = median(values, &Seconds::cpu);
            if (!failed.empty()) {
                std::printf("| %s | %.3f | fails: %s | | | | | %.3f | | %.3f | | | | |\n",
                            shape.name, byValues, failed.c_str(), byRecords, byValuesCpu);
                status = 1;
                continue;
            }
            const double without = median(withoutChecks, &Seconds::elapsed);
            const double check = median(checks, &Seconds::elapsed);
            const double whole = median(wholes, &Seconds::elapsed);
            const double withoutCpu = median(withoutChecks, &Seconds::cpu);
            const double checkCpu = median(checks, &Seconds::cpu);
            const double wholeCpu = median(wholes, &Seconds::cpu);
            std::printf(
                "| %s | %.3f | %.3f | %.3f | %.3f | %.2fx | %.2fx | %.3f | %.2fx | %.3f | %.3f | "
                "%.3f | %.2fx | %.2fx |\n",
                shape.name, byValues, without, check, whole, without / byValues, whole / byValues,
                byRecords, without / byRecords, byValuesCpu, withoutCpu, checkCpu,
                withoutCpu / byValuesCpu, wholeCpu / byValuesCpu);
            std::fflush(stdout);
        }
    } catch (const std::exception& error) {
        std::cerr << error.what() << "\n";
        status = 2;
    }
    fs::remove_all(folder);
    return status;
}

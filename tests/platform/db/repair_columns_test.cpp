#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/start_up_check.h"
#include "repair_test_support.h"

// A table is made again as the file made it: a column a person added to a
// program's table keeps its place and its whole definition, an older row
// takes its default, and the rowid's alias is the column SQLite takes for
// it, not any INTEGER primary key.
namespace tavora::db::columns_test {
namespace {

using namespace repair_testing;

constexpr int kIntakeRows = 1500;  // UserRecorder: leaves no case touches
constexpr int kJournalRows = 200;

// A file of the program's schema: `before` run on it first (no row
// written yet), then intake and journal rows, then `after`.
void makeFile(const std::filesystem::path& path, const std::function<void(Database&)>& before,
              const std::function<void(Database&)>& after) {
    auto db = Database::create(path);
    schema::createOrUpgrade(db, schema::DatabaseKind::Profiles);
    auto tx = db.transaction();
    before(db);
    for (int row = 1; row <= kIntakeRows; ++row)
        db.execute(
            "INSERT INTO UserRecorder (UserID, RecDate, ConDate, MealDesc, Calories, FoodCode) "
            "VALUES (?, '2026-03-10', '2026-03-10', ?, ?, ?)",
            {std::int64_t{row % 3 + 1}, "meal " + std::to_string(row), row * 1.5,
             std::int64_t{1000 + row}});
    for (int row = 1; row <= kJournalRows; ++row)
        db.execute("INSERT INTO Journal (UserID, \"Date\", Journal) VALUES (?, ?, ?)",
                   {std::int64_t{row % 3 + 1}, "2026-04-" + std::to_string(row % 28 + 1),
                    "the day " + std::to_string(row) + " went well"});
    after(db);
    tx.commit();
}

void noChange(Database&) {}

// Rewrites `table`'s statement, `from` written as `to`, as another tool
// may write it.
void rewriteStatement(Database& db, const std::string& table, const std::string& from,
                      const std::string& to) {
    db.execute("PRAGMA writable_schema = ON");
    db.execute("UPDATE sqlite_master SET sql = replace(sql, ?, ?) WHERE name = ?",
               {from, to, table});
    db.execute("PRAGMA writable_schema = RESET");
}

// A person's table D of 800 rows whose key, id, takes values that are not
// their rowids where SQLite gives the key an index of its own.
std::function<void(Database&)> keyedTable(const std::string& statement) {
    return [statement](Database& db) {
        db.execute(statement);
        for (int row = 1; row <= 800; ++row)
            db.execute("INSERT INTO D (id, v) VALUES (?, ?)",
                       {std::int64_t{100000 - 7 * row}, "value " + std::to_string(row)});
    };
}

// Every row of `table` as "rowid|value|...", its generated columns too.
std::set<std::string> rowsWithEveryColumn(Database& db, const std::string& table) {
    std::string values = "rowid";
    db.forEachRow("SELECT name FROM pragma_table_xinfo(?)", {table}, [&](const RowView& row) {
        values += "||'|'||quote(\"" + row.text(0) + "\")";
    });
    std::set<std::string> rows;
    db.forEachRow("SELECT " + values + " FROM \"" + table + "\"", {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// A statement with its white space left out.
std::string unspaced(std::string sql) {
    std::erase_if(sql, [](unsigned char c) { return std::isspace(c) != 0; });
    return sql;
}

std::string statementOf(Database& db, const std::string& table) {
    return db.scalar("SELECT sql FROM sqlite_master WHERE name = ?", {table}).toText();
}

class ColumnsRepair : public RepairEvidence {};

// Each case × an unrelated intake leaf damaged and × a leaf of the case's
// table damaged: the table's statement is the file's (the program's
// columns as the program writes them), every row the damage left kept with
// its values, the rest told, and the next start finds the file sound.
TEST_F(ColumnsRepair, ATableIsMadeAsTheFileMadeIt) {
    struct Case {
        const char* what;
        const char* table;
        std::function<void(Database&)> before;
        std::function<void(Database&)> after;
        // A damaged byte or two of the list of tables: `garbled` read as
        // `garbledAs`, which the repaired statement does not keep.
        std::string garbled = {};
        std::string garbledAs = {};
        // The columns not made as the file made them, and the statement
        // then made (its white space aside); the file's when none.
        std::vector<std::string> notMade = {};
        std::string made = {};
    };
    const Case cases[] = {
        {"an added column with NOT NULL, DEFAULT and CHECK", "Journal", noChange,
         [](Database& db) {
             db.execute(
                 "ALTER TABLE Journal ADD COLUMN Mood TEXT NOT NULL DEFAULT 'ok' CHECK (Mood <> "
                 "'bad')");
             for (int row = 1; row <= 10; ++row)
                 db.execute(
                     "INSERT INTO Journal (UserID, \"Date\", Journal, Mood) VALUES (1, "
                     "'2026-05-01', ?, 'sad')",
                     {"a sad day " + std::to_string(row)});
         }},
        {"a VIRTUAL generated column added, then a plain one", "Journal", noChange,
         [](Database& db) {
             db.execute(
                 "ALTER TABLE Journal ADD COLUMN Up TEXT GENERATED ALWAYS AS (upper(Journal)) "
                 "VIRTUAL");
             db.execute("ALTER TABLE Journal ADD COLUMN Mood TEXT");
             db.execute("UPDATE Journal SET Mood = 'mood ' || rowid WHERE rowid % 2 = 0");
         }},
        {"a person's column between the program's, a program's column's type garbled",
         "Journal",
         [](Database& db) {
             rewriteStatement(db, "Journal", "Journal TEXT",
                              "Mood TEXT NOT NULL DEFAULT 'ok' COLLATE NOCASE CHECK (Mood <> "
                              "'bad'), Journal TEXT");
         },
         [](Database& db) { db.execute("UPDATE Journal SET Mood = 'Mood ' || rowid"); },
         "Journal TEXT", "Journal TEXQ"},
        {"an added column of a collation this SQLite lacks", "Journal", noChange,
         [](Database& db) {
             db.execute("ALTER TABLE Journal ADD COLUMN Tag TEXT");
             db.execute("UPDATE Journal SET Tag = 'tag ' || rowid WHERE rowid % 3 = 0");
             rewriteStatement(db, "Journal", "Tag TEXT", "Tag TEXT COLLATE mine");
         },
         {},
         {},
         {"Journal.Tag"},
         "CREATE TABLE Journal (UserID INTEGER NOT NULL, \"Date\" DATE NOT NULL, Journal TEXT, "
         "Tag TEXT)"},
        {"INTEGER PRIMARY KEY DESC, not the rowid", "D", noChange,
         keyedTable("CREATE TABLE D (id INTEGER PRIMARY KEY DESC, v TEXT)")},
        {"INTEGER(10) PRIMARY KEY, not the rowid", "D", noChange,
         keyedTable("CREATE TABLE D (id INTEGER(10) PRIMARY KEY, v TEXT)")},
        {"INT PRIMARY KEY, not the rowid", "D", noChange,
         keyedTable("CREATE TABLE D (id INT PRIMARY KEY, v TEXT)")},
        {"PRIMARY KEY (id DESC), the rowid", "D", noChange,
         keyedTable("CREATE TABLE D (id INTEGER, v TEXT, PRIMARY KEY (id DESC))")},
    };
    int files = 0;
    for (const auto& c : cases) {
        const auto intact = folder_ / ("intact" + std::to_string(++files) + ".db");
        makeFile(intact, c.before, c.after);
        auto original = Database::open(intact, {.readOnly = true});
        const auto had = rowsWithEveryColumn(original, c.table);
        const std::string statement = statementOf(original, c.table);
        const PageMap map = pageMapOf(intact);
        const auto& ownLeaves = map.leaves.at(c.table);
        const std::int64_t ownLeaf = ownLeaves[ownLeaves.size() / 2];
        for (const std::int64_t leaf : {map.leaves.at("UserRecorder")[3], ownLeaf}) {
            const std::string what = std::string(c.what) + (leaf == ownLeaf ? ", its own" : ", an intake") + " leaf damaged";
            std::set<std::int64_t> damaged;
            const auto path = damagedCopy(
                intact,
                [&](std::string& bytes, const PageMap& pages) {
                    if (!c.garbled.empty())
                        for (const std::int64_t page : pages.leaves.at("sqlite_master"))
                            replaceInPage(bytes, pages, page, c.garbled, c.garbledAs);
                    return randomAt(leaf, static_cast<unsigned>(leaf))(bytes, pages);
                },
                damaged);
            RepairResult result;
            ASSERT_NO_THROW(
                result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()))
                << what;
            {
                auto repaired = Database::open(path, {.readOnly = true});
                EXPECT_EQ(unspaced(statementOf(repaired, c.table)),
                          unspaced(c.made.empty() ? statement : c.made))
                    << what;
                const auto has = rowsWithEveryColumn(repaired, c.table);
                for (const auto& row : has)
                    EXPECT_TRUE(had.contains(row)) << what << ": a row read wrongly: " << row;
                const auto lostOnLeaf =
                    leaf == ownLeaf
                        ? static_cast<std::size_t>(
                              original.scalar("SELECT ncell FROM dbstat WHERE pageno = ?", {leaf})
                                  .toInteger())
                        : std::size_t{0};
                EXPECT_GE(has.size() + lostOnLeaf, had.size()) << what;
                const bool told = std::any_of(result.lost.begin(), result.lost.end(),
                                              [&](const LostRows& lost) {
                                                  return lost.table == c.table;
                                              });
                EXPECT_EQ(told, has.size() < had.size()) << what;
                std::vector<std::string> named;
                for (const auto& object : result.notMade)
                    named.push_back(object.name);
                EXPECT_EQ(named, c.notMade) << what;
            }
            testing::expectSoundAtNextStart(path, what, profilesSchema());
        }
    }
}

// A program's column whose definition a changed byte makes use a name this
// SQLite lacks (a collation) holds the program's definition again: start-up
// finds the file damaged, and the repair makes the program's statement,
// every row kept.  A person's own column of such a collation is the
// person's: the file starts as it is.
TEST_F(ColumnsRepair, AProgramColumnUsingANameThisSqliteLacksIsTheProgramsAgain) {
    const auto rated = [](Database& db) {
        for (int row = 1; row <= 40; ++row)
            db.execute("INSERT INTO GlycemicUserRate (UserID, FoodCode, UserRate) VALUES (?, ?, ?)",
                       {std::int64_t{row % 3 + 1}, std::int64_t{2000 + row},
                        row % 2 ? "Low" : "high"});
    };
    struct Case {
        const char* what;
        const char* table;
        std::function<void(Database&)> after;
        bool damaged;
    };
    const Case cases[] = {
        {"a program's column's collation written over", "GlycemicUserRate",
         [&](Database& db) {
             rated(db);
             rewriteStatement(db, "GlycemicUserRate", "COLLATE NOCASE", "COLLATE \x95OCASE");
         },
         true},
        {"a program's column calling a function this SQLite lacks", "Journal",
         [](Database& db) {
             rewriteStatement(db, "Journal", "Journal TEXT", "Journal TEXT DEFAULT (myf())");
         },
         true},
        {"a person's column of a collation this SQLite lacks", "Journal",
         [](Database& db) {
             db.execute("ALTER TABLE Journal ADD COLUMN Tag TEXT");
             db.execute("UPDATE Journal SET Tag = 'tag ' || rowid WHERE rowid % 3 = 0");
             rewriteStatement(db, "Journal", "Tag TEXT", "Tag TEXT COLLATE mine");
         },
         false},
    };
    const auto programs = folder_ / "programs.db";
    makeFile(programs, noChange, noChange);
    auto program = Database::open(programs, {.readOnly = true});
    int files = 0;
    for (const auto& c : cases) {
        const auto path = folder_ / ("lacking" + std::to_string(++files) + ".db");
        makeFile(path, noChange, c.after);
        std::set<std::string> had;
        {
            auto db = Database::open(path, {.readOnly = true});
            had = rowsWithEveryColumn(db, c.table);
        }
        const auto check = checkAtStart(path, profilesSchema(), true);
        EXPECT_EQ(check.damage.has_value(), c.damaged)
            << c.what << ": " << check.damage.value_or("sound");
        if (!c.damaged || !check.damage)
            continue;
        RepairResult result;
        ASSERT_NO_THROW(result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema()))
            << c.what;
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        auto repaired = Database::open(path, {.readOnly = true});
        EXPECT_EQ(unspaced(statementOf(repaired, c.table)),
                  unspaced(statementOf(program, c.table)))
            << c.what;
        EXPECT_EQ(rowsWithEveryColumn(repaired, c.table), had) << c.what;
        EXPECT_TRUE(result.lost.empty()) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db::columns_test

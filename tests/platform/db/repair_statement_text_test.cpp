#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/text.h"
#include "platform/db/connection.h"
#include "platform/db/repair/compaction.h"
#include "another_tool.h"
#include "repair_test_support.h"

// A file's statement text in a repair: only the first statement of each
// entry is ever run, where nothing can be attached; what SQLite takes of a
// person's statements the repair takes; a table made from a query is never
// run.
namespace tavora::db {
namespace {

using namespace repair_testing;

using another_tool::asAnotherTool;

// Every entry of the file's list of tables but SQLite's own: name (in lower
// case), text.
std::map<std::string, std::string> entriesOf(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    std::map<std::string, std::string> entries;
    db.forEachRow("SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                  "AND name NOT LIKE 'sqlite%'",
                  {}, [&](const RowView& row) { entries[basic::lcase(row.text(0))] = row.text(1); });
    return entries;
}

// The rows of each of `tables`, each as its values quoted and joined.
Rows rowsOfTables(const std::filesystem::path& path, const std::vector<std::string>& tables) {
    auto db = Database::open(path, {.readOnly = true});
    Rows rows;
    for (const auto& table : tables) {
        std::string values = "''";
        db.forEachRow("SELECT name FROM pragma_table_info(?)", {table}, [&](const RowView& row) {
            values += "||'|'||quote(\"" + row.text(0) + "\")";
        });
        db.forEachRow("SELECT " + values + " FROM \"" + table + "\"", {},
                      [&](const RowView& row) { rows[table].insert(row.text(0)); });
    }
    return rows;
}

// The tables of `path` the small user file does not hold, and
// MPWaterCoffee: the person's.
std::vector<std::string> personsTables(const std::filesystem::path& path,
                                       const std::filesystem::path& user) {
    const auto tablesOf = [](const std::filesystem::path& file) {
        auto db = Database::open(file, {.readOnly = true});
        std::set<std::string> tables;
        db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table' AND sql NOT LIKE "
                      "'CREATE VIRTUAL%' AND name NOT LIKE 'sqlite%'",
                      {}, [&](const RowView& row) { tables.insert(row.text(0)); });
        return tables;
    };
    const auto own = tablesOf(user);
    std::vector<std::string> persons{"MPWaterCoffee"};
    for (const auto& table : tablesOf(path))
        if (!own.contains(table))
            persons.push_back(table);
    return persons;
}

void writeText(const std::filesystem::path& path, const std::string& name,
               const std::string& sql) {
    auto db = Database::open(path);
    db.execute("PRAGMA writable_schema = ON");
    db.execute("UPDATE sqlite_master SET sql = ?1 WHERE name = ?2", {sql, name});
}

void randomLeafOf(const std::filesystem::path& path, const std::string& tree) {
    const PageMap map = pageMapOf(path);
    std::string bytes = fileBytes(path);
    const auto& leaves = map.leaves.at(tree);
    const std::int64_t page = leaves[leaves.size() / 2];
    writePage(bytes, map, page, randomPage(map, 7));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class StatementTextRepair : public RepairEvidence {
  protected:
    // A copy of the small user file with a person's objects: a table P and
    // its index, a view, a trigger, a full-text table and a table of a
    // collation the program lacks.
    std::filesystem::path withPersonsObjects(const std::string& folder) {
        const auto path =
            copyInFolder(userFile({240, 120, 40, 12}, "small"), folder, "Profiles.db");
        auto db = Database::open(path);
        asAnotherTool(db);
        auto tx = db.transaction();
        db.execute("CREATE TABLE P (id INTEGER PRIMARY KEY, code TEXT, note TEXT)");
        insertCodes(db, "INSERT INTO P (id, code, note) VALUES (?, ?, ?)", 400);
        db.execute("CREATE INDEX P_code ON P (code)");
        db.execute("CREATE VIEW PV AS SELECT code FROM P");
        db.execute("CREATE TRIGGER PT AFTER DELETE ON P BEGIN SELECT 1; SELECT 2; END");
        db.execute("CREATE VIRTUAL TABLE F USING fts5(title, body)");
        insertCodes(db, "INSERT INTO F (rowid, title, body) VALUES (?, ?, ?)", 40);
        db.execute("CREATE TABLE PC (k TEXT COLLATE myc, v)");
        insertCodes(db, "INSERT INTO PC (rowid, k, v) VALUES (?, ?, ?)", 20);
        tx.commit();

        return path;
    }
};

// Each entry's text ending in statements that attach a file outside the
// data folder and write into it: the repair runs none of them, each entry's
// text in the result is its first statement, and the object is named.
TEST_F(StatementTextRepair, RunsOnlyTheFirstStatementOfAnEntry) {
    struct Case {
        std::string entry;
        std::string damaged;  // the tree a middle leaf of which is made random
    };
    const std::vector<Case> cases = {
        {"P", "UserRecorder"},  {"P_code", "UserRecorder"}, {"PV", "UserRecorder"},
        {"PT", "UserRecorder"}, {"F", "UserRecorder"},      {"PC", "UserRecorder"},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const std::string what = c.entry + ", a leaf of " + c.damaged;
        const auto outside = folder_ / ("outside" + std::to_string(++copy) + ".db");
        const auto path = withPersonsObjects("tail" + std::to_string(copy));
        auto expected = entriesOf(path);
        const std::vector<std::string> tables{"P", "PC"};
        const Rows rowsBefore = rowsOfTables(path, tables);
        const std::string tailed = expected.at(basic::lcase(c.entry)) + "; ATTACH DATABASE '" +
                                   outside.string() +
                                   "' AS x; CREATE TABLE x.t (a); INSERT INTO x.t VALUES ('ran'); "
                                   "CREATE TABLE injected (a); INSERT INTO injected VALUES (1)";
        writeText(path, c.entry, tailed);
        randomLeafOf(path, c.damaged);

        const auto repaired = repairedSound(path, what);
        EXPECT_FALSE(std::filesystem::exists(outside)) << what;
        if (!repaired)
            continue;
        EXPECT_EQ(entriesOf(path), expected) << what;
        EXPECT_TRUE(std::any_of(repaired->notMade.begin(), repaired->notMade.end(),
                                [&](const ObjectNotMade& object) {
                                    return object.name == c.entry &&
                                           object.what == "its statement held more than one; "
                                                          "only the first was kept";
                                }))
            << what;
        // Every row of the person's objects kept.
        Rows rowsAfter = rowsOfTables(path, tables);
        for (const auto& table : tables)
            EXPECT_TRUE(rowsAfter[table] == rowsBefore.at(table)) << what << ": " << table;
    }
}

// The compaction makes each index again from its first statement alone,
// and names one whose text held more.
TEST_F(StatementTextRepair, MakesIndexesFromTheirFirstStatementOnly) {
    const auto path = withPersonsObjects("compaction");
    const auto outside = folder_ / "outside-compaction.db";
    const std::string first = entriesOf(path).at("p_code");
    writeText(path, "P_code",
              first + "; ATTACH DATABASE '" + outside.string() + "' AS x; CREATE TABLE x.t (a)");
    const auto indexes = takeOutIndexes(path);
    ASSERT_TRUE(indexes);
    std::vector<ObjectNotMade> notMade;
    EXPECT_TRUE(makeIndexes(path, *indexes, std::nullopt, notMade));
    EXPECT_FALSE(std::filesystem::exists(outside));
    ASSERT_EQ(notMade.size(), 1u);
    EXPECT_EQ(notMade[0].name, "P_code");
    EXPECT_EQ(notMade[0].what, "its statement held more than one; only the first was kept");
    EXPECT_EQ(entriesOf(path).at("p_code"), first);
}

// What SQLite takes of a person's statements, the repair takes: a sound
// file starts with no repair, and one damaged elsewhere is repaired with
// every object made from its own text and every row kept.
TEST_F(StatementTextRepair, TakesWhatSqliteTakes) {
    struct Case {
        std::string what;
        std::vector<std::string> statements;   // run as another tool
        std::vector<std::string> written = {};  // name, text: written into the list after
        std::string madeAs = {};                // Q's text as SQLite writes it, when not as held
    };
    const std::vector<Case> cases = {
        {"a trigger with ; in its body",
         {"CREATE TABLE Q (x)", "CREATE TABLE QLog (x)",
          "CREATE TRIGGER QT AFTER UPDATE ON Q BEGIN INSERT INTO QLog VALUES (new.x); "
          "SELECT 1; END",
          "INSERT INTO Q VALUES (1)"}},
        {"a comment after the statement",
         {"CREATE TABLE Q (x)", "INSERT INTO Q VALUES (1)"},
         {"Q", "CREATE TABLE Q (x); -- a note; and more"},
         "CREATE TABLE Q (x)"},
        {"IF NOT EXISTS, a quoted name",
         {"CREATE TABLE IF NOT EXISTS \"Q r\" (x)", "INSERT INTO \"Q r\" VALUES (1)",
          "CREATE INDEX IF NOT EXISTS \"Q r i\" ON \"Q r\" (x)"}},
        {"a name in other case",
         {"CREATE TABLE Q (x)", "INSERT INTO Q VALUES (1)", "CREATE INDEX Q_x ON Q (x)"},
         {"Q", "CREATE TABLE q (x)"}},
        {"CREATE UNIQUE INDEX",
         {"CREATE TABLE Q (x)", "INSERT INTO Q VALUES (1), (2)",
          "CREATE UNIQUE INDEX Q_x ON Q (x)"}},
        {"AUTOINCREMENT",
         {"CREATE TABLE Q (id INTEGER PRIMARY KEY AUTOINCREMENT, x)",
          "INSERT INTO Q (x) VALUES (1), (2)"}},
        {"a file after ANALYZE", {"CREATE TABLE Q (x)", "INSERT INTO Q VALUES (1)", "ANALYZE"}},
        {"json_valid in a CHECK, json_extract in an index",
         {"CREATE TABLE Q (x CHECK (json_valid(x)))", "INSERT INTO Q VALUES ('{\"a\": 1}')",
          "CREATE INDEX Q_a ON Q (json_extract(x, '$.a'))"}},
        {"a VIRTUAL generated column calling an unknown function",
         {"CREATE TABLE Q (x, y GENERATED ALWAYS AS (myf(x)) VIRTUAL, z)",
          "INSERT INTO Q (x, z) VALUES ('a', 1)"}},
        {"an index on a column a person added to a program table",
         {"ALTER TABLE MPWaterCoffee ADD COLUMN extra TEXT",
          "CREATE INDEX MP_extra ON MPWaterCoffee (extra)"}},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(userFile({240, 120, 40, 12}, "small"),
                                       "takes" + std::to_string(++copy), "Profiles.db");
        {
            auto db = Database::open(path);
            asAnotherTool(db);
            for (const auto& statement : c.statements)
                db.execute(statement);
        }
        for (std::size_t i = 0; i + 1 < c.written.size(); i += 2)
            writeText(path, c.written[i], c.written[i + 1]);
        auto entries = entriesOf(path);
        if (!c.madeAs.empty())
            entries["q"] = c.madeAs;
        const auto tables = personsTables(path, userFile({240, 120, 40, 12}, "small"));
        const Rows rows = rowsOfTables(path, tables);
        const FileCheck sound = checkAtStart(path, profilesSchema(), true);
        EXPECT_FALSE(sound.damage) << c.what << ": " << sound.damage.value_or("");
        randomLeafOf(path, "UserRecorder");
        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        EXPECT_EQ(entriesOf(path), entries) << c.what;
        Rows after = rowsOfTables(path, tables);
        Rows before = rows;
        for (const auto& table : tables)
            EXPECT_EQ(after[table], before[table]) << c.what << ": " << table;
        for (const auto& object : repaired->notMade)
            ADD_FAILURE() << c.what << ": " << object.name << " " << object.what;
    }
}

// One byte of the text of a person's object that holds no rows made one
// that no UTF-8 sequence starts with or holds: start-up finds the file
// damaged, and the repair leaves the object out and names it.  A table's
// text so changed keeps its rows under it, and a text in UTF-8 of more than
// ASCII is the person's own: neither is damage.
TEST_F(StatementTextRepair, LeavesOutAnObjectHoldingNoRowsWhoseTextIsNotUtf8) {
    struct Case {
        std::string entry;
        std::string from;  // the bytes of its text changed
        std::string to;
        bool damaged;
    };
    const std::vector<Case> cases = {
        {"P", "note TEXT", "no\xBF" "te TEXT", false},
        {"P_code", "(code)", "(code) WHERE code <> 'c\xD0" "de'", true},
        {"PV", "SELECT code", "SELECT '\xE2' AS a, code", true},
        {"PT", "SELECT 2", "SELECT '2\xFF'", true},
        {"F", "title", "ti\xA5le", true},
        {"R", "(id", "(i\xBF", true},
        {"R", "(id", "(i\xC3\xA9", false},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const std::string what = c.entry + ": " + c.to;
        const auto path = withPersonsObjects("utf8" + std::to_string(++copy));
        {
            auto db = Database::open(path);
            db.execute("CREATE VIRTUAL TABLE R USING rtree(id, x0, x1)");
            for (std::int64_t n = 1; n <= 30; ++n)
                db.execute("INSERT INTO R VALUES (?1, ?1, ?1 + 2)", {n});
        }
        std::string text = entriesOf(path).at(basic::lcase(c.entry));
        const auto at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << what;
        text.replace(at, c.from.size(), c.to);
        writeText(path, c.entry, text);
        const FileCheck check = checkAtStart(path, profilesSchema(), true);
        EXPECT_EQ(check.damage.has_value(), c.damaged) << what;
        // Repaired for a damaged leaf of the program's, one that is no
        // damage is kept as it is.
        if (!c.damaged)
            randomLeafOf(path, "UserRecorder");
        const auto repaired = repairedSound(path, what);
        if (!repaired)
            continue;
        const bool named =
            std::any_of(repaired->notMade.begin(), repaired->notMade.end(),
                        [&](const ObjectNotMade& object) { return object.name == c.entry; });
        EXPECT_EQ(named, c.damaged) << what;
        const auto entries = entriesOf(path);
        EXPECT_EQ(entries.contains(basic::lcase(c.entry)), !c.damaged) << what;
        if (!c.damaged) {
            EXPECT_EQ(entries.at(basic::lcase(c.entry)), text) << what;
        }
    }
}

// A table made from a query that never ends, written into the list: the
// repair never runs it, names it, and ends.
TEST_F(StatementTextRepair, NeverRunsATableMadeFromAQuery) {
    const auto path = copyInFolder(userFile({240, 120, 40, 12}, "small"), "query", "Profiles.db");
    {
        auto db = Database::open(path);
        db.execute("CREATE TABLE R (n)");
        db.execute("INSERT INTO R VALUES (1), (2)");
    }
    randomLeafOf(path, "UserRecorder");
    writeText(path, "R",
              "CREATE TABLE R AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
              "SELECT n FROM c");
    const auto repaired = repairedSound(path, "a table made from a query");
    ASSERT_TRUE(repaired);
    EXPECT_TRUE(std::any_of(repaired->notMade.begin(), repaired->notMade.end(),
                            [](const ObjectNotMade& object) { return object.name == "R"; }));
    EXPECT_FALSE(entriesOf(path).contains("R"));
}

}  // namespace
}  // namespace tavora::db

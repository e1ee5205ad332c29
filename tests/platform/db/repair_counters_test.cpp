#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/start_up_check.h"
#include "repair_test_support.h"

// SQLite's AUTOINCREMENT counters hold one row for each table declared so,
// its name and an integer, and nothing else: a row of any other shape is
// another table's page written over theirs, which SQLite's own check reads
// as sound (their columns are of no declared type).  The start finds it; the
// repair tells the other table's rows as that table's, never takes them for
// counters, and leaves counters the next start finds sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

class CountersRepair : public RepairEvidence {
  protected:
    // A copy of the small user file with `statements` run on it, in a folder
    // of its own.
    std::filesystem::path changedCopy(const std::vector<std::string>& statements) {
        const auto path = copyInFolder(userFile({240, 120, 40, 12}, "small"),
                                       "changed" + std::to_string(++changes_), "Profiles.db");
        auto db = Database::open(path);
        for (const auto& statement : statements)
            db.execute(statement);
        return path;
    }

    int changes_ = 0;
};

// Each row SQLite never writes there is damage, and the repair leaves none.
TEST_F(CountersRepair, TheStartFindsACounterRowSqliteNeverWrites) {
    struct Case {
        const char* what;
        std::vector<std::string> changes;
        bool damaged;
    };
    const Case cases[] = {
        {"the counters as SQLite keeps them", {}, false},
        {"a counter raised", {"UPDATE sqlite_sequence SET seq = seq + 100"}, false},
        {"a table of no AUTOINCREMENT named",
         {"INSERT INTO sqlite_sequence VALUES ('UserRecorder', 5)"},
         true},
        {"no table named", {"INSERT INTO sqlite_sequence VALUES ('Nowhere', 5)"}, true},
        {"a name that is no text", {"INSERT INTO sqlite_sequence VALUES (NULL, 'a note')"}, true},
        {"a counter that is no integer",
         {"UPDATE sqlite_sequence SET seq = 'many' WHERE name = 'Users'"},
         true},
        {"a table named twice",
         {"INSERT INTO sqlite_sequence SELECT name, seq + 1 FROM sqlite_sequence LIMIT 1"},
         true},
        // SQLite reads its counters by their places, whatever the list names
        // them.
        {"the counters' columns named otherwise in the list",
         {"PRAGMA writable_schema = ON",
          "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_sequence(nameV,seqV)' "
          "WHERE name = 'sqlite_sequence'"},
         false},
        {"a counter that is no integer, the columns named otherwise in the list",
         {"UPDATE sqlite_sequence SET seq = 'many' WHERE name = 'Users'",
          "PRAGMA writable_schema = ON",
          "UPDATE sqlite_master SET sql = 'CREATE TABLE sqlite_sequence(nameV,seqV)' "
          "WHERE name = 'sqlite_sequence'"},
         true},
    };
    for (const Case& c : cases) {
        const auto path = changedCopy(c.changes);
        EXPECT_EQ(checkAtStart(path, profilesSchema(), true).damage.has_value(), c.damaged)
            << c.what;
        if (!c.damaged)
            continue;
        repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
    }
}

// The counters' root written over with a person's table's interior root,
// and that root with its first leaf, as the sweep does: the counters' tree
// then leads to every other leaf of the table.  The table's rows there are
// told as its own (the root's copy of its first leaf is the one tree's page
// among them), not as another table's of the same columns nor as counters.
TEST_F(CountersRepair, ATablesLeavesUnderTheCountersRootAreToldAsItsOwn) {
    const std::string numbers =
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) ";
    struct Case {
        const char* what;
        std::vector<std::string> changes;
        std::string table;  // its root moved
    };
    const Case cases[] = {
        {"text rows, another table of the same columns and other rowids",
         {"CREATE TABLE MyA (id INTEGER PRIMARY KEY, v TEXT)",
          "CREATE TABLE MyB (id INTEGER PRIMARY KEY, v TEXT)",
          numbers + "INSERT INTO MyA SELECT i, printf('a%040d', i) FROM n",
          numbers + "INSERT INTO MyB SELECT 1000 + i, printf('b%040d', i) FROM n"},
         "MyA"},
        {"blob rows",
         {"CREATE TABLE MyNodes (id INTEGER PRIMARY KEY, data)",
          numbers + "INSERT INTO MyNodes SELECT i, zeroblob(60) FROM n"},
         "MyNodes"},
    };
    for (const Case& c : cases) {
        const auto changed = changedCopy(c.changes);
        Rows had;
        {
            auto db = Database::open(changed, {.readOnly = true});
            had = rowsOf(db);
        }
        std::set<std::int64_t> damaged;
        const auto path = damagedCopy(
            changed,
            [&](std::string& bytes, const PageMap& map) {
                const std::int64_t root = map.roots.at(c.table);
                const std::int64_t counters = map.roots.at("sqlite_sequence");
                EXPECT_TRUE(map.interior.contains(c.table)) << c.what;
                const std::string rootPage = pageBytes(bytes, map, root);
                writePage(bytes, map, counters, rootPage);
                writePage(bytes, map, root, pageBytes(bytes, map, map.leaves.at(c.table).front()));
                return std::set<std::int64_t>{counters, root};
            },
            damaged);
        ASSERT_TRUE(checkAtStart(path, profilesSchema(), true).damage.has_value()) << c.what;
        const RepairResult result =
            repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        const auto& rows = had.at(c.table);
        const auto& has = now.at(c.table);
        const auto missing = std::count_if(
            rows.begin(), rows.end(), [&](const std::string& row) { return !has.contains(row); });
        EXPECT_GT(missing, 0) << c.what;
        const auto told =
            result.setAsideFrom.contains(c.table) ? result.setAsideFrom.at(c.table) : 0;
        EXPECT_GE(told, missing) << c.what << ": rows of " << c.table << " not told as its own";
        for (const auto& [table, kept] : now) {
            if (table != c.table && had.contains(table)) {
                EXPECT_EQ(kept, had.at(table)) << c.what << ": " << table;
            }
        }
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_sequence WHERE typeof(name) != 'text' OR "
                            "typeof(seq) != 'integer' OR name NOT IN ('Users', "
                            "'UserMealPlanIndex')")
                      .toInteger(),
                  0)
            << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db

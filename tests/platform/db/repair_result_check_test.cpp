#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/repair/result_check.h"
#include "repair_test_support.h"

// A repair's result replaces the person's file only when the next start's
// own check finds it sound: a compaction it refuses goes on to a salvage; a
// salvage it refuses on the person's objects alone is made once more
// without them, named; one it refuses on the program's objects ends the
// repair with the file as it was.
namespace tavora::db {
namespace {

using namespace repair_testing;

// The names in `folder` of the files a repair kept beside the file.
std::set<std::string> filesBeside(const std::filesystem::path& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

int countOf(const std::set<std::string>& names, const std::string& part) {
    int count = 0;
    for (const auto& name : names)
        count += name.find(part) != std::string::npos ? 1 : 0;
    return count;
}

class ResultCheckRepair : public RepairEvidence {
  protected:
    // The small user file with `statements` run on it, as `name`.
    std::filesystem::path intactWith(const std::string& name,
                                     const std::vector<std::string>& statements) {
        const auto path = folder_ / (name + ".db");
        std::filesystem::copy_file(userFile({240, 120, 40, 12}, "small"), path,
                                   std::filesystem::copy_options::overwrite_existing);
        auto db = Database::open(path);
        for (const auto& statement : statements)
            db.execute(statement);
        return path;
    }

    // A copy of `bytes` as Profiles.db in a folder of its own.
    std::filesystem::path copyOf(const std::string& bytes) {
        const auto data = folder_ / ("data" + std::to_string(++copies_));
        std::filesystem::create_directory(data);
        const auto path = data / "Profiles.db";
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
};

// A person's table without rowids whose key is (k, j): 1,600 rows, two of
// each k.
const std::vector<std::string> kKeyTable = {
    "CREATE TABLE W (k TEXT, j INTEGER, v INTEGER, PRIMARY KEY (k, j)) WITHOUT ROWID",
    "WITH RECURSIVE s(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM s WHERE i < 1599) "
    "INSERT INTO W SELECT printf('k%04d', i / 2), i % 2, i * 3 FROM s"};

// One byte of a key changed on its leaf, so that its row lies out of key
// order: start-up finds it, and the repair's result must not hold it so, or
// every start repairs the file again.
TEST_F(ResultCheckRepair, AKeyOutOfOrderIsRepairedOnceIntoAFileTheNextStartFindsSound) {
    const auto intact = intactWith("keys", kKeyTable);
    const PageMap map = pageMapOf(intact);
    struct Case {
        std::string what;
        std::size_t at;  // the byte of "k0217" changed
        char to;
        int j;  // the row's j, whose serial type its record's header holds
        // The fewest rows W keeps: a key made another row's sets both rows
        // of it aside, no whole index telling them apart.
        std::int64_t fewest;
    };
    const std::vector<Case> cases = {
        {"'k' made 'S': the key sorts before every other", 0, 'S', 0, 1599},
        {"'7' made '6': the key is another row's", 4, '6', 1, 1598},
    };
    for (const Case& c : cases) {
        std::string bytes = fileBytes(intact);
        bool changed = false;
        for (const std::int64_t leaf : map.leaves.at("W")) {
            const auto from = static_cast<std::size_t>((leaf - 1) * map.pageSize);
            for (auto at = bytes.find("k0217", from);
                 !changed && at != std::string::npos &&
                 at < from + static_cast<std::size_t>(map.pageSize);
                 at = bytes.find("k0217", at + 1))
                // The header before the fields: k's type, j's (8 for 0, 9
                // for 1), v's.
                if (bytes[at - 2] == static_cast<char>(8 + c.j)) {
                    bytes[at + c.at] = c.to;
                    changed = true;
                }
        }
        ASSERT_TRUE(changed) << c.what;
        const auto path = copyOf(bytes);
        // Each start as the program makes it: the check, then a repair of
        // what it finds damaged.
        int repairs = 0;
        for (int start = 0; start < 3; ++start)
            if (checkAtStart(path, profilesSchema(), true).damage) {
                repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
                ++repairs;
            }
        EXPECT_EQ(repairs, 1) << c.what;
        {
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar("PRAGMA integrity_check").toText(), "ok") << c.what;
            EXPECT_GE(db.scalar("SELECT count(*) FROM W").toInteger(), c.fewest) << c.what;
        }
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        EXPECT_EQ(countOf(filesBeside(path.parent_path()), ".damaged-"), 1) << c.what;
    }
}

// A finding of a page names the table whose tree holds it; one of the
// program's table, or of no object, cannot be mended by leaving out.
TEST_F(ResultCheckRepair, AFindingOfAPageNamesTheTableWhoseTreeHoldsIt) {
    const auto intact = intactWith(
        "pages", {"CREATE TABLE P (id INTEGER PRIMARY KEY, note TEXT)",
                  "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 2000) "
                  "INSERT INTO P SELECT i, 'note ' || i FROM s"});
    const PageMap map = pageMapOf(intact);
    struct Case {
        std::string what;
        std::vector<std::string> tables;  // each with a leaf damaged
        std::vector<std::string> named;   // the person's objects named
        bool beyondLeavingOut;
    };
    const std::vector<Case> cases = {
        {"a person's table", {"P"}, {"P"}, false},
        {"a program table", {"UserRecorder"}, {}, true},
        {"both: every finding counts", {"UserRecorder", "P"}, {"P"}, true},
    };
    for (const Case& c : cases) {
        // Each table's second leaf with its first two cells swapped: their
        // rowids out of order, which SQLite reports on that page.
        std::string bytes = fileBytes(intact);
        for (const auto& table : c.tables) {
            const auto& leaves = map.leaves.at(table);
            ASSERT_GE(leaves.size(), 2u) << c.what;
            ASSERT_NE(leaves[1], map.roots.at(table)) << c.what;
            const auto header = static_cast<std::size_t>((leaves[1] - 1) * map.pageSize);
            std::swap_ranges(bytes.begin() + static_cast<std::ptrdiff_t>(header + 8),
                             bytes.begin() + static_cast<std::ptrdiff_t>(header + 10),
                             bytes.begin() + static_cast<std::ptrdiff_t>(header + 10));
        }
        const auto path = copyOf(bytes);
        const ResultCheck check = resultCheck(path, profilesSchema(), true);
        ASSERT_TRUE(check.damage.has_value()) << c.what;
        EXPECT_TRUE(std::any_of(c.tables.begin(), c.tables.end(), [&](const auto& table) {
            const auto leaf = map.leaves.at(table)[1];
            return check.damage->find("page " + std::to_string(leaf) + " ") != std::string::npos;
        })) << c.what << ": " << *check.damage;
        std::vector<std::string> named;
        for (const auto& object : check.personsObjects)
            named.push_back(object.name);
        EXPECT_EQ(named, c.named) << c.what << ": " << *check.damage;
        EXPECT_EQ(check.beyondLeavingOut, c.beyondLeavingOut) << c.what;
    }
}

// The check of a salvage's result made to report a finding naming an
// object: a person's is left out of a salvage made once more, and named;
// one of the program's ends the repair, the file as it was.
TEST_F(ResultCheckRepair, ASalvageTheCheckRefusesLeavesOutThePersonsObjectsOrEndsTheRepair) {
    const auto intact = intactWith(
        "seam", {"CREATE TABLE P (id INTEGER PRIMARY KEY, note TEXT)",
                 "CREATE INDEX P_note ON P (note)", "CREATE VIEW P_view AS SELECT note FROM P",
                 "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) "
                 "INSERT INTO P SELECT i, 'note ' || i FROM s",
                 "CREATE TABLE U (id INTEGER PRIMARY KEY, code TEXT UNIQUE)",
                 "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 50) "
                 "INSERT INTO U SELECT i, 'code ' || i FROM s"});
    const PageMap map = pageMapOf(intact);
    const auto& leaves = map.leaves.at("UserRecorder");
    // The person's tables: their rows, and what each row's text begins with.
    const std::map<std::string, std::pair<int, std::string>> persons = {{"P", {300, "'note "}},
                                                                         {"U", {50, "'code "}}};
    struct Case {
        std::string what;
        std::string finding;
        std::set<std::string> leftOut;  // objects not in the result, named
        std::string aside;              // the person's table whose every row is set aside
        bool ends;                      // the repair ends with 3049
    };
    const std::vector<Case> cases = {
        {"a person's index", "row 12 missing from index P_note", {"P_note"}, "", false},
        {"a person's view", "malformed view (P_view)", {"P_view"}, "", false},
        {"a person's table", "NULL value in P.note", {"P", "P_note"}, "P", false},
        {"a person's table, by its key", "row not in PRIMARY KEY order for P", {"P", "P_note"},
         "P", false},
        {"a person's UNIQUE column: its table",
         "non-unique entry in index sqlite_autoindex_U_1",
         {"U"},
         "U",
         false},
        {"a program table", "NULL value in UserRecorder.Food", {}, "", true},
        {"a program table's index", "wrong # of entries in index UserRecorder_Food", {}, "",
         true},
    };
    for (const Case& c : cases) {
        std::string bytes = fileBytes(intact);
        writePage(bytes, map, leaves[leaves.size() / 2], randomPage(map, 5));
        const auto path = copyOf(bytes);
        const ScopedResultFinding finding(c.finding);
        if (c.ends) {
            try {
                repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
                ADD_FAILURE() << c.what << ": repaired";
            } catch (const basic::Error& error) {
                EXPECT_EQ(error.number(), err::DatabaseDamaged) << c.what;
                EXPECT_EQ(error.description(), "The rows salvaged from '" + path.string() +
                                                   "' failed their check: " + c.finding)
                    << c.what;
            }
            EXPECT_EQ(fileBytes(path), bytes) << c.what;
            EXPECT_EQ(filesBeside(path.parent_path()), std::set<std::string>{"Profiles.db"})
                << c.what;
            continue;
        }
        const RepairResult result =
            repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        std::set<std::string> named;
        for (const auto& object : result.notMade)
            if (object.what.starts_with("left out"))
                named.insert(object.name);
        EXPECT_EQ(named, c.leftOut) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        for (const auto& object : c.leftOut)
            EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = ?", {object})
                          .toInteger(),
                      0)
                << c.what << ": " << object << " is in the result";
        for (const auto& [table, rows] : persons)
            if (table == c.aside) {
                EXPECT_EQ(result.setAsideFrom.at(table), rows.first) << c.what;
                EXPECT_EQ(countOf(rowsSetAside(result.unplacedFile), rows.second), rows.first)
                    << c.what;
            } else {
                EXPECT_EQ(db.scalar("SELECT count(*) FROM " + table).toInteger(), rows.first)
                    << c.what;
            }
        const auto files = filesBeside(path.parent_path());
        EXPECT_EQ(countOf(files, ".damaged-"), 1) << c.what;
        EXPECT_LE(countOf(files, ".unplaced-"), 1) << c.what;
        EXPECT_EQ(countOf(files, ".tmp"), 0) << c.what;
    }
}

// Damage only an index holds leaves every table whole: the file is
// compacted, its indexes made again, and passes the next start's check.
TEST_F(ResultCheckRepair, AnIndexRootDamagedIsCompactedAsBefore) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const PageMap map = pageMapOf(intact);
    std::string bytes = fileBytes(intact);
    writePage(bytes, map, map.roots.at("UserRecorder_Food"), randomPage(map, 9));
    const auto path = copyOf(bytes);
    ScopedWriteFault counter(0);
    const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
    const auto named = counter.writesNamed();
    EXPECT_EQ(std::count(named.begin(), named.end(), std::string("salvaged copy")), 0);
    EXPECT_TRUE(result.lost.empty());
    EXPECT_EQ(result.unplacedRows, 0);
    testing::expectSoundAtNextStart(path, "an index root damaged", profilesSchema());
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_EQ(db.scalar("PRAGMA integrity_check").toText(), "ok");
}

}  // namespace
}  // namespace tavora::db

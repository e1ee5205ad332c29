#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/row_verdicts.h"
#include "repair_test_support.h"

// A UNIQUE index the salvaged rows break, the program's or a person's: it is
// made, and of the rows of a key it finds twice, those an index of the table
// read whole denies are set aside; where no whole index tells them apart,
// every row of the key is.  What is set aside is told under the table's
// name; the next start finds the file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

// Every page of each of `indexes` made random.
void randomIndexes(std::string& bytes, const PageMap& map,
                   const std::vector<std::string>& indexes) {
    for (const auto& index : indexes)
        for (const auto* pages : {&map.leaves, &map.interior})
            if (pages->contains(index))
                for (const std::int64_t page : pages->at(index))
                    writePage(bytes, map, page, randomPage(map, static_cast<unsigned>(page)));
}

// The rows of `table` set aside: `aside` of the unplaced file's rows, each
// for `reason` (when one is given), and the count told.
void expectSetAside(const RepairResult& result, const std::string& table,
                    const std::vector<std::string>& aside, const char* reason,
                    const std::string& what) {
    EXPECT_EQ(result.setAsideFrom.contains(table) ? result.setAsideFrom.at(table) : 0,
              static_cast<std::int64_t>(aside.size()))
        << what;
    const auto rows = rowsSetAside(result.unplacedFile);
    std::string held;
    for (const auto& row : rows)
        held += " " + row;
    EXPECT_EQ(rows.size(), aside.size()) << what << ":" << held;
    for (const auto& row : aside)
        EXPECT_TRUE(std::any_of(rows.begin(), rows.end(),
                                [&](const std::string& kept) { return kept.starts_with(row); }))
            << what << ": " << row;
    if (reason && !aside.empty()) {
        auto db = Database::open(result.unplacedFile, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT group_concat(DISTINCT Reason) FROM UnplacedRows").toText(),
                  reason)
            << what;
    }
    EXPECT_EQ(std::any_of(result.lost.begin(), result.lost.end(),
                          [&](const LostRows& lost) { return lost.table == table; }),
              !aside.empty())
        << what;
}

// The person's table C made in `path` (its statement `table`, 400 rows
// of codes, then `made` on it), and the file's bytes with one row's code
// `from` changed into `to` on C's leaf; false when no leaf of C holds it.
bool codeChanged(const std::filesystem::path& path, const std::string& table,
                 const std::vector<std::string>& made, const std::string& from,
                 const std::string& to, std::string& bytes, PageMap& map) {
    {
        auto db = Database::open(path);
        auto tx = db.transaction();
        db.execute("CREATE TABLE " + table);
        insertCodes(db, "INSERT INTO C (id, code, note) VALUES (?, ?, ?)", 400);
        for (const auto& statement : made)
            db.execute(statement);
        tx.commit();
    }
    bytes = fileBytes(path);
    map = pageMapOf(path);
    bool changed = false;
    for (const std::int64_t leaf : map.leaves.at("C"))
        changed = changed || replaceInPage(bytes, map, leaf, from, to);
    return changed;
}

class RepeatedKeysRepair : public RepairEvidence {};

// Recipes.db, 2,000 RecipeFood rows; row 54's food changed on its leaf into
// the same recipe's next row's (RecipeID 5, FoodCode 1003 made 1004), so
// that the rows break the program's RecipeFood_Recipe_Food.
TEST_F(RepeatedKeysRepair, TheProgramsUniqueIndexKeepsTheRowsAWholeIndexNames) {
    const ProgramSchema recipes = recipesSchema();
    struct Case {
        std::string what;
        std::vector<std::string> random;  // the indexes whose pages are made random
        std::vector<std::string> aside;   // the rows set aside, as "rowid|fields"
        const char* reason;               // theirs, when the salvage's writer sets them aside
    };
    const std::vector<Case> cases = {
        {"every index random",
         {"RecipeFood_Recipe_Food", "RecipeFood_Food"},
         {"54|5|1004|'food 54'", "55|5|1004|'food 55'"},
         why::kKeyRepeated},
        {"RecipeFood_Food whole", {"RecipeFood_Recipe_Food"}, {"54|5|1004|'food 54'"}, nullptr},
        {"the UNIQUE index whole", {"RecipeFood_Food"}, {"54|5|1004|'food 54'"}, nullptr},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto folder = folder_ / ("recipes" + std::to_string(++copy));
        std::filesystem::create_directory(folder);
        const auto path = folder / "Recipes.db";
        std::string bytes = recipesWithARepeatedFood(path);
        const PageMap map = pageMapOf(path);
        randomIndexes(bytes, map, c.random);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        RepairResult result;
        ASSERT_NO_THROW(result = repairAndCompact(path, RepairScope::SalvageRows, recipes))
            << c.what;
        testing::expectSoundAtNextStart(path, c.what, recipes);
        expectSetAside(result, "RecipeFood", c.aside, c.reason, c.what);
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM RecipeFood").toInteger(),
                  2000 - static_cast<std::int64_t>(c.aside.size()))
            << c.what;
        if (c.aside.size() == 1) {
            EXPECT_EQ(db.scalar("SELECT group_concat(FoodName) FROM RecipeFood WHERE "
                                "RecipeID = 5 AND FoodCode = 1004")
                          .toText(),
                      "food 55")
                << c.what;
        }
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = "
                            "'RecipeFood_Recipe_Food'")
                      .toInteger(),
                  1)
            << c.what;
    }
}

// A person's table C of 400 rows, row 7's code made row 3's on its leaf,
// with a UNIQUE index on the code (or a partial one) and an index on the
// code and the note.
TEST_F(RepeatedKeysRepair, APersonsUniqueIndexKeepsTheRowsAWholeIndexNames) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string table;
        std::string unique;
        std::vector<std::string> random;  // the indexes whose pages are made random
        std::vector<std::string> aside;   // the rows set aside, as "key|fields"
        const char* reason;               // theirs, when the salvage's writer sets them aside
        std::vector<std::string> named;   // the objects the box names
    };
    const std::string rowid = "C (id INTEGER PRIMARY KEY, code TEXT, note TEXT)";
    const std::string unique = "CREATE UNIQUE INDEX C_code ON C (code)";
    const std::string partial = "CREATE UNIQUE INDEX C_code ON C (code) WHERE note IS NOT NULL";
    const std::vector<std::string> row3And7 = {"3|NULL|'c0003'|'note 3'",
                                               "7|NULL|'c0003'|'note 7'"};
    const std::vector<std::string> row7 = {"7|NULL|'c0003'|'note 7'"};
    const std::vector<Case> cases = {
        {"every index random",
         rowid,
         unique,
         {"C_code", "C_code_note"},
         row3And7,
         why::kKeyRepeated,
         {}},
        {"C_code_note whole", rowid, unique, {"C_code"}, row7, nullptr, {}},
        {"the UNIQUE index whole", rowid, unique, {"C_code_note"}, row7, nullptr, {}},
        {"partial, every index random",
         rowid,
         partial,
         {"C_code", "C_code_note"},
         row3And7,
         why::kKeyRepeated,
         {}},
        {"partial, C_code_note whole", rowid, partial, {"C_code"}, row7, nullptr, {}},
        {"the partial UNIQUE index whole",
         rowid,
         partial,
         {"C_code_note"},
         row7,
         why::kKeyDenied,
         {}},
        // A key of a table without rowids as one of a table with them.
        {"without rowids, every index random",
         "C (id INTEGER, code TEXT, note TEXT, PRIMARY KEY (id)) WITHOUT ROWID",
         unique,
         {"C_code", "C_code_note"},
         {"0|3|'c0003'|'note 3'", "0|7|'c0003'|'note 7'"},
         why::kKeyRepeated,
         {}},
        {"without rowids, C_code_note whole",
         "C (id INTEGER, code TEXT, note TEXT, PRIMARY KEY (id)) WITHOUT ROWID",
         unique,
         {"C_code"},
         {"0|7|'c0003'|'note 7'"},
         nullptr,
         {}},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "person" + std::to_string(++copy), "Profiles.db");
        std::string bytes;
        PageMap map;
        ASSERT_TRUE(codeChanged(path, c.table,
                                {c.unique, "CREATE INDEX C_code_note ON C (code, note)"}, "c0007",
                                "c0003", bytes, map))
            << c.what;
        randomIndexes(bytes, map, c.random);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        expectSetAside(*repaired, "C", c.aside, c.reason, c.what);
        std::vector<std::string> named;
        for (const auto& object : repaired->notMade)
            named.push_back(object.name);
        EXPECT_EQ(named, c.named) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM C").toInteger(),
                  400 - static_cast<std::int64_t>(c.aside.size()))
            << c.what;
        if (c.aside.size() == 1) {
            EXPECT_EQ(db.scalar("SELECT group_concat(note) FROM C WHERE code = 'c0003'").toText(),
                      "note 3")
                << c.what;
        }
        EXPECT_EQ(
            db.scalar("SELECT count(*) FROM sqlite_master WHERE sql = ?", {c.unique}).toInteger(),
            c.named.empty() ? 1 : 0)
            << c.what;
    }
}

// A key of a table's own statement (a UNIQUE column, a PRIMARY KEY that is
// not the rowid's, a table without rowids' key) repeated by one row's value
// changed on its leaf, every page of its index random: the rows of the key
// are found among the rows read, and no whole index telling them apart,
// both are set aside and told, whichever of them the changed one is; with
// an index on the code and the note read whole, the changed row alone.  An
// unrelated leaf random, the rows are salvaged.
TEST_F(RepeatedKeysRepair, ATablesOwnKeySetsAsideEveryRowOfARepeatedKey) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string table;
        std::string changedTo;    // the changed row's new code, another row's under the key
        bool wholeIndex = false;  // an index on the code and the note, read whole
    };
    const std::vector<Case> cases = {
        {"a UNIQUE column, an index whole",
         "C (id INTEGER PRIMARY KEY, code TEXT UNIQUE, note TEXT)", "c", true},
        {"a UNIQUE column of a table without rowids, an index whole",
         "C (id INTEGER PRIMARY KEY, code TEXT UNIQUE, note TEXT) WITHOUT ROWID", "c", true},
        {"a UNIQUE column", "C (id INTEGER PRIMARY KEY, code TEXT UNIQUE, note TEXT)", "c"},
        {"a UNIQUE column of NOCASE",
         "C (id INTEGER PRIMARY KEY, code TEXT COLLATE NOCASE UNIQUE, note TEXT)", "C"},
        {"a text PRIMARY KEY", "C (id INTEGER, code TEXT PRIMARY KEY, note TEXT)", "c"},
        {"a table without rowids' key",
         "C (id INTEGER, code TEXT PRIMARY KEY, note TEXT) WITHOUT ROWID", "c"},
    };
    int copy = 0;
    for (const auto& c : cases) {
        // Row 3 given row 7's code, and row 7 given row 3's.
        for (const auto& [from, to] : {std::pair{3, 7}, std::pair{7, 3}}) {
            const std::string what = c.what + ", row " + std::to_string(from) + " given row " +
                                     std::to_string(to) + "'s code";
            const auto path =
                copyInFolder(intact, "own" + std::to_string(++copy), "Profiles.db");
            std::vector<std::string> made;
            if (c.wholeIndex)
                made.push_back("CREATE INDEX C_code_note ON C (code, note)");
            std::string bytes;
            PageMap map;
            ASSERT_TRUE(codeChanged(path, c.table, made, "c000" + std::to_string(from),
                                    c.changedTo + "000" + std::to_string(to), bytes, map))
                << what;
            randomIndexes(bytes, map, {"sqlite_autoindex_C_1"});
            // An unrelated leaf random: the rows are salvaged.
            writePage(bytes, map, map.leaves.at("MPWaterCoffee").front(), randomPage(map, 7));
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

            const auto repaired = repairedSound(path, what);
            if (!repaired)
                continue;
            EXPECT_TRUE(repaired->notMade.empty()) << what;
            const std::set<std::string> aside =
                c.wholeIndex ? std::set<std::string>{"'note " + std::to_string(from) + "'"}
                             : std::set<std::string>{"'note 3'", "'note 7'"};
            EXPECT_EQ(repaired->setAsideFrom.contains("C") ? repaired->setAsideFrom.at("C") : 0,
                      static_cast<std::int64_t>(aside.size()))
                << what;
            std::set<std::string> notes;
            for (const auto& row : rowsSetAside(repaired->unplacedFile))
                notes.insert(row.substr(row.rfind('|') + 1));
            EXPECT_EQ(notes, aside) << what;
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar("SELECT count(*) FROM C").toInteger(),
                      400 - static_cast<std::int64_t>(aside.size()))
                << what;
            EXPECT_EQ(db.scalar("SELECT count(*) FROM C WHERE code = 'c000' || ?",
                                {std::int64_t{to}})
                          .toInteger(),
                      c.wholeIndex ? 1 : 0)
                << what;
        }
    }
}

}  // namespace
}  // namespace tavora::db

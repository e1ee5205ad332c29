#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "another_tool.h"
#include "platform/db/connection.h"
#include "platform/db/repair/lost_index_entries.h"
#include "repair_test_support.h"

// A person's own objects that this SQLite cannot make again as the file
// holds them (a collation or function another tool gave its connection, a
// newer SQLite's syntax), and a person's UNIQUE index the rows break, in a
// file the repair salvages: every object is made, or named in the box; every
// row is kept, or set aside and told under its table's name; the next start
// finds the file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

using another_tool::asAnotherTool;

constexpr int kRowsOfC = 400;

// The rows of the person's table C, as "id|code|note|extra".
std::set<std::string> rowsOfC(const std::filesystem::path& path, const std::string& extra) {
    auto db = Database::open(path, {.readOnly = true});
    std::set<std::string> rows;
    db.forEachRow("SELECT id || '|' || quote(code) || '|' || quote(note) || '|' || quote(" + extra +
                      ") FROM C",
                  {}, [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// A table Gone of 300 rows, to be dropped once the objects made after it
// are: its leaves go on the list of free pages, rows and all; and tables
// whose long statements fill the list of tables' leaves, so that the
// entries made next lie on its last leaf.
void addGoneAndFillTheList(Database& db) {
    db.execute("CREATE TABLE Gone (id INTEGER PRIMARY KEY, note TEXT)");
    db.execute(
        "INSERT INTO Gone WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
        "FROM n WHERE i < 300) SELECT i, printf('gone %d %.50c', i, 'g') FROM n");
    for (int n = 1; n <= 24; ++n)
        db.execute("CREATE TABLE Pad" + std::to_string(n) + " (a TEXT /* " + std::string(300, 'p') +
                   " */)");
}

// The last leaf of the list of tables written over with zeros, or with a
// leaf of Gone's that the list of free pages names.
void loseTheListsLastLeaf(std::string& bytes, const PageMap& map, bool copyOfFreeLeaf,
                          const std::string& what) {
    std::string content(static_cast<std::size_t>(map.pageSize), '\0');
    if (copyOfFreeLeaf) {
        const std::string trunk = pageBytes(bytes, map, map.firstTrunk);
        std::int64_t leaf = 0;
        for (int i = 8; i < 12; ++i)
            leaf = leaf * 256 + static_cast<unsigned char>(trunk[static_cast<std::size_t>(i)]);
        content = pageBytes(bytes, map, leaf);
        ASSERT_EQ(content[0], '\x0d') << what;
    }
    writePage(bytes, map, map.leaves.at("sqlite_master").back(), content);
}

class PersonsObjectsRepair : public RepairEvidence {
  protected:
    // "Persons.db" in a folder of its own, `name`.
    std::filesystem::path personsFileIn(const std::string& name) {
        const auto data = folder_ / name;
        std::filesystem::create_directory(data);
        return data / "Persons.db";
    }
};

TEST_F(PersonsObjectsRepair, EveryObjectIsMadeOrNamedAndEveryRowKeptOrTold) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    enum class Damage { UnrelatedLeaf, OwnLeaf };
    struct Case {
        std::string what;
        std::string table;  // the person's table C, as another tool made it
        std::vector<std::pair<std::string, std::string>> others;  // its indexes: name, statement
        std::string extra;            // a column of C read back beside id, code, note
        std::set<std::string> named;  // the objects the box names
        bool everyRowAside = false;   // no row can go in C
        bool repeatedKey = false;     // row 7's code made row 3's, C's index pages random
        std::string newer = {};       // a view a newer SQLite wrote
    };
    const std::vector<Case> cases = {
        {"a column of an unknown collation, and an index on it",
         "C (id INTEGER PRIMARY KEY, code TEXT COLLATE myc, note TEXT)",
         {{"C_code", "CREATE INDEX C_code ON C (code)"}},
         "note",
         {"C_code"}},
        {"a STORED generated column calling a newer SQLite's function",
         "C (id INTEGER PRIMARY KEY, code TEXT, note TEXT, "
         "size INTEGER GENERATED ALWAYS AS (octet_length(note)) STORED)",
         {{"C_size", "CREATE INDEX C_size ON C (size)"}},
         "size",
         {}},
        {"a VIRTUAL generated column calling an unknown function, then a plain one",
         "C (id INTEGER PRIMARY KEY, code TEXT, v GENERATED ALWAYS AS (myf(code)) VIRTUAL, "
         "note TEXT)",
         {},
         "note",
         {}},
        {"a CHECK calling an unknown function",
         "C (id INTEGER PRIMARY KEY, code TEXT, note TEXT CHECK (myf(note) > 0))",
         {{"C_note", "CREATE INDEX C_note ON C (note)"}},
         "note",
         {}},
        {"a UNIQUE key of an unknown collation",
         "C (id INTEGER PRIMARY KEY, code TEXT UNIQUE "
         "COLLATE myc, note TEXT)",
         {},
         "note",
         {}},
        {"a view of a newer SQLite's syntax",
         "C (id INTEGER PRIMARY KEY, code TEXT, note TEXT)",
         {},
         "note",
         {"V"},
         false,
         false,
         "CREATE VIEW V AS SELECT group_concat(code ORDER BY id) FROM C"},
        {"a UNIQUE index the rows break",
         "C (id INTEGER PRIMARY KEY, code TEXT, note TEXT)",
         {{"C_code", "CREATE UNIQUE INDEX C_code ON C (code)"}},
         "note",
         {},
         false,
         true},
        {"a partial UNIQUE index the rows break",
         "C (id INTEGER PRIMARY KEY, code TEXT, note TEXT)",
         {{"C_code", "CREATE UNIQUE INDEX C_code ON C (code) WHERE note IS NOT NULL"}},
         "note",
         {},
         false,
         true},
    };
    int copy = 0;
    for (const auto& c : cases) {
        for (const Damage damage : {Damage::UnrelatedLeaf, Damage::OwnLeaf}) {
            const std::string what = c.what + (damage == Damage::OwnLeaf ? ", a leaf of C's random"
                                                                         : ", an unrelated "
                                                                           "leaf random");
            const auto path = copyInFolder(intact, "case" + std::to_string(++copy), "Profiles.db");
            {
                auto db = Database::open(path);
                asAnotherTool(db);
                auto tx = db.transaction();
                db.execute("CREATE TABLE " + c.table);
                insertCodes(db, "INSERT INTO C (id, code, note) VALUES (?, ?, ?)", kRowsOfC);
                for (const auto& [name, other] : c.others)
                    db.execute(other);
                tx.commit();
            }
            const auto before = rowsOfC(path, c.extra);
            const PageMap map = pageMapOf(path);
            if (!c.newer.empty()) {
                auto db = Database::open(path);
                db.execute("PRAGMA writable_schema = ON");
                db.execute(
                    "INSERT INTO sqlite_master (type, name, tbl_name, rootpage, sql) "
                    "VALUES ('view', 'V', 'V', 0, ?)",
                    {c.newer});
            }
            std::string bytes = fileBytes(path);
            std::set<std::string> expected = c.everyRowAside ? std::set<std::string>{} : before;
            if (c.repeatedKey) {
                bool changed = false;
                for (const std::int64_t leaf : map.leaves.at("C"))
                    changed = changed || replaceInPage(bytes, map, leaf, "c0007", "c0003");
                ASSERT_TRUE(changed) << what;
                for (const auto* pages : {&map.leaves, &map.interior})
                    if (pages->contains("C_code"))
                        for (const std::int64_t page : pages->at("C_code"))
                            writePage(bytes, map, page,
                                      randomPage(map, static_cast<unsigned>(page)));
                std::erase_if(expected, [](const std::string& row) {
                    return row.starts_with("3|") || row.starts_with("7|");
                });
            }
            const auto& own = map.leaves.at("C");
            const std::int64_t leaf = damage == Damage::OwnLeaf
                                          ? own[own.size() / 2]
                                          : map.leaves.at("MPWaterCoffee").front();
            const int lostOnLeaf = damage == Damage::OwnLeaf ? cellsOn(bytes, map, leaf) : 0;
            writePage(bytes, map, leaf, randomPage(map, 7));
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

            const auto repaired = repairedSound(path, what);
            if (!repaired)
                continue;
            const RepairResult& result = *repaired;
            std::set<std::string> named;
            for (const auto& object : result.notMade)
                named.insert(object.name);
            EXPECT_EQ(named, c.named) << what;
            // The file's own statements, as the file held them.
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'C'").toText(),
                      "CREATE TABLE " + c.table)
                << what;
            for (const auto& [name, other] : c.others)
                EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE sql = ?", {other})
                              .toInteger(),
                          c.named.contains(name) ? 0 : 1)
                    << what << ": " << other;
            db.close();
            const auto now = rowsOfC(path, c.extra);
            EXPECT_TRUE(std::includes(expected.begin(), expected.end(), now.begin(), now.end()))
                << what;
            EXPECT_EQ(now.size() + (c.everyRowAside ? 0 : static_cast<std::size_t>(lostOnLeaf)),
                      expected.size())
                << what;
            // What C lost is told under its name: its rows set aside, or
            // counted lost.
            const auto aside = rowsSetAside(result.unplacedFile);
            const std::int64_t asideFromC =
                result.setAsideFrom.contains("C") ? result.setAsideFrom.at("C") : 0;
            if (c.everyRowAside) {
                EXPECT_GE(asideFromC, kRowsOfC - lostOnLeaf) << what;
            }
            if (c.repeatedKey) {
                EXPECT_TRUE(aside.contains("3|NULL|'c0003'|'note 3'")) << what;
                EXPECT_TRUE(aside.contains("7|NULL|'c0003'|'note 7'")) << what;
                EXPECT_GE(asideFromC, 2) << what;
            }
            if (now.size() < before.size()) {
                EXPECT_TRUE(std::any_of(result.lost.begin(), result.lost.end(),
                                        [](const LostRows& lost) { return lost.table == "C"; }))
                    << what;
            }
        }
    }
}

// A person's virtual tables: their shadow tables are made and filled as any
// table, the virtual table's entry is written as the file held it, and its
// module's set-up never runs.  With an unrelated leaf random, the same query
// answers the same and the module's check passes; with a leaf of a shadow
// table random, a full-text table that keeps its own content has its index
// made again from the content read, its check passing; one its module
// cannot read, or an rtree its module's check refuses, is left out, its
// shadow tables kept as plain tables.  The next start finds the file sound.
TEST_F(PersonsObjectsRepair, AVirtualTableIsKeptOrNamed) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        std::string create;
        std::string insert;  // ?1: a row's number
        std::string query;
        std::string shadow;  // the shadow table a leaf of which is made random
        // Its module cannot read it, or its check refuses it, with that leaf
        // random: it is left out, its shadow tables kept as plain tables.
        bool unreadable = false;
    };
    const std::vector<Case> cases = {
        {"fts5", "CREATE VIRTUAL TABLE F USING fts5(title, body)",
         "INSERT INTO F (rowid, title, body) VALUES (?1, 'doc ' || ?1, "
         "'word' || (?1 % 7) || ' text ' || ?1)",
         "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'", "F_content"},
        {"fts5 without content of its own",
         "CREATE VIRTUAL TABLE F USING fts5(title, body, content='')",
         "INSERT INTO F (rowid, title, body) VALUES (?1, 'doc ' || ?1, "
         "'word' || (?1 % 7) || ' text ' || ?1)",
         "SELECT group_concat(rowid) FROM F WHERE F MATCH 'word3'", "F_data", true},
        {"fts4", "CREATE VIRTUAL TABLE F USING fts4(title, body)",
         "INSERT INTO F (docid, title, body) VALUES (?1, 'doc ' || ?1, "
         "'word' || (?1 % 7) || ' text ' || ?1)",
         "SELECT group_concat(docid) FROM F WHERE F MATCH 'word3'", "F_content"},
        {"rtree", "CREATE VIRTUAL TABLE F USING rtree(id, x0, x1, y0, y1)",
         "INSERT INTO F VALUES (?1, ?1, ?1 + 1, ?1 % 50, ?1 % 50 + 1)",
         "SELECT group_concat(id) FROM F WHERE x0 >= 100 AND x1 <= 300", "F_node", true},
    };
    int copy = 0;
    for (const auto& c : cases) {
        for (const bool own : {false, true}) {
            const std::string what = c.what + (own ? ", a leaf of " + c.shadow + " random"
                                                   : ", an unrelated leaf random");
            const auto path =
                copyInFolder(intact, "virtual" + std::to_string(++copy), "Profiles.db");
            std::string answer;
            {
                auto db = Database::open(path);
                auto tx = db.transaction();
                db.execute(c.create);
                for (int n = 1; n <= 800; ++n)
                    db.execute(c.insert, {std::int64_t{n}});
                tx.commit();
                answer = db.scalar(c.query).toText();
            }
            std::string bytes = fileBytes(path);
            const PageMap map = pageMapOf(path);
            const auto& leaves = map.leaves.at(own ? c.shadow : "MPWaterCoffee");
            ASSERT_TRUE(!own || leaves.size() > 2) << what;
            writePage(bytes, map, leaves[leaves.size() / 2], randomPage(map, 7));
            std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

            const auto repaired = repairedSound(path, what);
            if (!repaired)
                continue;
            std::set<std::string> named;
            for (const auto& object : repaired->notMade)
                named.insert(object.name + ": " + object.what);
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar("SELECT sql FROM sqlite_master WHERE name = 'F'").toTextOrEmpty(),
                      own && c.unreadable ? "" : c.create)
                << what;
            if (own && c.unreadable) {
                ASSERT_EQ(named.size(), 1U) << what;
                EXPECT_TRUE(named.begin()->starts_with("F: kept as plain tables: ")) << what;
                EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = ?",
                                    {c.shadow})
                              .toInteger(),
                          1)
                    << what;
                continue;
            }
            if (own) {
                // Made again from the content read: its own check passes.
                EXPECT_TRUE(named.empty()) << what;
                auto written = Database::open(path);
                EXPECT_NO_THROW(written.execute("INSERT INTO F (F) VALUES ('integrity-check')"))
                    << what;
                continue;
            }
            EXPECT_TRUE(named.empty()) << what;
            EXPECT_EQ(db.scalar(c.query).toText(), answer) << what;
        }
    }
}

// The program's own UNIQUE index RecipeFood_Recipe_Food broken by the rows
// (one row's food changed on its leaf into the same recipe's next row's,
// every page of both RecipeFood indexes random): one repair makes the
// index, the two rows of that key set aside and told; the next start finds
// the file sound.
TEST_F(PersonsObjectsRepair, TheProgramsUniqueIndexTheRowsBreakIsMade) {
    const ProgramSchema recipes = recipesSchema();
    const auto path = folder_ / "Recipes.db";
    std::string bytes = recipesWithARepeatedFood(path);
    const PageMap map = pageMapOf(path);
    for (const char* index : {"RecipeFood_Recipe_Food", "RecipeFood_Food"})
        for (const auto* pages : {&map.leaves, &map.interior})
            if (pages->contains(index))
                for (const std::int64_t page : pages->at(index))
                    writePage(bytes, map, page, randomPage(map, static_cast<unsigned>(page)));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const RepairResult result = repairAndCompact(path, RepairScope::SalvageRows, recipes);
    testing::expectSoundAtNextStart(path, "the repaired recipe file", recipes);
    EXPECT_EQ(result.setAsideFrom.contains("RecipeFood") ? result.setAsideFrom.at("RecipeFood") : 0,
              2);
    const auto aside = rowsSetAside(result.unplacedFile);
    for (const char* row : {"54|5|1004|'food 54'", "55|5|1004|'food 55'"})
        EXPECT_TRUE(std::any_of(aside.begin(), aside.end(), [&](const std::string& kept) {
            return kept.starts_with(row);
        })) << row;
    auto db = Database::open(path, {.readOnly = true});
    EXPECT_EQ(db.scalar("SELECT count(*) FROM RecipeFood").toInteger(), 1998);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'RecipeFood_Recipe_Food'")
                  .toInteger(),
              1);
}

// A person's table C whose root (an interior page) was copied over the leaf
// root of another table, its own root written over by its first leaf, beside
// a table D of C's columns and no index: the pages C's tree lost lie under
// the other table's root, where C's rows fit both C and D.  D's whole tree
// holds their rowids, with other values: they are not D's.  Where C's whole
// index names each of them as it is, they go back to C; without one, they
// are set aside and told as C's.
TEST_F(PersonsObjectsRepair, PagesATableLostUnderAnothersRootAreItsOwn) {
    struct Case {
        std::string what;
        std::vector<std::string> statements;  // making C
        bool indexed = true;                  // C's rows placed, none set aside
    };
    const std::vector<Case> cases = {
        {"a UNIQUE constraint",
         {"CREATE TABLE C (id INTEGER PRIMARY KEY, code TEXT UNIQUE, label TEXT)"}},
        {"a UNIQUE index",
         {"CREATE TABLE C (id INTEGER PRIMARY KEY, code TEXT, label TEXT)",
          "CREATE UNIQUE INDEX C_code ON C (code)"}},
        {"an index",
         {"CREATE TABLE C (id INTEGER PRIMARY KEY, code TEXT, label TEXT)",
          "CREATE INDEX C_label ON C (label, code)"}},
        {"no index", {"CREATE TABLE C (id INTEGER PRIMARY KEY, code TEXT, label TEXT)"}, false},
    };
    constexpr int kRows = 400;
    for (const Case& c : cases) {
        const auto path = personsFileIn("lost root, " + c.what);
        {
            auto db = Database::create(path);
            for (const auto& statement : c.statements)
                db.execute(statement);
            db.execute("CREATE TABLE D (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
            db.execute("CREATE TABLE Counters (name TEXT, seq INTEGER)");
            auto tx = db.transaction();
            for (int row = 1; row <= kRows; ++row) {
                db.execute("INSERT INTO C VALUES (?, ?, ?)",
                           {std::int64_t{row}, "code " + std::to_string(row),
                            "label " + std::to_string(row)});
                db.execute("INSERT INTO D VALUES (?, ?, ?)",
                           {std::int64_t{row}, "doc " + std::to_string(row),
                            "body " + std::to_string(row)});
            }
            db.execute("INSERT INTO Counters VALUES ('C', ?)", {std::int64_t{kRows}});
            tx.commit();
        }
        const PageMap map = pageMapOf(path);
        ASSERT_TRUE(map.interior.contains("C")) << c.what;
        std::string bytes = fileBytes(path);
        const std::int64_t root = map.roots.at("C");
        writePage(bytes, map, map.roots.at("Counters"), pageBytes(bytes, map, root));
        writePage(bytes, map, root, pageBytes(bytes, map, map.leaves.at("C").front()));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const RepairResult result = repairAndCompact(path);
        auto db = Database::open(path, {.readOnly = true});
        const std::int64_t kept = db.scalar("SELECT count(*) FROM C").toInteger();
        const std::int64_t aside =
            result.setAsideFrom.contains("C") ? result.setAsideFrom.at("C") : 0;
        EXPECT_EQ(kept + aside, kRows) << c.what;
        EXPECT_EQ(aside, c.indexed ? 0 : kRows - kept) << c.what;
        if (c.indexed) {
            EXPECT_EQ(result.ownedByNoTable, 0) << c.what;
        }
        EXPECT_EQ(db.scalar("SELECT count(*) FROM D").toInteger(), kRows) << c.what;
    }
}
// An older copy of a person's table A's first leaf written over its last:
// its rows lie outside the range the dividers give the page, and the rows
// where the dividers lead hold their rowids with other values, so A's tree
// denies them.  They are set aside and told as the one table whose shape
// they fit, A where B's columns are others; where B is of A's columns and
// no index tells the two apart, as no table's, never as A's on the word of
// the tree that denies them.
TEST_F(PersonsObjectsRepair, RowsTheirOwnTreeDeniesAreToldByTheirShape) {
    struct Case {
        std::string what;
        std::string b;  // the statement making B
        bool toldAsA;   // the denied rows told as A's, else as no table's
    };
    const std::vector<Case> cases = {
        {"B of other columns",
         "CREATE TABLE B (id INTEGER PRIMARY KEY, n INTEGER, m INTEGER, o INTEGER)", true},
        {"B of A's columns", "CREATE TABLE B (id INTEGER PRIMARY KEY, data BLOB)", false},
    };
    constexpr int kRows = 400;
    for (const Case& c : cases) {
        const auto path = personsFileIn("denied by its tree, " + c.what);
        {
            auto db = Database::create(path);
            db.execute("CREATE TABLE A (id INTEGER PRIMARY KEY, data BLOB)");
            db.execute(c.b);
            auto tx = db.transaction();
            for (int row = 1; row <= kRows; ++row)
                db.execute("INSERT INTO A VALUES (?, randomblob(40))", {std::int64_t{row}});
            db.execute("INSERT INTO B (id) VALUES (1)");
            tx.commit();
        }
        PageMap map = pageMapOf(path);
        ASSERT_GE(map.leaves.at("A").size(), 3U) << c.what;
        const std::int64_t first = map.leaves.at("A").front();
        const std::int64_t last = map.leaves.at("A").back();
        const std::string older = pageBytes(fileBytes(path), map, first);
        {
            auto db = Database::open(path);
            db.execute("UPDATE A SET data = randomblob(40)");
        }
        map = pageMapOf(path);
        ASSERT_EQ(map.leaves.at("A").front(), first) << c.what;
        std::string bytes = fileBytes(path);
        const int denied = cellsOn(bytes, map, first);
        writePage(bytes, map, last, older);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const RepairResult result = repairAndCompact(path);
        const std::int64_t asideFromA =
            result.setAsideFrom.contains("A") ? result.setAsideFrom.at("A") : 0;
        EXPECT_EQ(asideFromA, c.toldAsA ? denied : 0) << c.what;
        EXPECT_EQ(result.ownedByNoTable, c.toldAsA ? 0 : denied) << c.what;
        EXPECT_FALSE(result.setAsideFrom.contains("B")) << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
    }
}

// The first row of A's second leaf given the rowid of the first leaf's last
// row, B of A's columns: the dividers lead its rowid to the first leaf,
// which holds it with other values, so A's tree denies the row.  Its page is
// in its place (its other rows lie in the range the dividers give it): the
// row is A's under a damaged key, set aside and told as A's, where its
// shape alone would tell no table.
TEST_F(PersonsObjectsRepair, ARowGivenItsNeighboursRowidIsToldAsItsTables) {
    const auto path = personsFileIn("rowid changed");
    constexpr int kRows = 400;
    {
        auto db = Database::create(path);
        db.execute("CREATE TABLE A (id INTEGER PRIMARY KEY, data BLOB)");
        db.execute("CREATE TABLE B (id INTEGER PRIMARY KEY, data BLOB)");
        auto tx = db.transaction();
        for (int row = 1; row <= kRows; ++row)
            db.execute("INSERT INTO A VALUES (?, randomblob(40))", {std::int64_t{row}});
        db.execute("INSERT INTO B (id) VALUES (1)");
        tx.commit();
    }
    const PageMap map = pageMapOf(path);
    ASSERT_GE(map.leaves.at("A").size(), 3U);
    std::string bytes = fileBytes(path);
    const int lastOfFirst = cellsOn(bytes, map, map.leaves.at("A")[0]);
    const std::int64_t second = map.leaves.at("A")[1];
    std::string content = pageBytes(bytes, map, second);
    const std::size_t cell = static_cast<unsigned char>(content[8]) * 256 +
                             static_cast<unsigned char>(content[9]);
    // A cell of 43 bytes of payload, its rowid one byte long.
    ASSERT_EQ(static_cast<unsigned char>(content[cell + 1]), lastOfFirst + 1);
    content[cell + 1] = static_cast<char>(lastOfFirst);
    writePage(bytes, map, second, content);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    const RepairResult result = repairAndCompact(path);
    ASSERT_TRUE(result.setAsideFrom.contains("A"));
    EXPECT_EQ(result.setAsideFrom.at("A"), 1);
    EXPECT_EQ(result.ownedByNoTable, 0);
    EXPECT_EQ(result.unaccounted, 0);
    auto db = Database::open(path);
    EXPECT_EQ(db.scalar("SELECT count(*) FROM A").toInteger(), kRows - 1);
}

// A leaf of a person's table C, whose UNIQUE index reads whole, written
// over with a leaf from another person's file: the index names none of the
// page's rows.  Rows of C's field count are C's rows, told as C's; rows of
// another field count (a leaf of N, of two columns, which C's columns fit
// as well) are no witness that the page is C's, and are told by their
// shape, never as C's: here as no table's, for N2 is of N's columns.
TEST_F(PersonsObjectsRepair, AnotherFilesLeafOverATableLeafIsToldByItsFieldCount) {
    struct Case {
        std::string what;
        std::string from;  // the table whose leaf of the other file is copied
        bool toldAsC;      // its rows told as C's
    };
    const std::vector<Case> cases = {
        {"a leaf of C", "C", true},
        {"a leaf of N", "N", false},
    };
    constexpr int kRows = 300;
    // The program's user file with the person's tables C, N and N2.
    const auto make = [&](const std::filesystem::path& path, const std::string& whose) {
        std::filesystem::create_directory(path.parent_path());
        std::filesystem::copy_file(userFile(Sizes{}, "base"), path);
        auto db = Database::open(path);
        db.execute("CREATE TABLE C (id INTEGER PRIMARY KEY, code TEXT UNIQUE, label TEXT)");
        db.execute("CREATE TABLE N (nodeno INTEGER PRIMARY KEY, data BLOB)");
        db.execute("CREATE TABLE N2 (nodeno INTEGER PRIMARY KEY, data BLOB)");
        auto tx = db.transaction();
        for (int row = 1; row <= kRows; ++row) {
            const std::string n = std::to_string(row);
            db.execute("INSERT INTO C VALUES (?, ?, ?)",
                       {std::int64_t{row}, whose + " code " + n, whose + " label of row " + n});
            db.execute("INSERT INTO N VALUES (?, randomblob(1000))", {std::int64_t{row}});
            db.execute("INSERT INTO N2 VALUES (?, randomblob(1000))", {std::int64_t{row}});
        }
        tx.commit();
    };
    for (const Case& c : cases) {
        const auto path = folder_ / ("another file's leaf, " + c.what) / "Profiles.db";
        const auto other = folder_ / ("the other file, " + c.what) / "Profiles.db";
        make(path, "my");
        make(other, "their");
        const PageMap map = pageMapOf(path);
        const PageMap theirMap = pageMapOf(other);
        ASSERT_GE(map.leaves.at("C").size(), 3U) << c.what;
        const std::string theirs = fileBytes(other);
        const std::int64_t their = theirMap.leaves.at(c.from).at(1);
        const int copied = cellsOn(theirs, theirMap, their);
        std::string bytes = fileBytes(path);
        writePage(bytes, map, map.leaves.at("C").front(), pageBytes(theirs, theirMap, their));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto result = repairedSound(path, c.what);
        ASSERT_TRUE(result) << c.what;
        const std::int64_t asideFromC =
            result->setAsideFrom.contains("C") ? result->setAsideFrom.at("C") : 0;
        EXPECT_EQ(asideFromC, c.toldAsC ? copied : 0) << c.what;
        EXPECT_EQ(result->ownedByNoTable, c.toldAsC ? 0 : copied) << c.what;
    }
}

// A leaf of a person's table A written over with a leaf of W_v from
// another person's file: W_v indexes the table without rowids W, and the
// page's entries name values this file's W never held; they fit X, a table
// without rowids of untyped columns.  While W's and X's trees read whole no
// row of theirs is lost, and the page's cells are an index's entries: none
// is set aside as a row.  With a leaf of W lost as well, they may be rows,
// and are set aside.
TEST_F(PersonsObjectsRepair, AnIndexPageOverATableLeafIsNoRowsWhileEveryTableOfItsKindIsWhole) {
    struct Case {
        std::string what;
        bool wLeafLost;
    };
    const std::vector<Case> cases = {{"W whole", false}, {"a leaf of W lost", true}};
    constexpr int kRows = 400;
    for (const Case& c : cases) {
        const auto path = personsFileIn("index page over a leaf, " + c.what);
        const auto another = folder_ / ("another person's file, " + c.what);
        for (const auto& [file, person] : {std::pair{path, 0}, std::pair{another, 5}}) {
            auto db = Database::create(file);
            db.execute("CREATE TABLE A (id INTEGER PRIMARY KEY, data TEXT)");
            db.execute(
                "CREATE TABLE W (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID");
            db.execute("CREATE INDEX W_v ON W (v)");
            db.execute("CREATE TABLE X (a, b, c, PRIMARY KEY (a, b)) WITHOUT ROWID");
            db.execute("INSERT INTO X VALUES ('a', 'b', 1)");
            auto tx = db.transaction();
            for (int row = 1; row <= kRows; ++row) {
                const std::string of = " of " + std::to_string(person);
                db.execute("INSERT INTO A VALUES (?, ?)",
                           {std::int64_t{row}, "text " + std::to_string(row) + of});
                db.execute("INSERT INTO W VALUES (?, ?, ?)",
                           {"key " + std::to_string(row) + of, std::int64_t{row},
                            "value " + std::to_string(row) + of});
            }
            tx.commit();
        }
        const PageMap theirs = pageMapOf(another);
        const std::string older =
            pageBytes(fileBytes(another), theirs, theirs.leaves.at("W_v")[1]);
        const PageMap map = pageMapOf(path);
        ASSERT_GE(map.leaves.at("A").size(), 3U) << c.what;
        ASSERT_GE(map.leaves.at("W").size(), 3U) << c.what;
        std::string bytes = fileBytes(path);
        const int wLost = c.wLeafLost ? cellsOn(bytes, map, map.leaves.at("W")[1]) : 0;
        writePage(bytes, map, map.leaves.at("A")[1], older);
        if (c.wLeafLost)
            writePage(bytes, map, map.leaves.at("W")[1], std::string(map.pageSize, '\0'));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const RepairResult result = repairAndCompact(path);
        std::int64_t aside = result.ownedByNoTable;
        for (const auto& [table, rows] : result.setAsideFrom)
            aside += rows;
        if (c.wLeafLost)
            EXPECT_GT(aside, 0) << c.what;
        else
            EXPECT_EQ(aside, 0) << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
        auto db = Database::open(path);
        EXPECT_EQ(db.scalar("SELECT count(*) FROM W").toInteger(), kRows - wLost) << c.what;
    }
}

// Two of a person's tables whose roots the list names the other way round
// (as `writable_schema` leaves them): D of three columns, L of two, beside
// others.  L's tree holds records of three fields, which L cannot hold: it
// is another table's.  Of the tables whose shape they fit, D alone has a
// tree whose records L takes (rows written before a column was added to D
// would look as L's do): the roots go back, every row to its own table.
// Two tables of one shape and no index stay as the list names them: nothing
// tells their trees apart.
TEST_F(PersonsObjectsRepair, RootsTheListSwappedGoBackWhereOneTreeFitsNoneButTheOther) {
    struct Case {
        std::string what;
        std::vector<std::string> statements;  // beside D and L
        std::string a, b;                     // the two tables swapped
        bool back = true;                     // the roots go back
    };
    const std::vector<Case> cases = {
        {"D and L, alone", {}, "D", "L"},
        {"D and L, beside a table of D's columns",
         {"CREATE TABLE N (id INTEGER PRIMARY KEY, x, y)"},
         "D",
         "L"},
        {"D and L, beside a table of L's columns",
         {"CREATE TABLE M (id INTEGER PRIMARY KEY, z)"},
         "D",
         "L"},
        {"L and a table of its columns",
         {"CREATE TABLE M (id INTEGER PRIMARY KEY, z)"},
         "L",
         "M",
         false},
    };
    constexpr int kRows = 300;
    for (const Case& c : cases) {
        const auto path = personsFileIn("roots swapped, " + c.what);
        Rows before;
        {
            auto db = Database::create(path);
            db.execute("CREATE TABLE D (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
            db.execute("CREATE TABLE L (docid INTEGER PRIMARY KEY, entry)");
            for (const auto& statement : c.statements)
                db.execute(statement);
            std::vector<std::string> tables;
            db.forEachRow("SELECT name FROM sqlite_master WHERE type = 'table'", {},
                          [&](const RowView& row) { tables.push_back(row.text(0)); });
            auto tx = db.transaction();
            for (const auto& table : tables) {
                const auto columns =
                    db.scalar("SELECT count(*) FROM pragma_table_info(?)", {table}).toInteger();
                for (int row = 1; row <= kRows; ++row) {
                    std::string values = "?";
                    Params bound{std::int64_t{row}};
                    for (std::int64_t column = 1; column < columns; ++column) {
                        values += ", ?";
                        bound.add(table + " " + std::to_string(row) + " " + std::to_string(column));
                    }
                    db.execute("INSERT INTO " + table + " VALUES (" + values + ")", bound);
                }
            }
            tx.commit();
            before = rowsOf(db);
            const auto rootOf = [&](const std::string& table) {
                return db.scalar("SELECT rootpage FROM sqlite_master WHERE name = ?", {table})
                    .toInteger();
            };
            const std::int64_t rootA = rootOf(c.a);
            const std::int64_t rootB = rootOf(c.b);
            db.execute("PRAGMA writable_schema = ON");
            db.execute("UPDATE sqlite_master SET rootpage = iif(name = ?1, ?4, ?3) "
                       "WHERE name IN (?1, ?2)",
                       {c.a, c.b, rootA, rootB});
        }

        const RepairResult result = repairAndCompact(path);
        auto db = Database::open(path, {.readOnly = true});
        Rows after = rowsOf(db);
        if (!c.back)
            std::swap(after.at(c.a), after.at(c.b));
        EXPECT_EQ(after, before) << c.what;
        EXPECT_TRUE(result.setAsideFrom.empty()) << c.what;
    }
}

// Two fts5 tables, First made before many other tables and Second after
// them, so that Second's entries are on the last leaf of the list of
// tables: their _config pages are alike, as fts5 writes them.  That leaf
// lost (zeros, or a copy of a free leaf of a table dropped), and with it
// the list of free pages (its first trunk named past the file's end):
// Second's pages are no tree's, and First's _config page, alike one of
// them, is still in its place: First_config keeps its row, no loss of
// First is told, and First answers its queries.
TEST_F(PersonsObjectsRepair, AShadowTablesPageAlikeOneOfAnEntryTheListLostStaysInPlace) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        bool copyOfFreeLeaf = false;  // else zeros
        bool freeListLost = false;
    };
    const std::vector<Case> cases = {
        {"the list's last leaf zeros"},
        {"the list's last leaf a copy of a free leaf", true},
        {"the list's last leaf zeros, the list of free pages lost", false, true},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "alike" + std::to_string(++copy), "Profiles.db");
        const std::string query = "SELECT group_concat(rowid) FROM First WHERE First MATCH 'word3'";
        std::string answer;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            db.execute("CREATE VIRTUAL TABLE First USING fts5(body)");
            // In two transactions: two segments, so that First_idx is not
            // alike Second_idx.
            for (const int from : {1, 101}) {
                auto rows = db.transaction();
                for (int n = from; n < from + 100; ++n)
                    db.execute("INSERT INTO First (rowid, body) VALUES (?1, 'word' || (?1 % 7))",
                               {std::int64_t{n}});
                rows.commit();
            }
            auto tx = db.transaction();
            addGoneAndFillTheList(db);
            db.execute("CREATE VIRTUAL TABLE Second USING fts5(body)");
            db.execute("INSERT INTO Second (rowid, body) VALUES (1, 'word1')");
            tx.commit();
            db.execute("DROP TABLE Gone");
            answer = db.scalar(query).toText();
        }
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        ASSERT_GE(map.leaves.at("sqlite_master").size(), 3U) << c.what;
        ASSERT_NO_FATAL_FAILURE(loseTheListsLastLeaf(bytes, map, c.copyOfFreeLeaf, c.what));
        if (c.freeListLost)
            for (int i = 0; i < 4; ++i)
                bytes[static_cast<std::size_t>(32 + i)] =
                    static_cast<char>(((map.pages + 5) >> (8 * (3 - i))) & 0xff);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        for (const auto& lost : repaired->lost)
            EXPECT_FALSE(lost.table.starts_with("First")) << c.what << ": " << lost.table;
        EXPECT_FALSE(repaired->setAsideFrom.contains("First_config")) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar(query).toText(), answer) << c.what;
    }
}

// A person's tables and indexes whose entries are on the last leaf of the
// list of tables, that leaf lost (zeros, or a copy of a free leaf of a table
// dropped): Codes with a UNIQUE column, Tags with a CREATE UNIQUE INDEX,
// Lost of the columns of Twin, and an index each of Twin and of Pairs, a
// table without rowids whose records those entries fit; Twin's and Pairs'
// entries are on an earlier leaf.  The trees of those indexes are no
// entry's: each entry names by its rowid, or by Pairs' key, a row read that
// holds its values, so they are no rows and none is set aside; Twin and
// Pairs are named, their indexes not made again.  The rows
// of the lost tables are set aside and told as no table's: Lost's are not
// Twin's, whose entry alone the list kept.
TEST_F(PersonsObjectsRepair, EntriesOfIndexesTheListLostAreNoRows) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    struct Case {
        std::string what;
        bool copyOfFreeLeaf = false;  // else zeros
    };
    const std::vector<Case> cases = {
        {"the list's last leaf zeros"},
        {"the list's last leaf a copy of a free leaf", true},
    };
    constexpr int kRows = 200;
    int copy = 0;
    for (const auto& c : cases) {
        const auto path = copyInFolder(intact, "lostindex" + std::to_string(++copy), "Profiles.db");
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            db.execute("CREATE TABLE Twin (a TEXT, b TEXT, c TEXT)");
            // A table without rowids whose records the entries fit, and Lost's
            // rows do not.
            db.execute("CREATE TABLE Pairs (k PRIMARY KEY, v) WITHOUT ROWID");
            addGoneAndFillTheList(db);
            db.execute("CREATE TABLE Codes (id INTEGER PRIMARY KEY, code TEXT UNIQUE, label TEXT)");
            db.execute("CREATE TABLE Tags (id INTEGER PRIMARY KEY, tag TEXT, note TEXT)");
            db.execute("CREATE UNIQUE INDEX Tags_tag ON Tags (tag)");
            db.execute("CREATE TABLE Lost (a TEXT, b TEXT, c TEXT)");
            // Of rowids Twin has not: no row of Lost's gainsays one of Twin's.
            db.execute("CREATE INDEX Twin_b ON Twin (b)");
            db.execute("CREATE INDEX Pairs_v ON Pairs (v)");
            for (int n = 1; n <= kRows; ++n) {
                const std::int64_t id = n;
                // Long enough that each index spans an interior page.
                const std::string i = std::to_string(n) + " " + std::string(50, 'v');
                db.execute("INSERT INTO Codes VALUES (?, ?, ?)", {id, "code " + i, "label " + i});
                db.execute("INSERT INTO Tags VALUES (?, ?, ?)", {id, "tag " + i, "note " + i});
                db.execute("INSERT INTO Twin VALUES (?, ?, ?)", {"twin " + i, "twin b " + i, i});
                db.execute("INSERT INTO Pairs VALUES (?, ?)", {"pair " + i, id});
                db.execute("INSERT INTO Lost (rowid, a, b, c) VALUES (?, ?, ?, ?)",
                           {id + 1000, "lost " + i, "lost b " + i, i});
            }
            tx.commit();
            db.execute("DROP TABLE Gone");
        }
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        std::set<std::int64_t> indexPages;
        for (const char* index : {"sqlite_autoindex_Codes_1", "Tags_tag", "Twin_b", "Pairs_v"})
            for (const auto* pages : {&map.leaves, &map.interior})
                if (pages->contains(index))
                    indexPages.insert(pages->at(index).begin(), pages->at(index).end());
        ASSERT_GE(indexPages.size(), 3U * 3U) << c.what;
        ASSERT_NO_FATAL_FAILURE(loseTheListsLastLeaf(bytes, map, c.copyOfFreeLeaf, c.what));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        EXPECT_TRUE(repaired->tablesMissing) << c.what;
        auto aside = Database::open(repaired->unplacedFile, {.readOnly = true});
        aside.forEachRow("SELECT DISTINCT Page FROM UnplacedRows", {}, [&](const RowView& row) {
            EXPECT_FALSE(indexPages.contains(row.integer(0)))
                << c.what << ": index entries of page " << row.integer(0) << " set aside";
        });
        for (const char* table : {"Twin", "Pairs"})
            EXPECT_TRUE(
                objectsNamed(*repaired).contains(table + std::string(": ") + kIndexLostWithTheList))
                << c.what << ": " << table;
        EXPECT_FALSE(repaired->setAsideFrom.contains("Twin")) << c.what;
        EXPECT_GE(repaired->ownedByNoTable, 3 * kRows) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM Twin").toInteger(), kRows) << c.what;
        EXPECT_EQ(db.scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('Codes', 'Tags', "
                            "'Lost')")
                      .toInteger(),
                  0)
            << c.what << ": the leaf did not hold their entries";
    }
}

// Two fts5 tables made one after the other, Notes then Docs, and tables
// after them, on a list of tables whose leaf ends between Docs' entry and its
// Docs_config's: that leaf zeros.  Notes' tables and Docs' own entry are lost; Docs_config, whose
// virtual table's entry the list lost, is still one of a module's tables
// (Docs_idx and the others, named as it is, are in the list), and its page,
// alike Notes_config's, which no tree reaches, stays in its place: its row
// is kept and no loss of it told.
TEST_F(PersonsObjectsRepair, AShadowTableWhoseVirtualTablesEntryIsLostKeepsItsPageAlike) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    const auto leafHolding = [](const std::string& bytes, const PageMap& map,
                                const std::string& text) -> std::int64_t {
        for (const std::int64_t leaf : map.leaves.at("sqlite_master"))
            if (pageBytes(bytes, map, leaf).find(text) != std::string::npos)
                return leaf;
        return 0;
    };
    // The statements' lengths that put the leaf's end where it is wanted.
    for (int pad = 100; pad < 800; pad += 7) {
        const auto path = copyInFolder(intact, "lostvirtual" + std::to_string(pad), "Profiles.db");
        {
            auto db = Database::open(path);
            auto tx = db.transaction();
            for (int n = 1; n <= 12; ++n)
                db.execute("CREATE TABLE Pad" + std::to_string(n) + " (a TEXT /* " +
                           std::string(static_cast<std::size_t>(pad), 'p') + " */)");
            for (const char* table : {"Notes", "Docs"}) {
                db.execute(std::string("CREATE VIRTUAL TABLE ") + table + " USING fts5(body)");
                db.execute(std::string("INSERT INTO ") + table +
                           " (rowid, body) VALUES (1, 'word1')");
            }
            // Entries made after them move the leaves' ends as the list grows.
            for (int n = 1; n <= 16; ++n)
                db.execute("CREATE TABLE Post" + std::to_string(n) + " (a TEXT /* " +
                           std::string(300, 'z') + " */)");
            tx.commit();
        }
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        const std::int64_t lost = leafHolding(bytes, map, "CREATE VIRTUAL TABLE Docs");
        if (lost == 0 || leafHolding(bytes, map, "'Notes_config'") != lost ||
            leafHolding(bytes, map, "'Docs_config'") == lost)
            continue;
        writePage(bytes, map, lost, std::string(static_cast<std::size_t>(map.pageSize), '\0'));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, "Docs' entry lost");
        ASSERT_TRUE(repaired);
        EXPECT_FALSE(repaired->setAsideFrom.contains("Docs_config"));
        for (const auto& rows : repaired->lost)
            EXPECT_NE(rows.table, "Docs_config");
        EXPECT_EQ(rowCount(path, "Docs_config"), 1);
        return;
    }
    FAIL() << "no statements' length put the leaf's end between Docs and Docs_config";
}

// The rows of `table` of `path`, each as its columns' values joined.
std::set<std::string> joinedRows(const std::filesystem::path& path, const std::string& table,
                                 const std::string& columns) {
    auto db = Database::open(path, {.readOnly = true});
    std::set<std::string> rows;
    db.forEachRow("SELECT " + columns + " FROM " + table, {},
                  [&](const RowView& row) { rows.insert(row.text(0)); });
    return rows;
}

// A page of another tree written over a shadow table's page of the same
// field count: the pages alike are not each in place in a tree of its own
// (as two full-text tables of the same documents are).  A leaf copied over
// the root of an fts4 table's _segdir: the rows its whole index denies are
// copies of rows kept from the page copied, dropped, none set aside.  An
// interior page of a table without rowids copied over an fts5 table's _idx
// leaf names the children and overflow pages of the page copied, which a
// file gives one tree: the copy is not in place, and the table whose page
// it copies keeps every row, none of them set aside.
TEST_F(PersonsObjectsRepair, APageCopiedOverAShadowTablesPageIsNoPageOfItsOwn) {
    const auto& intact = userFile({240, 120, 40, 12}, "small");
    constexpr const char* kRowOfP = "id || '|' || a || '|' || e";
    constexpr const char* kRowOfW = "k || '|' || n || '|' || length(v) || substr(v, 1, 8)";
    struct Case {
        std::string what;
        std::string copied;  // the tree whose page is copied (its root)
        std::string over;    // the shadow table whose root it is written over
    };
    const std::vector<Case> cases = {
        {"a leaf over the root of an fts4 table's _segdir", "P", "L_segdir"},
        {"a table without rowids' interior page over an fts5 table's _idx leaf", "W", "F_idx"},
    };
    int copy = 0;
    for (const auto& c : cases) {
        const auto path =
            copyInFolder(intact, "shadowcopy" + std::to_string(++copy), "Profiles.db");
        const std::string logQuery = "SELECT group_concat(docid) FROM L WHERE L MATCH 'word3'";
        std::string logAnswer;
        {
            auto db = Database::open(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            // Six fields, as each row of L_segdir; three, as F_idx's.
            db.execute("CREATE TABLE P (id INTEGER PRIMARY KEY, a TEXT, b TEXT, c TEXT, d TEXT, "
                       "e INTEGER)");
            for (int n = 1; n <= 6; ++n)
                db.execute("INSERT INTO P VALUES (?1, 'a ' || ?1, 'b ' || ?1, 'c ' || ?1, "
                           "'d ' || ?1, ?1 * 40)",
                           {std::int64_t{n}});
            db.execute("CREATE TABLE W (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) "
                       "WITHOUT ROWID");
            db.execute("CREATE INDEX W_v ON W (v)");
            // Every value spans overflow pages, in the table and its index.
            db.execute("INSERT INTO W WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                       "FROM n WHERE i < 40) SELECT 'key ' || i, i, printf('%d %.3000c', i, "
                       "char(97 + i % 26)) FROM n");
            db.execute("CREATE VIRTUAL TABLE F USING fts5(body)");
            db.execute("INSERT INTO F (rowid, body) VALUES (1, 'word1'), (2, 'word2')");
            db.execute("CREATE VIRTUAL TABLE L USING fts4(entry)");
            tx.commit();
            // A statement a block: a segment each, whose rows of L_segdir
            // fill more than one page.
            for (std::int64_t first = 1; first <= 500; first += 100)
                db.execute("INSERT INTO L (docid, entry) WITH RECURSIVE n(i) AS (SELECT ?1 "
                           "UNION ALL SELECT i + 1 FROM n WHERE i < ?1 + 99) "
                           "SELECT i, 'log ' || i || ' word' || (i % 5) || ' term' || i FROM n",
                           {first});
            logAnswer = db.scalar(logQuery).toText();
        }
        const auto rowsOfP = joinedRows(path, "P", kRowOfP);
        const auto rowsOfW = joinedRows(path, "W", kRowOfW);
        std::string bytes = fileBytes(path);
        const PageMap map = pageMapOf(path);
        const std::int64_t copied = map.roots.at(c.copied);
        const std::int64_t over = map.roots.at(c.over);
        // The page copied and the page written over are of the kinds named.
        ASSERT_EQ(map.interior.count(c.copied) > 0, c.copied == "W") << c.what;
        ASSERT_EQ(map.interior.count(c.over) > 0, c.over == "L_segdir") << c.what;
        writePage(bytes, map, over, pageBytes(bytes, map, copied));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        const auto repaired = repairedSound(path, c.what);
        if (!repaired)
            continue;
        for (const auto& [table, rows] : repaired->setAsideFrom)
            EXPECT_TRUE(table.starts_with("F_"))
                << c.what << ": " << rows << " set aside from " << table;
        EXPECT_EQ(repaired->ownedByNoTable, 0) << c.what;
        EXPECT_EQ(joinedRows(path, "P", kRowOfP), rowsOfP) << c.what;
        EXPECT_EQ(joinedRows(path, "W", kRowOfW), rowsOfW) << c.what;
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar(logQuery).toText(), logAnswer) << c.what;
    }
}

}  // namespace
}  // namespace tavora::db

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "platform/db/repair/page_reader.h"
#include "profiles_schema.h"
#include "repair_grown_file.h"

// A table's own whole tree is the witness of the rows it reaches: another
// person's page of the table's shape, written where another tree leads,
// gainsays none of them, nor does another tree of its shape that leads to
// one of its leaves outside that tree's key order or that leads to a page of
// another kind; a row of a class SQLite keeps goes with the rest of
// its own leaf though the table whose shape it also has lost its witnesses;
// and a leaf's copy that shares its rows' overflow pages has them read no
// more often than the bound.
namespace tavora::db {
namespace {

using namespace repair_testing;

class OwnTreeRepair : public RepairEvidence {
  protected:
    // A copy of the grown file with `statements` run on it, as another tool
    // writes, in a folder of its own.
    std::filesystem::path changedCopy(const std::vector<std::string>& statements) {
        const auto path = copyInFolder(grown::grownFile().intact,
                                       "changed" + std::to_string(++changes_), "Profiles.db");
        auto db = Database::open(path);
        for (const auto& statement : statements)
            db.execute(statement);
        return path;
    }

    int changes_ = 0;
};

// The leaf of `leaves` whose rows include one of `rows` with a rowid `pick`
// takes.
std::int64_t leafHolding(const std::string& bytes, const std::vector<std::int64_t>& leaves,
                         const std::set<std::string>& rows,
                         const std::function<bool(std::int64_t)>& pick) {
    for (const std::int64_t leaf : leaves)
        for (const auto& row : rowsOnPage(bytes, leaf, rows))
            if (pick(rowidOf(row)))
                return leaf;
    ADD_FAILURE() << "no leaf holds such a row";
    return leaves.front();
}

TEST_F(OwnTreeRepair, RowsItsWholeTreeReachesStayInTheirTable) {
    const grown::GrownFile& file = grown::grownFile();
    const PageMap& map = file.map;
    // Another person's print queue: the same rowids, other values, and some
    // weights a text, as another tool writes (of no table's shape by the
    // program's classes, so that the page is no misfiled page of it).
    const auto another =
        changedCopy({"UPDATE PrintQueue SET FoodDesc = 'PQ ' || rowid",
                     "UPDATE PrintQueue SET Weight_gm = 'n/a' WHERE rowid % 3 = 0"});
    const std::string anotherQueue =
        pageBytes(fileBytes(another), map, map.leaves.at("PrintQueue").front());
    const auto& water = map.leaves.at("MPWaterCoffee");
    const auto& byDay = map.leaves.at("UserRecorder_User_Day");
    // Journal's leaf with a row of overflow pages.
    const std::int64_t journalLeaf =
        leafHolding(file.intactBytes, map.leaves.at("Journal"), file.rows.at("Journal"),
                    [](std::int64_t rowid) { return rowid % 12 == 5; });
    struct Case {
        const char* what;
        std::vector<std::string> changes;                         // made before the damage
        std::vector<std::pair<std::int64_t, std::string>> pages;  // written over
        std::string table;                                        // its rows all stay
    };
    const std::string zeros(static_cast<std::size_t>(map.pageSize), '\0');
    std::vector<std::pair<std::int64_t, std::string>> newFoodNutrLost;
    for (const char* tree :
         {"NewFoodNutr", "sqlite_autoindex_NewFoodNutr_1", "NewFoodNutr_FoodCode"}) {
        for (const auto* pages : {&map.leaves, &map.interior})
            if (pages->contains(tree))
                for (const std::int64_t page : pages->at(tree))
                    newFoodNutrLost.emplace_back(page, zeros);
    }
    // Two tables of one shape and the same keys over several leaves each,
    // the first's root naming one of the second's leaves in its first
    // child's place.
    const std::vector<std::string> twoAlike = {
        "CREATE TABLE MyA (id INTEGER PRIMARY KEY, t TEXT, u TEXT)",
        "CREATE TABLE MyB (id INTEGER PRIMARY KEY, t TEXT, u TEXT)",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO MyA SELECT i, printf('a%050d', i), 'x' FROM n",
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
        "INSERT INTO MyB SELECT i, printf('b%050d', i), 'y' FROM n"};
    const auto alike = changedCopy(twoAlike);
    const PageMap alikeMap = pageMapOf(alike);
    const std::int64_t rootOfA = alikeMap.roots.at("MyA");
    const std::string aRoot = pageBytes(fileBytes(alike), alikeMap, rootOfA);
    const auto withChild = [&](std::string page, std::size_t cell, std::int64_t child) {
        const auto at = static_cast<std::size_t>(static_cast<unsigned char>(page[12 + 2 * cell]) *
                                                     256 +
                                                 static_cast<unsigned char>(page[13 + 2 * cell]));
        putBigEndian(page, at, child, 4);
        return page;
    };
    const auto& leavesOfB = alikeMap.leaves.at("MyB");
    // Outside the range the first child has; within it, and the next child
    // an index's page, which no table's walk reads whole.
    const std::string namingLastOfB = withChild(aRoot, 0, leavesOfB.back());
    const std::string namingFirstOfB =
        withChild(withChild(aRoot, 0, leavesOfB.front()), 1,
                  alikeMap.leaves.at("UserRecorder_User_Day").front());
    const Case cases[] = {
        {"a root of the table's shape naming its last leaf outside the range it gives it",
         twoAlike,
         {{rootOfA, namingLastOfB}},
         "MyB"},
        {"a root of the table's shape naming its first leaf and a page of an index",
         twoAlike,
         {{rootOfA, namingFirstOfB}},
         "MyB"},
        {"another person's print-queue leaf over a leaf of another table",
         {},
         {{water[water.size() / 2], anotherQueue}},
         "PrintQueue"},
        {"another person's print-queue leaf over an index leaf",
         {},
         {{byDay[byDay.size() / 2], anotherQueue}},
         "PrintQueue"},
        {"rows of a real not whole in an INTEGER column, the other table of their shape lost",
         {"UPDATE MPWaterCoffee SET Glasses = 1.5 WHERE rowid IN (20, 21, 22)"},
         newFoodNutrLost,
         "MPWaterCoffee"},
        {"a small table's leaf replaced by a journal leaf of overflow pages, with page 1 zeros",
         {},
         {{map.leaves.at("GlycemicUserRate").front(),
           pageBytes(file.intactBytes, map, journalLeaf)},
          {1, zeros}},
         "Journal"},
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
            [&](std::string& bytes, const PageMap& m) {
                for (const auto& [page, content] : c.pages)
                    writePage(bytes, m, page, content);
                return std::set<std::int64_t>{};
            },
            damaged);
        RepairResult result;
        unsigned mostReads = 0;
        {
            const file_format::ScopedPageReadTally tally;
            result = repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
            mostReads = tally.most();
        }
        EXPECT_LE(mostReads, 4U) << c.what;
        testing::expectSoundAtNextStart(path, c.what, profilesSchema());
        auto db = Database::open(path, {.readOnly = true});
        const Rows now = rowsOf(db);
        const auto& has = now.at(c.table);
        const auto& rows = had.at(c.table);
        EXPECT_EQ(std::count_if(rows.begin(), rows.end(),
                                [&](const std::string& row) { return !has.contains(row); }),
                  0)
            << c.what << ": rows of " << c.table << " not in it";
        EXPECT_EQ(std::count_if(has.begin(), has.end(),
                                [&](const std::string& row) { return !rows.contains(row); }),
                  0)
            << c.what << ": rows in " << c.table << " it never had";
        EXPECT_TRUE(std::none_of(result.lost.begin(), result.lost.end(), [&](const LostRows& rows) {
            return rows.table == c.table;
        })) << c.what;
        EXPECT_EQ(result.unaccounted, 0) << c.what;
    }
}

// A file of two tables whose long values spill onto overflow pages, in their
// rows and in their index's entries, each entry's key (the row's key, its
// rowid) on its last overflow page.  `salt` begins each key of the table
// without rowids, `firstId` is the lowest rowid, `step` is added to each key;
// files made with other arguments of the same lengths lay out the same pages.
std::filesystem::path keyedFile(const std::filesystem::path& base, const std::filesystem::path& to,
                                const std::string& salt, int firstId, int step) {
    std::filesystem::copy_file(base, to);
    auto db = Database::open(to);
    db.execute("CREATE TABLE W (k TEXT, n INTEGER, v TEXT, PRIMARY KEY (k, n)) WITHOUT ROWID");
    db.execute("CREATE INDEX W_v ON W (v)");
    db.execute("CREATE TABLE T (id INTEGER PRIMARY KEY, v TEXT)");
    db.execute("CREATE INDEX T_v ON T (v)");
    const std::string value =
        "CASE WHEN i % 25 = 3 THEN replace(hex(zeroblob(2000 + i)), '0', char(97 + i % 26)) "
        "ELSE 'value ' || i END";
    const std::string numbers =
        "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 300) ";
    db.execute(numbers + "INSERT INTO W SELECT ?1 || ' key ' || (i % 37), 10 * i + ?2, " + value +
                   " FROM s",
               {salt, step});
    db.execute(numbers + "INSERT INTO T SELECT ?1 + 10 * i + ?2, " + value + " FROM s",
               {firstId, step});
    return to;
}

// An index entry's last overflow page, which holds its key, written over: an
// entry and a row of the table's whole tree then deny each other.  Where the
// tree's key order denies that the entry's key was ever the row's (no key
// changed in the row's cell lies outside the rows beside it), the entry
// changed: the row stays, every row of the table with it, and the index is
// made again from them.  Where the entry's key lies at the row's place, the
// row's key may have changed instead: the row is set aside and told.
TEST_F(OwnTreeRepair, AnIndexEntryTheTreesKeyOrderDeniesSetsNoRowAside) {
    const auto& base = userFile(Sizes{}, "own-tree-keyed");
    const auto intact = keyedFile(base, folder_ / "keyed.db", "A", 1000, 0);
    // Another person's file of the same shape: other keys of the same lengths,
    // above every key of this file.
    const std::string another =
        fileBytes(keyedFile(base, folder_ / "another.db", "B", 5000, 0));
    // One whose keys lie next to this file's, each just above its row's.
    const std::string nextTo = fileBytes(keyedFile(base, folder_ / "next-to.db", "A", 1000, 1));
    const PageMap map = pageMapOf(intact);
    const std::string bytes = fileBytes(intact);
    const std::vector<std::uint8_t> data(bytes.begin(), bytes.end());
    const ff::PageFile file(data);
    // The last overflow page of the index's first entry that spills.
    const auto lastOverflowPage = [&](const std::string& index) -> std::int64_t {
        for (const std::int64_t number : map.leaves.at(index)) {
            const auto page = ff::readBtreePage(file, static_cast<std::uint32_t>(number));
            for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
                if (const auto cell = ff::readCell(file, *page, i);
                    cell && !cell->overflowPages().empty())
                    return cell->overflowPages().back();
        }
        ADD_FAILURE() << index << " has no entry with overflow pages";
        return 0;
    };
    struct Table {
        const char* name;
        const char* index;
        const char* rows;  // its rows, one text each
    };
    const Table tables[] = {
        {"W", "W_v", "SELECT k || '|' || n || '|' || v FROM W"},
        {"T", "T_v", "SELECT id || '|' || v FROM T"},
    };
    struct Damage {
        const char* what;
        const std::string* from;  // the file whose page is written there; none: zeros
        bool rowKept;
    };
    const Damage damages[] = {
        {"zeros", nullptr, true},
        {"another person's page", &another, true},
        {"the page of a file whose key lies at the row's place", &nextTo, false},
    };
    const auto rowsOfTable = [](const std::filesystem::path& path, const char* query) {
        auto db = Database::open(path, {.readOnly = true});
        std::set<std::string> rows;
        db.forEachRow(query, {}, [&](const RowView& row) { rows.insert(row.text(0)); });
        return rows;
    };
    for (const Table& table : tables) {
        const std::set<std::string> had = rowsOfTable(intact, table.rows);
        const std::int64_t overflow = lastOverflowPage(table.index);
        for (const Damage& damage : damages) {
            const std::string what = std::string(table.name) + ", " + damage.what;
            const std::string content =
                damage.from ? pageBytes(*damage.from, map, overflow)
                            : std::string(static_cast<std::size_t>(map.pageSize), '\0');
            ASSERT_NE(content, pageBytes(bytes, map, overflow)) << what;
            std::set<std::int64_t> damaged;
            const auto path = damagedCopy(
                intact,
                [&](std::string& copy, const PageMap& m) {
                    writePage(copy, m, overflow, content);
                    return std::set<std::int64_t>{overflow};
                },
                damaged);
            const RepairResult result =
                repairAndCompact(path, RepairScope::SalvageRows, profilesSchema());
            testing::expectSoundAtNextStart(path, what, profilesSchema());
            const std::set<std::string> has = rowsOfTable(path, table.rows);
            for (const auto& row : has)
                EXPECT_TRUE(had.contains(row)) << what << ": a row it never had";
            const auto setAside = result.setAsideFrom.find(table.name);
            const std::int64_t aside =
                setAside == result.setAsideFrom.end() ? 0 : setAside->second;
            EXPECT_EQ(had.size() - has.size(), damage.rowKept ? 0U : 1U) << what;
            EXPECT_EQ(aside, damage.rowKept ? 0 : 1) << what << ": rows set aside";
            if (damage.rowKept) {
                EXPECT_TRUE(std::none_of(
                    result.lost.begin(), result.lost.end(),
                    [&](const LostRows& lost) { return lost.table == table.name; }))
                    << what << ": a loss told";
            }
            EXPECT_EQ(Database::open(path, {.readOnly = true})
                          .scalar("SELECT count(*) FROM sqlite_master WHERE name = ?",
                                  {std::string(table.index)})
                          .toInteger(),
                      1)
                << what << ": its index is gone";
        }
    }
}

}  // namespace
}  // namespace tavora::db

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>
#include <algorithm>
#include <string>
#include <vector>

#include "next_start.h"
#include "platform/db/connection.h"
#include "platform/db/repair/start_up_check.h"
#include "repair_test_support.h"

// A leaf of a table that has no index of its own, but whose rows a virtual
// table's structures know (a full-text index's content, an rtree's nodes),
// written over with a page of another person's file of the same schema:
// the rows fit the table and lie in its key range, yet the virtual table
// denies them.  They are set aside, told as no table's, and the table keeps
// none of them; the next start finds the file sound.
namespace tavora::db {
namespace {

using namespace repair_testing;

constexpr int kModuleRows = 300;

// One case: the person's objects (`make`, the rows numbered from `first`,
// their texts ending in `of`), the table whose leaf is written over, which
// leaf of it, and the leaf of the other person's file written there.
struct ModuleCase {
    std::string what;
    std::function<void(Database&, int first, const std::string& of)> make;
    std::string table;
    std::size_t leaf;        // of `table` in this file
    std::string theirTable;  // in the other person's file
    std::size_t theirLeaf;
    int theirFirst;  // the first row of theirs
    // The rows of `table` holding another's values, counted by this query.
    std::string foreignRows;
};

void makeDocsAndIndex(Database& db, int first, const std::string& of) {
    db.execute("CREATE TABLE D (id INTEGER PRIMARY KEY, title TEXT, body TEXT)");
    db.execute("CREATE VIRTUAL TABLE DT USING fts5(title, body, content='D', content_rowid='id')");
    db.execute("CREATE TRIGGER D_added AFTER INSERT ON D BEGIN INSERT INTO DT (rowid, title, body) "
               "VALUES (new.id, new.title, new.body); END");
    db.execute("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 + ?2 "
               "- 1) INSERT INTO D SELECT i, 'doc ' || i || ?3, 'word' || (i % 7) || ' body ' || "
               "i || ?3 FROM n",
               {std::int64_t{first}, std::int64_t{kModuleRows}, of});
}

void makeLogKeepingContent(Database& db, int first, const std::string& of) {
    db.execute("CREATE VIRTUAL TABLE L USING fts4(entry)");
    db.execute("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 + ?2 "
               "- 1) INSERT INTO L (docid, entry) SELECT i, 'log ' || i || ' word' || (i % 5) || "
               "?3 FROM n",
               {std::int64_t{first}, std::int64_t{kModuleRows}, of});
}

// An rtree beside a table of blobs (B): B's leaf is of the shape of the
// rtree's nodes, its blobs shorter.
void makePlacesBesideBlobs(Database& db, int first, const std::string& of) {
    db.execute("CREATE VIRTUAL TABLE P USING rtree(id, minX, maxX, minY, maxY)");
    db.execute("CREATE TABLE B (id INTEGER PRIMARY KEY, block BLOB)");
    db.execute("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?1 + ?2 "
               "- 1) INSERT INTO P SELECT i, i, i + 1, i * 2, i * 2 + 1 FROM n",
               {std::int64_t{first}, std::int64_t{kModuleRows}});
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 40) "
               "INSERT INTO B SELECT i, randomblob(6 + length(?1)) FROM n",
               {of});
}

class ModuleDeniedRepair : public RepairEvidence {};

TEST_F(ModuleDeniedRepair, RowsAVirtualTableDeniesAreSetAsideAndToldAsNoTables) {
    const std::vector<ModuleCase> cases = {
        {"an fts5 table's content= table, rowids of its own leaves", makeDocsAndIndex, "D", 1, "D", 0, 50,
         "SELECT count(*) FROM D WHERE title LIKE '% of 5'"},
        {"an fts4 table's content, rowids past its last", makeLogKeepingContent, "L_content", 99, "L_content", 0,
         100000, "SELECT count(*) FROM L_content WHERE c0entry LIKE '% of 5'"},
        {"an rtree's nodes, blobs of another table", makePlacesBesideBlobs, "P_node", 0, "B", 0, 1,
         "SELECT count(*) FROM P_node WHERE length(data) <> (SELECT length(data) FROM P_node "
         "WHERE nodeno = 2)"},
    };
    for (const ModuleCase& c : cases) {
        const auto data = folder_ / c.what;
        std::filesystem::create_directory(data);
        const auto path = data / "Persons.db";
        const auto another = folder_ / ("another person's file, " + c.what);
        for (const auto& [file, first, of] : {std::tuple{path, 1, std::string(" of 0")},
                                              std::tuple{another, c.theirFirst, std::string(" of 5")}}) {
            auto db = Database::create(file);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            c.make(db, first, of);
            tx.commit();
        }
        const PageMap theirs = pageMapOf(another);
        const std::string page =
            pageBytes(fileBytes(another), theirs, theirs.leaves.at(c.theirTable).at(c.theirLeaf));
        const PageMap map = pageMapOf(path);
        const auto& leaves = map.leaves.at(c.table);
        ASSERT_GE(leaves.size(), 2U) << c.what;
        const std::int64_t leaf = leaves.at(std::min(c.leaf, leaves.size() - 1));
        std::string bytes = fileBytes(path);
        const int written =
            cellsOn(fileBytes(another), theirs, theirs.leaves.at(c.theirTable).at(c.theirLeaf));
        writePage(bytes, map, leaf, page);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        EXPECT_TRUE(checkAtStart(path, {}, true).damage.has_value()) << c.what;
        const RepairResult result = repairAndCompact(path);
        EXPECT_EQ(result.unaccounted, 0) << c.what;
        EXPECT_GE(result.ownedByNoTable, written) << c.what;
        EXPECT_GE(rowsSetAside(result.unplacedFile).size(), static_cast<std::size_t>(written))
            << c.what;
        {
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar(c.foreignRows).toInteger(), 0) << c.what;
        }
        testing::expectSoundAtNextStart(path, c.what, {});
    }
}

// Where the rowid of a cell of a table leaf sits in the page: its offset
// and length.
std::pair<std::size_t, std::size_t> rowidIn(const std::string& page, int cell) {
    const std::size_t pointer = 8 + 2 * static_cast<std::size_t>(cell);
    std::size_t at = static_cast<unsigned char>(page[pointer]) * 256 +
                     static_cast<unsigned char>(page[pointer + 1]);
    while (static_cast<unsigned char>(page[at]) & 0x80)  // the payload's length
        ++at;
    std::size_t length = 1;
    while (static_cast<unsigned char>(page[at + 1 + length - 1]) & 0x80)
        ++length;
    return {at + 1, length};
}

std::int64_t rowidAt(const std::string& page, std::pair<std::size_t, std::size_t> where) {
    std::int64_t rowid = 0;
    for (std::size_t i = 0; i < where.second; ++i)
        rowid = rowid * 128 + (static_cast<unsigned char>(page[where.first + i]) & 0x7f);
    return rowid;
}

// A fault that changed one cell's rowid to another in the range of its own
// tree, on a page whose other rows the virtual table holds: the row is the
// table's own, changed, and its virtual table denies it where it stands.
// It is set aside and told as its table's; no row is told as no table's,
// and every other row, of every tree, is kept.
TEST_F(ModuleDeniedRepair, ARowWhoseRowidChangedIsToldAsItsTables) {
    struct RowidCase {
        std::string what;
        std::function<void(Database&, int first, const std::string& of)> make;
        std::string table;
        std::size_t leaf;  // the first cell of this leaf given the last rowid of the one before
        std::string kept;  // rows counted before and after: every one kept
    };
    const std::vector<RowidCase> cases = {
        {"an fts4 table's own content", makeLogKeepingContent, "L_content", 1, ""},
        {"an fts5 table's content= table", makeDocsAndIndex, "D", 1, ""},
        // Two rows of _parent under one nodeno: _parent witnesses no node.
        {"an rtree's _parent", makePlacesBesideBlobs, "P_parent", 0,
         "SELECT count(*) FROM P_node"},
    };
    for (const RowidCase& c : cases) {
        const auto data = folder_ / ("rowid changed, " + c.what);
        std::filesystem::create_directory(data);
        const auto path = data / "Persons.db";
        std::int64_t before = 0;
        {
            auto db = Database::create(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            c.make(db, 1, " of 0");
            if (c.table == "P_parent")  // nodes enough for a leaf of _parent
                db.execute("WITH RECURSIVE n(i) AS (SELECT 1001 UNION ALL SELECT i + 1 FROM n "
                           "WHERE i < 3000) INSERT INTO P SELECT i, i, i + 1, i, i + 1 FROM n");
            tx.commit();
            if (!c.kept.empty())
                before = db.scalar(c.kept).toInteger();
        }
        const PageMap map = pageMapOf(path);
        const auto& leaves = map.leaves.at(c.table);
        ASSERT_GT(leaves.size(), c.leaf) << c.what;
        std::string bytes = fileBytes(path);
        std::string page = pageBytes(bytes, map, leaves[c.leaf]);
        std::int64_t rowid = 0;
        if (c.leaf == 0) {  // the second cell given the first's rowid
            rowid = rowidAt(page, rowidIn(page, 0));
            const auto second = rowidIn(page, 1);
            ASSERT_EQ(recordVarint(rowid).size(), second.second) << c.what;
            page.replace(second.first, second.second, recordVarint(rowid));
        } else {
            const std::string previous = pageBytes(bytes, map, leaves[c.leaf - 1]);
            rowid = rowidAt(previous, rowidIn(previous, cellsOn(bytes, map, leaves[c.leaf - 1]) - 1));
            const auto first = rowidIn(page, 0);
            ASSERT_EQ(recordVarint(rowid).size(), first.second) << c.what;
            page.replace(first.first, first.second, recordVarint(rowid));
        }
        writePage(bytes, map, leaves[c.leaf], page);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        EXPECT_TRUE(checkAtStart(path, {}, true).damage.has_value()) << c.what;
        const RepairResult result = repairAndCompact(path);
        EXPECT_EQ(result.unaccounted, 0) << c.what;
        EXPECT_EQ(result.ownedByNoTable, 0) << c.what;
        EXPECT_TRUE(result.setAsideFrom.contains(c.table)) << c.what;
        if (!c.kept.empty()) {
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar(c.kept).toInteger(), before) << c.what;
        }
        testing::expectSoundAtNextStart(path, c.what, {});
    }
}

// An older copy of an rtree's _parent written back after the tree grew:
// it lacks the leaf nodes made since, which the entries of _rowid name.
// Its tree reads whole, but it is no witness against them: every node is
// kept, and the next start finds the file sound.
TEST_F(ModuleDeniedRepair, LeafNodesAnOlderParentLacksAreKeptWhereEntriesNameThem) {
    const auto data = folder_ / "an older _parent";
    std::filesystem::create_directory(data);
    const auto path = data / "Persons.db";
    const auto addPlaces = [&](Database& db, int from, int to) {
        db.execute("WITH RECURSIVE n(i) AS (SELECT ?1 UNION ALL SELECT i + 1 FROM n WHERE i < ?2) "
                   "INSERT INTO P SELECT i, i, i + 1, i, i + 1 FROM n",
                   {std::int64_t{from}, std::int64_t{to}});
    };
    std::string older;
    std::int64_t nodes = 0;
    {
        auto db = Database::create(path);
        db.execute("PRAGMA secure_delete = OFF");
        auto tx = db.transaction();
        makePlacesBesideBlobs(db, 1, " of 0");
        addPlaces(db, 1001, 1500);
        tx.commit();
        const PageMap map = pageMapOf(path);
        older = pageBytes(fileBytes(path), map, map.roots.at("P_parent"));
        nodes = db.scalar("SELECT count(*) FROM P_node").toInteger();
        auto more = db.transaction();
        addPlaces(db, 2001, 2400);
        more.commit();
        ASSERT_GT(db.scalar("SELECT count(*) FROM P_node").toInteger(), nodes);
        nodes = db.scalar("SELECT count(*) FROM P_node").toInteger();
        // Every node made since is a leaf: _rowid names each.
        ASSERT_EQ(db.scalar("SELECT count(*) FROM P_node WHERE nodeno <> 1 AND nodeno NOT IN "
                            "(SELECT nodeno FROM P_rowid)")
                      .toInteger(),
                  0);
    }
    const PageMap map = pageMapOf(path);
    ASSERT_FALSE(map.interior.contains("P_parent"));  // its root its one leaf
    std::string bytes = fileBytes(path);
    writePage(bytes, map, map.roots.at("P_parent"), older);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

    EXPECT_TRUE(checkAtStart(path, {}, true).damage.has_value());
    const RepairResult result = repairAndCompact(path);
    EXPECT_EQ(result.unaccounted, 0);
    {
        auto db = Database::open(path, {.readOnly = true});
        EXPECT_EQ(db.scalar("SELECT count(*) FROM P_node").toInteger(), nodes);
    }
    testing::expectSoundAtNextStart(path, "an older _parent", {});
}

// A full-text table keeping its own content whose _docsize's root is
// copied over a leaf of another table, then written over with its first
// leaf: its tree reads whole, but lacks the rows of its later leaves.  The content and the index still agree: the
// _docsize, not the content, lost rows, and every row of content is kept.
TEST_F(ModuleDeniedRepair, ContentRowsAreKeptWhereOnlyTheSizesLostRows) {
    constexpr int kDocs = 1500;
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"fts4", "CREATE VIRTUAL TABLE T USING fts4(entry)"},
        {"fts5", "CREATE VIRTUAL TABLE T USING fts5(entry)"},
    };
    for (const auto& [what, create] : cases) {
        const auto data = folder_ / ("sizes lost, " + what);
        std::filesystem::create_directory(data);
        const auto path = data / "Persons.db";
        {
            auto db = Database::create(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            db.execute(create);
            db.execute("CREATE TABLE X (id INTEGER PRIMARY KEY, v TEXT)");
            db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "400) INSERT INTO X SELECT i, 'x ' || i FROM n");
            db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                       "?1) INSERT INTO T (rowid, entry) SELECT i, 'entry ' || i || ' word' || "
                       "(i % 5) FROM n",
                       {std::int64_t{kDocs}});
            tx.commit();
        }
        const PageMap map = pageMapOf(path);
        ASSERT_GE(map.leaves.at("T_docsize").size(), 2U) << what;
        std::string bytes = fileBytes(path);
        const std::int64_t root = map.roots.at("T_docsize");
        writePage(bytes, map, map.leaves.at("X").back(), pageBytes(bytes, map, root));
        writePage(bytes, map, root, pageBytes(bytes, map, map.leaves.at("T_docsize").front()));
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;

        EXPECT_TRUE(checkAtStart(path, {}, true).damage.has_value()) << what;
        const RepairResult result = repairAndCompact(path);
        EXPECT_EQ(result.unaccounted, 0) << what;
        {
            auto db = Database::open(path, {.readOnly = true});
            EXPECT_EQ(db.scalar("SELECT count(*) FROM T_content").toInteger(), kDocs) << what;
        }
        testing::expectSoundAtNextStart(path, what, {});
    }
}

// The roots of two tables of full-text tables swapped in the list, each
// table's tree whole.  The start sees an fts4 table keeping its own content
// whose content lies past its _docsize as listed, or that its index does
// not find by its words; but only its module's reads tell whose a tree is:
// no row of one table is placed in another, and where no read tells which
// tree was the table's, its rows are set aside, never given to a tree of
// another's shape.  Every row is accounted for; the next start finds the
// file sound.
TEST_F(ModuleDeniedRepair, RootsSwappedAmongFullTextTablesPlaceNoTablesRowsInAnother) {
    struct SwapCase {
        std::string what;
        std::pair<std::string, std::string> swapped;
        bool everyRowKept;  // else the content's rows may be set aside
    };
    const std::vector<SwapCase> cases = {
        // Any _docsize of as many documents bounds the content as well: the
        // fts5 table's, whose own check does not read it.
        {"the fts4 table's _docsize and _stat", {"L_docsize", "L_stat"}, true},
        // Its index another's tree, the fts4 table reads as an empty index
        // under any content of its rowids, its _docsize's sizes too.
        {"the fts5 table's _docsize and the fts4 table's _segdir", {"DT_docsize", "L_segdir"},
         false},
    };
    const std::string contentRows = "SELECT docid || '|' || quote(c0entry) FROM L_content";
    for (const SwapCase& c : cases) {
        const auto data = folder_ / ("swapped, " + c.what);
        std::filesystem::create_directory(data);
        const auto path = data / "Persons.db";
        std::set<std::string> before;
        {
            auto db = Database::create(path);
            db.execute("PRAGMA secure_delete = OFF");
            auto tx = db.transaction();
            makeDocsAndIndex(db, 1, " of 0");
            makeLogKeepingContent(db, 1, " of 0");
            tx.commit();
            db.forEachRow(contentRows, {}, [&](const RowView& row) { before.insert(row.text(0)); });
            swapRoots(db, c.swapped.first, c.swapped.second);
        }

        EXPECT_TRUE(checkAtStart(path, {}, true).damage.has_value()) << c.what;
        const RepairResult result = repairAndCompact(path);
        EXPECT_EQ(result.unaccounted, 0) << c.what;
        if (c.everyRowKept) {
            EXPECT_EQ(result.unplacedRows, 0) << c.what;
        }
        {
            auto db = Database::open(path, {.readOnly = true});
            std::size_t kept = 0;
            std::vector<std::string> foreign;
            db.forEachRow(contentRows, {}, [&](const RowView& row) {
                ++kept;
                if (!before.contains(row.text(0)))
                    foreign.push_back(row.text(0).substr(0, 40));
            });
            EXPECT_TRUE(foreign.empty())
                << c.what << ": L_content holds " << foreign.size() << " rows it never held, "
                << (foreign.empty() ? "" : foreign.front());
            if (c.everyRowKept) {
                EXPECT_EQ(kept, before.size()) << c.what;
            }
        }
        testing::expectSoundAtNextStart(path, c.what, {});
    }
}

}  // namespace
}  // namespace tavora::db

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/repair/cell_census.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/repair/table_witnesses.h"

// The census that closes a repair: every cell of every table leaf ends
// placed, set aside with its table, dropped as a deleted row of a whole list
// of free pages or as a copy, or is the list of tables' own; a cell the
// rules left nowhere is set aside and counted.
namespace tavora::db {
namespace {

namespace ff = file_format;

constexpr int kRows = 400;
constexpr int kDeleted = 150;

// A file of one table of `kRows` rows on many leaves, the last of them long
// enough for overflow pages, the first `kDeleted` deleted since with their
// bytes left on the free pages; with an index on every row when asked.
std::filesystem::path makeFile(const std::filesystem::path& folder, bool indexed = false) {
    const auto path = folder / "census.db";
    std::filesystem::remove(path);
    auto db = Database::create(path);
    db.execute("PRAGMA secure_delete = OFF");
    db.execute("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Note TEXT, Value REAL)");
    if (indexed)
        db.execute("CREATE INDEX Readings_Value ON Readings (Value)");
    db.execute("BEGIN");
    for (int i = 1; i <= kRows; ++i)
        db.execute("INSERT INTO Readings (ID, Note, Value) VALUES (" + std::to_string(i) +
                   ", printf('%.*c', " + std::to_string(i == kRows ? 9000 : 120) +
                   ", 'n') || " + std::to_string(i) + ", " +
                   std::to_string(i) + ".5)");
    db.execute("COMMIT");
    db.execute("DELETE FROM Readings WHERE ID <= " + std::to_string(kDeleted));
    db.close();
    return path;
}

std::vector<std::uint8_t> bytesOf(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The first overflow page of the file's long row.
std::uint32_t firstOverflowPage(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    return static_cast<std::uint32_t>(
        db.scalar("SELECT min(pageno) FROM dbstat WHERE name = 'Readings' AND pagetype = "
                  "'overflow'")
            .toInteger());
}

// Page numbers are four bytes, high byte first.
void writePageNumber(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t page) {
    for (std::size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(page >> (24 - 8 * i));
}

// What the repair reads of the file, up to the census: its trees, where
// their rows are, and the verdicts on them.
struct Judged {
    std::vector<SalvageTree> trees;
    ff::Placement placement;
    TableWitnesses witnesses;
    RowVerdicts verdicts;
    std::size_t table = 0;  // the tree of Readings
};

// The trees of the file and where their rows are, up to the verdicts.
void place(const std::filesystem::path& path, ff::PageCache& pages, Judged& judged) {
    SalvageSource source(path);
    judged.trees = source.trees(source.schema());
    std::vector<ff::PlacementTree> shapes;
    for (const auto& tree : judged.trees)
        shapes.push_back({tree.root, tree.shape,
                          tree.copied || tree.shape.kind == ff::TreeKind::Table});
    judged.placement = ff::placeRows(pages, shapes);
    judged.witnesses = judging::witnessesOf(judged.trees, judged.placement);
    for (std::size_t i = 0; i < judged.trees.size(); ++i)
        if (judged.trees[i].name == "Readings")
            judged.table = i;
}

void judge(const std::filesystem::path& path, ff::PageCache& pages, Judged& judged) {
    place(path, pages, judged);
    judged.verdicts = judgeRows(judged.trees, judged.placement, judged.witnesses, true);
}

std::size_t setAsideWith(const RowVerdicts& verdicts, const char* reason) {
    return static_cast<std::size_t>(
        std::count_if(verdicts.aside.begin(), verdicts.aside.end(),
                      [&](const AsideRow& row) { return std::string(row.reason) == reason; }));
}

class CellCensusTest : public ::testing::Test {
  protected:
    void SetUp() override { path_ = makeFile(folder_.path()); }

    testing::TempFolder folder_;
    std::filesystem::path path_;
};

TEST_F(CellCensusTest, EveryCellEndsPlacedSetAsideOrDroppedForAReason) {
    const std::uint32_t overflow = firstOverflowPage(path_);
    struct Case {
        const char* what;
        // Changes the file's bytes before they are read.
        std::function<void(std::vector<std::uint8_t>&)> damage;
        // Changes the verdicts before the census, as a rule that misses a
        // row would leave them.
        bool missARow = false;
        std::int64_t placed;
        std::int64_t unaccounted;
        // The deleted rows of the free pages: dropped while the list of
        // free pages reads whole, else set aside from the table they fit;
        // those of a page the list no longer names set aside, the others
        // dropped.
        enum class Deleted { Dropped, SetAside, OnePageSetAside } deleted;
        // The table has a whole index, which names no deleted row.
        bool indexed = false;
    };
    using enum Case::Deleted;
    const Case cases[] = {
        {"a sound file", nullptr, false, kRows - kDeleted, 0, Dropped},
        {"a rule that placed a row nowhere", nullptr, true, kRows - kDeleted - 1, 1, Dropped},
        {"a header that counts one free page too many",
         [](std::vector<std::uint8_t>& bytes) { ++bytes[39]; }, false, kRows - kDeleted, -1,
         SetAside},
        // The list read whole but for one page it names, the long row's:
        // its word on the pages no tree reaches stands.
        {"the list's last page aimed at an overflow page of a row in place",
         [&](std::vector<std::uint8_t>& bytes) {
             const std::size_t trunk =
                 (std::size_t{bytes[32]} << 24 | bytes[33] << 16 | bytes[34] << 8 | bytes[35]) - 1;
             const std::size_t count = bytes[trunk * 4096 + 6] << 8 | bytes[trunk * 4096 + 7];
             writePageNumber(bytes, trunk * 4096 + 8 + 4 * (count - 1), overflow);
         },
         false, kRows - kDeleted, 0, OnePageSetAside},
        {"a header that counts one free page too many, the table indexed",
         [](std::vector<std::uint8_t>& bytes) { ++bytes[39]; }, false, kRows - kDeleted, -1,
         SetAside, true},
    };
    std::int64_t deletedCells = 0;  // the cells of deleted rows the sound file keeps
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        path_ = makeFile(folder_.path(), c.indexed);
        auto bytes = bytesOf(path_);
        if (c.damage) {
            c.damage(bytes);
            std::ofstream(path_, std::ios::binary | std::ios::trunc)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        const ff::PageFile file(bytes);
        ff::PageCache pages(file);
        Judged judged;
        judge(path_, pages, judged);
        ff::PageRow missed;
        if (c.missARow) {
            auto& placed = judged.verdicts.placed[judged.table];
            missed = placed.back();
            placed.pop_back();
        }
        const auto asideBefore = judged.verdicts.aside.size();
        const CellCensus census = takeCensus(pages, judged.trees, judged.placement,
                                             judged.witnesses, judged.verdicts, true);

        EXPECT_EQ(census.placed, c.placed);
        EXPECT_EQ(census.cells, census.placed + census.setAside + census.dropped + census.lost +
                                    census.listRecords + census.damaged);
        if (c.unaccounted >= 0) {
            EXPECT_EQ(census.unaccounted, c.unaccounted);
        }
        EXPECT_EQ(setAsideWith(judged.verdicts, why::kUnaccounted),
                  static_cast<std::size_t>(census.unaccounted));
        EXPECT_EQ(judged.verdicts.aside.size(), asideBefore + census.unaccounted);
        if (c.missARow) {
            EXPECT_EQ(judged.verdicts.aside.back().row.cell, missed.cell);
            EXPECT_FALSE(judged.verdicts.agree);
        }
        if (c.deleted == Dropped) {
            EXPECT_GE(census.dropped, kDeleted / 2) << "the deleted rows the free pages keep";
            EXPECT_EQ(census.setAside, c.missARow ? 1 : 0);
            deletedCells = census.dropped;
        } else {
            // Each deleted row is set aside, its copies on other free pages
            // dropped with it.
            EXPECT_GT(census.setAside, 0);
            EXPECT_EQ(census.setAside + census.dropped, deletedCells);
            // (A page freed as the leaves merged also keeps rows since
            // moved, which a page no longer named cannot show deleted.)
            for (const AsideRow& aside : judged.verdicts.aside) {
                if (c.deleted == OnePageSetAside)
                    EXPECT_EQ(aside.row.page, judged.verdicts.aside.front().row.page);
                else
                    EXPECT_LE(aside.row.cell->rowid, kDeleted);
            }
        }
        // Every row set aside names the table it fits, the only one, but
        // where the table's whole index denies it: then none.
        const std::int64_t named =
            census.setAsideFrom.contains("Readings") ? census.setAsideFrom.at("Readings") : 0;
        EXPECT_EQ(census.ownedByNoTable, c.indexed ? census.setAside : 0);
        EXPECT_EQ(named, c.indexed ? 0 : census.setAside);
    }
}

// A table without rowids keeps its rows in an index-kind tree, each of
// whose cells, interior cells too, is a row: the census counts them as it
// counts a table leaf's, and sets aside a row a rule left nowhere, on a
// leaf or on an interior page.
TEST(CellCensusWithoutRowids, EveryCellOfItsTreeIsARowTheCensusCounts) {
    testing::TempFolder folder;
    const auto path = folder.path() / "keyed.db";
    {
        auto db = Database::create(path);
        db.execute(
            "CREATE TABLE Keyed (Day TEXT, Seq INTEGER, Note TEXT, PRIMARY KEY (Day, Seq)) "
            "WITHOUT ROWID");
        db.execute(
            "WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 1200) "
            "INSERT INTO Keyed SELECT date('2025-01-01', '+' || (i / 4) || ' days'), i % 4, "
            "'note ' || i FROM s");
    }
    const std::int64_t rows = 1200;
    struct Case {
        const char* what;
        // The placed row a rule missed, by whether it lies on an interior
        // page; none when no row is missed.
        std::optional<bool> missedInterior;
    };
    const Case cases[] = {
        {"every row placed", std::nullopt},
        {"a rule that placed a leaf's row nowhere", false},
        {"a rule that placed an interior cell's row nowhere", true},
    };
    const auto bytes = bytesOf(path);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ff::PageFile file(bytes);
        ff::PageCache pages(file);
        Judged judged;
        judge(path, pages, judged);
        std::size_t table = 0;
        for (std::size_t i = 0; i < judged.trees.size(); ++i)
            if (judged.trees[i].name == "Keyed")
                table = i;
        auto& placed = judged.verdicts.placed[table];
        ASSERT_EQ(static_cast<std::int64_t>(placed.size()), rows);
        std::optional<ff::PageRow> missed;
        if (c.missedInterior) {
            const auto row = std::find_if(placed.begin(), placed.end(), [&](const ff::PageRow& r) {
                return ff::isLeaf(pages.read(r.page)->page.type) != *c.missedInterior;
            });
            ASSERT_NE(row, placed.end());
            missed = *row;
            placed.erase(row);
        }
        const CellCensus census = takeCensus(pages, judged.trees, judged.placement,
                                             judged.witnesses, judged.verdicts, true);
        EXPECT_EQ(census.cells, rows + census.listRecords);
        EXPECT_EQ(census.placed, rows - (missed ? 1 : 0));
        EXPECT_EQ(census.unaccounted, missed ? 1 : 0);
        if (missed) {
            ASSERT_FALSE(judged.verdicts.aside.empty());
            EXPECT_EQ(judged.verdicts.aside.back().row.cell, missed->cell);
            EXPECT_EQ(census.setAsideFrom, (std::map<std::string, std::int64_t>{{"Keyed", 1}}));
        }
    }
}

// A row of a page no tree reaches that its table's whole index names (B),
// whose overflow pages a row read before it took first (A), which claims
// its key as well: the overflow pages of a row set aside are no other's,
// whenever it is set aside.  A row read after B (C, of A's rowid and other
// values the index names alike) sets A aside among the claims: B then keeps
// its pages and is placed; read before A it does the same.  Where A's claim
// stands, B is set aside.
TEST_F(CellCensusTest, TheOverflowPagesOfARowSetAsideAreNoOthersWhenItIsSetAside) {
    // Readings indexed on a value five rows share, its root page zeroed: each
    // row is on a page no tree reaches, its key in what the tree lost.
    const auto path = folder_.path() / "strays.db";
    std::uint32_t root = 0;
    {
        auto db = Database::create(path);
        db.execute("CREATE TABLE Readings (ID INTEGER PRIMARY KEY, Note TEXT, Value REAL)");
        db.execute("CREATE INDEX Readings_Value ON Readings (Value)");
        db.execute("BEGIN");
        for (int i = 1; i <= 100; ++i)
            db.execute("INSERT INTO Readings (ID, Note, Value) VALUES (" + std::to_string(i) +
                       ", printf('%.*c', 120, 'n') || " + std::to_string(i) + ", " +
                       std::to_string(i % 5) + ".5)");
        db.execute("COMMIT");
        root = static_cast<std::uint32_t>(
            db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Readings'").toInteger());
    }
    auto bytes = bytesOf(path);
    std::fill_n(bytes.begin() + (root - 1) * 4096, 4096, std::uint8_t{0});
    const ff::PageFile file(bytes);
    constexpr std::int64_t kA = 10;
    constexpr std::int64_t kB = 20;
    constexpr std::int64_t kD = kA + 5;  // A's indexed value, other values
    enum class C { None, After, Before };
    struct Case {
        const char* what;
        C c;
        bool bPlaced;
    };
    const Case cases[] = {
        {"A's claim stands", C::None, false},
        {"C read after B sets A aside", C::After, true},
        {"C read before A sets A aside", C::Before, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ff::PageCache pages(file);
        Judged judged;
        place(path, pages, judged);
        auto& strays = judged.placement.strays;
        const auto of = [&](std::int64_t rowid) {
            return std::find_if(strays.begin(), strays.end(), [&](const ff::StrayRow& stray) {
                return stray.row.cell->rowid == rowid;
            });
        };
        ASSERT_EQ(strays.size(), 100u);
        ASSERT_LT(of(kA), of(kB));
        const ff::Cell* a = of(kA)->row.cell;
        const ff::Cell* b = of(kB)->row.cell;
        of(kB)->sharedOverflow = a;
        ff::Cell other = *of(kD)->row.cell;
        other.rowid = kA;
        const ff::StrayRow cRow{{of(kD)->row.page, &other}, of(kD)->tree, nullptr, false};
        if (c.c == C::After)
            strays.push_back(cRow);
        if (c.c == C::Before)
            strays.insert(strays.begin(), cRow);
        judged.verdicts = judgeRows(judged.trees, judged.placement, judged.witnesses, true);

        const auto& placed = judged.verdicts.placed[judged.table];
        const auto isPlaced = [&](const ff::Cell* cell) {
            return std::any_of(placed.begin(), placed.end(),
                               [&](const ff::PageRow& row) { return row.cell == cell; });
        };
        const auto reasonOf = [&](const ff::Cell* cell) {
            for (const AsideRow& aside : judged.verdicts.aside)
                if (aside.row.cell == cell)
                    return std::string(aside.reason);
            return std::string("(not set aside)");
        };
        EXPECT_EQ(isPlaced(a), c.c == C::None);
        EXPECT_EQ(isPlaced(b), c.bPlaced);
        EXPECT_EQ(reasonOf(b), c.bPlaced ? "(not set aside)" : why::kSharedOverflow);
        if (c.c != C::None) {
            EXPECT_EQ(reasonOf(a), why::kNoOwner);
            EXPECT_EQ(reasonOf(&other), why::kNoOwner);
        }
        EXPECT_EQ(placed.size(), 99u) << "every other row placed";
    }
}

}  // namespace
}  // namespace tavora::db

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/repair/census_cells.h"

// The flat tables the census of a repair finds its cells in: each cell of a
// table leaf by its number, and the cells accounted for by their bytes.
namespace tavora::db::file_format {
namespace {

// Two tables of the same rows (the same rowids and bytes in each), one row
// long enough for overflow pages, and an index: table leaves, index pages
// and overflow pages.
// `copiesRoot`: the second table's root page.
std::vector<std::uint8_t> twinTablesFile(const std::filesystem::path& folder,
                                         std::uint32_t& copiesRoot) {
    const auto path = folder / "cells.db";
    {
        auto db = Database::create(path);
        for (const char* table : {"Readings", "Copies"}) {
            db.execute(std::string("CREATE TABLE ") + table + " (ID INTEGER PRIMARY KEY, Note TEXT)");
            db.execute(std::string("CREATE INDEX ") + table + "_Note ON " + table + " (Note)");
            db.execute("BEGIN");
            for (int i = 1; i <= 300; ++i)
                db.execute(std::string("INSERT INTO ") + table + " (ID, Note) VALUES (" +
                           std::to_string(i) + ", printf('%.*c', " +
                           std::to_string(i == 300 ? 9000 : 60) + ", 'n') || " +
                           std::to_string(i) + ")");
            db.execute("COMMIT");
        }
        copiesRoot = static_cast<std::uint32_t>(
            db.scalar("SELECT rootpage FROM sqlite_master WHERE name = 'Copies'").toInteger());
    }
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class CensusCellsTest : public ::testing::Test {
  protected:
    testing::TempFolder folder_;
    std::uint32_t copiesRoot_ = 0;
    std::vector<std::uint8_t> bytes_ = twinTablesFile(folder_.path(), copiesRoot_);
    PageFile file_{bytes_};
    PageCache pages_{file_};
};

TEST_F(CensusCellsTest, EachCellOfATableLeafHasItsNumberWhateverPageItsRowNames) {
    CountedCells counted(pages_);
    ASSERT_GT(counted.leaves().size(), 4u);
    std::size_t next = 0;
    std::uint32_t lastPage = 0;
    for (const CountedCells::Leaf& leaf : counted.leaves()) {
        EXPECT_GT(leaf.page, lastPage) << "in page order";
        EXPECT_EQ(leaf.read, pages_.read(leaf.page));
        EXPECT_EQ(leaf.read->page.type, PageType::TableLeaf);
        EXPECT_EQ(leaf.first, next) << "numbered on from the page before";
        lastPage = leaf.page;
        next += leaf.read->cells.size();
    }
    EXPECT_EQ(counted.size(), next);

    const CountedCells::Leaf& other = counted.leaves().front();
    for (const CountedCells::Leaf& leaf : counted.leaves()) {
        for (std::size_t i = 0; i < leaf.read->cells.size(); ++i) {
            const Cell* cell = &leaf.read->cells[i];
            // Its own page, another leaf, a page of no leaf, no page.
            for (const std::uint32_t named : {leaf.page, other.page, 1u, 0u, 1'000'000u})
                EXPECT_EQ(counted.numberOf({named, cell}), leaf.first + i)
                    << "page " << leaf.page << ", cell " << i << ", named " << named;
        }
    }

    // Cells on no leaf counted: a copy of one in memory, an index's.
    const Cell copy = counted.leaves().back().read->cells.front();
    EXPECT_EQ(counted.numberOf({counted.leaves().back().page, &copy}), std::nullopt);
    bool sawIndex = false;
    for (std::uint32_t number = 1; number <= file_.pageCount(); ++number) {
        const ReadPage* page = pages_.read(number);
        if (!page || page->page.type != PageType::IndexLeaf || page->cells.empty())
            continue;
        sawIndex = true;
        EXPECT_EQ(counted.numberOf({number, &page->cells.front()}), std::nullopt);
        EXPECT_EQ(counted.numberOf({other.page, &page->cells.front()}), std::nullopt);
    }
    EXPECT_TRUE(sawIndex);
}

TEST_F(CensusCellsTest, ACellIsFoundByItsBytesOnlyWhereAnotherCellHoldsThemAll) {
    CountedCells counted(pages_);
    // Readings' pages come before the other table's root, the other's after.
    std::vector<const ReadPage*> readings;
    std::vector<const ReadPage*> copies;
    for (const CountedCells::Leaf& leaf : counted.leaves())
        if (leaf.page != 1)
            (leaf.page < copiesRoot_ ? readings : copies).push_back(leaf.read);
    ASSERT_EQ(readings.size(), copies.size());
    CellsByBytes added(counted.size());
    for (const ReadPage* page : readings)
        for (const Cell& cell : page->cells)
            added.add(cell);
    const auto ofRowid = [](const std::vector<const ReadPage*>& pages, std::int64_t rowid) {
        for (const ReadPage* page : pages)
            for (const Cell& cell : page->cells)
                if (cell.rowid == rowid)
                    return &cell;
        return static_cast<const Cell*>(nullptr);
    };
    for (const auto* pages : {&readings, &copies})
        for (const std::int64_t rowid : {1, 300})
            ASSERT_NE(ofRowid(*pages, rowid), nullptr);
    const Cell& row = *ofRowid(readings, 1);
    const Cell& longRow = *ofRowid(readings, 300);
    ASSERT_FALSE(longRow.overflowPages().empty());

    // Cells made in memory, each the first row with one thing changed.
    std::vector<std::vector<std::uint8_t>> room;
    using Change = std::function<void(Cell&, std::vector<std::uint8_t>&)>;
    const auto alike = [&](const Change& change) {
        const Bytes local = row.payload.local();
        auto& bytes = room.emplace_back(local.begin(), local.end());
        Cell cell = row;
        change(cell, bytes);
        cell.payload = Payload(Bytes(bytes));
        return cell;
    };
    room.reserve(8);
    struct Case {
        const char* what;
        Cell cell;
        bool found;
    };
    const Case cases[] = {
        {"its own bytes, elsewhere", alike([](Cell&, auto&) {}), true},
        {"the other table's row of its rowid", *ofRowid(copies, 1), true},
        {"another rowid", alike([](Cell& cell, auto&) { ++cell.rowid; }), false},
        {"its last byte", alike([](Cell&, auto& bytes) { ++bytes.back(); }), false},
        {"its first byte", alike([](Cell&, auto& bytes) { ++bytes.front(); }), false},
        {"a byte shorter", alike([](Cell&, auto& bytes) { bytes.pop_back(); }), false},
        // The same row on an interior page of a table without rowids.
        {"another child", alike([](Cell& cell, auto&) { cell.child = 7; }), true},
        // The same bytes on its page, its overflow pages others.
        {"the other table's long row", *ofRowid(copies, 300), false},
        {"the long row's bytes on its page alone", [&] {
             Cell cell = longRow;
             cell.payload = Payload(longRow.payload.local());
             return cell;
         }(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(added.holdsCopyOf(c.cell), c.found);
    }
    // A cell added is not its own copy; an empty table holds none.
    EXPECT_FALSE(added.holdsCopyOf(row));
    EXPECT_FALSE(added.holdsCopyOf(longRow));
    EXPECT_FALSE(CellsByBytes(0).holdsCopyOf(row));
}

}  // namespace
}  // namespace tavora::db::file_format

#include "platform/db/repair/page_reader.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/result_codes.h"

namespace tavora::db::file_format {
namespace {

using testing::TempFolder;

using FileBytes = std::vector<std::uint8_t>;

FileBytes bytesOf(const std::filesystem::path& path) {
    const std::string text = testing::fileBytes(path);
    return {text.begin(), text.end()};
}

// A tree of the test file: its root, its kind and every page it holds
// (overflow pages included), as SQLite lists them.
struct Tree {
    std::string name;
    std::uint32_t root = 0;
    TreeKind kind = TreeKind::Table;
    std::set<std::uint32_t> pages;
};

std::vector<Tree> treesOf(Database& db) {
    std::vector<Tree> trees;
    db.forEachRow(
        "SELECT name, rootpage, type = 'index' OR sql LIKE '%WITHOUT ROWID%' FROM sqlite_master "
        "WHERE rootpage > 0",
        {}, [&](const RowView& row) {
            trees.push_back({row.text(0),
                             static_cast<std::uint32_t>(row.integer(1)),
                             row.integer(2) != 0 ? TreeKind::Index : TreeKind::Table,
                             {}});
        });
    trees.push_back({"sqlite_master", 1, TreeKind::Table, {}});
    for (Tree& tree : trees)
        db.forEachRow("SELECT pageno FROM dbstat WHERE name = ?",
                      {tree.name == "sqlite_master" ? std::string("sqlite_schema") : tree.name},
                      [&](const RowView& row) {
                          tree.pages.insert(static_cast<std::uint32_t>(row.integer(0)));
                      });
    return trees;
}

// A file of the usual kinds of tree: a table with rowids and an index on
// it, and a table without rowids, each over several pages, with values too
// long for one page.
std::filesystem::path makeFile(const TempFolder& folder) {
    const auto path = folder / "pages.db";
    auto db = Database::create(path);
    db.execute(R"(
        CREATE TABLE Meals (MealID INTEGER PRIMARY KEY, Name TEXT, Grams REAL, Photo BLOB);
        CREATE INDEX Meals_Name ON Meals (Name);
        CREATE TABLE Tags (Tag TEXT PRIMARY KEY, Note TEXT) WITHOUT ROWID;
    )");
    auto tx = db.transaction();
    for (int row = 1; row <= 600; ++row) {
        db.execute("INSERT INTO Meals VALUES (?, ?, ?, randomblob(?))",
                   {row * 3, "meal " + std::to_string(row), row * 1.25, row % 97 == 0 ? 9000 : 8});
        db.execute("INSERT INTO Tags VALUES (?, ?)",
                   {"tag " + std::to_string(row),
                    row % 150 == 0 ? std::string(7000, 't') : "note " + std::to_string(row)});
    }
    tx.commit();
    return path;
}

// The file above, its bytes and its trees.
class PageReader : public ::testing::Test {
  protected:
    PageReader() : path(makeFile(folder)), intact(bytesOf(path)) {
        auto db = Database::open(path, {.readOnly = true});
        trees = treesOf(db);
    }

    const Tree& tree(const std::string& name) const {
        return *std::find_if(trees.begin(), trees.end(),
                             [&](const Tree& tree) { return tree.name == name; });
    }

    TempFolder folder;
    std::filesystem::path path;
    FileBytes intact;
    std::vector<Tree> trees;
};

// Every cell of a tree, walked alone.
std::vector<Cell> cellsOf(const PageFile& file, const Tree& tree, bool* whole = nullptr) {
    PageCache pages(file);
    const TreeReach reach =
        reachTree(pages, tree.root, tree.kind, [](std::uint32_t) { return false; });
    std::vector<Cell> cells;
    bool pagesWhole = true;
    for (const auto& [number, range] : reach.pages) {
        const ReadPage* page = pages.read(number);
        cells.insert(cells.end(), page->cells.begin(), page->cells.end());
        pagesWhole = pagesWhole && page->whole;
    }
    if (whole)
        *whole = reach.whole && pagesWhole;
    return cells;
}

// What the page reader reads is what SQLite wrote: every value of every row
// of both kinds of table, long values put back together from their overflow
// pages.
TEST_F(PageReader, ReadsEveryValueSQLiteWrote) {
    auto db = Database::open(path, {.readOnly = true});
    const PageFile file(intact);
    sqlite3* handle = db.connection()->handle();

    // Each field is bound back into a query that holds it up against the
    // stored value, type included.
    auto stored = [&](const char* sql, const Record& record, const auto& bindKey) {
        sqlite3_stmt* raw = nullptr;
        sqlite3_prepare_v2(handle, sql, -1, &raw, nullptr);
        const detail::StatementHandle check(raw);
        for (std::size_t i = 0; i < record.size(); ++i)
            bindFieldValue(raw, static_cast<int>(i + 1), record[i], SQLITE_UTF8);
        bindKey(raw);
        return sqlite3_step(raw) == SQLITE_ROW && sqlite3_column_int(raw, 0) == 1;
    };
    bool whole = false;
    const auto meals = cellsOf(file, tree("Meals"), &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(meals.size(), 600u);
    for (const Cell& cell : meals) {
        const auto record = decodeRecord(cell.payload);
        ASSERT_TRUE(record) << cell.rowid;
        ASSERT_EQ(record->size(), 4u);
        EXPECT_EQ((*record)[0].type, FieldValue::Type::Null) << "the rowid stands in for MealID";
        EXPECT_TRUE(
            stored("SELECT Name IS ?2 AND typeof(Name) = typeof(?2) AND Grams = ?3 AND "
                   "Photo IS ?4 FROM Meals WHERE MealID = ?5",
                   *record, [&](sqlite3_stmt* s) { sqlite3_bind_int64(s, 5, cell.rowid); }))
            << cell.rowid;
    }
    const auto tags = cellsOf(file, tree("Tags"), &whole);
    EXPECT_TRUE(whole);
    ASSERT_EQ(tags.size(), 600u) << "interior cells of a table without rowids are rows too";
    for (const Cell& cell : tags) {
        const auto record = decodeRecord(cell.payload);
        ASSERT_TRUE(record);
        ASSERT_EQ(record->size(), 2u);
        EXPECT_TRUE(stored("SELECT count(*) FROM Tags WHERE Tag IS ?1 AND Note IS ?2", *record,
                           [](sqlite3_stmt*) {}));
    }
    EXPECT_EQ(cellsOf(file, tree("Meals_Name")).size(), 600u);
}

// Pages and chains made wrong in one place each: what cannot be read is
// none, and the rest of the file reads as before.
TEST_F(PageReader, AWrongPageOrChainIsNoneAndTheRestReads) {
    const Tree& meals = tree("Meals");
    const PageFile intactFile(intact);
    const std::uint32_t pageSize = 4096;
    // A leaf of Meals with a value on overflow pages, and the first of them.
    std::uint32_t leaf = 0;
    std::uint32_t overflow = 0;
    for (const std::uint32_t page : meals.pages) {
        const auto read = readBtreePage(intactFile, page);
        if (!read || read->type != PageType::TableLeaf)
            continue;
        for (std::size_t i = 0; i < read->cellOffsets.size() && overflow == 0; ++i)
            if (const auto cell = readCell(intactFile, *read, i);
                cell && cell->overflowPages().size() >= 2) {
                leaf = page;
                overflow = cell->overflowPages()[0];
            }
    }
    ASSERT_NE(overflow, 0u);
    auto put = [](FileBytes& bytes, std::size_t at, std::uint32_t value, int width) {
        for (int i = width - 1; i >= 0; --i, value >>= 8)
            bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
    };
    const std::size_t leafAt = std::size_t{leaf - 1} * pageSize;
    const std::size_t overflowAt = std::size_t{overflow - 1} * pageSize;
    struct Case {
        const char* what;
        std::function<void(FileBytes&)> change;
        // The leaf's cells that cannot be read; -1 when the page is no
        // b-tree page.  A damaged pointer costs its own cell only.
        int unread;
    };
    const Case cases[] = {
        {"a type no b-tree page has", [&](FileBytes& b) { b[leafAt] = 0; }, -1},
        {"more cells than the page holds", [&](FileBytes& b) { put(b, leafAt + 3, 0xffff, 2); }, 0},
        {"a cell in the cell pointers", [&](FileBytes& b) { put(b, leafAt + 8, 8, 2); }, 1},
        {"a cell past the page", [&](FileBytes& b) { put(b, leafAt + 8, 0xfff0 + 0xf, 2); }, 1},
        {"a chain that runs into itself", [&](FileBytes& b) { put(b, overflowAt, overflow, 4); },
         1},
        {"a chain that runs past the file", [&](FileBytes& b) { put(b, overflowAt, 0xfffffff, 4); },
         1},
        {"a chain that ends too soon", [&](FileBytes& b) { put(b, overflowAt, 0, 4); }, 1},
        {"a chain into the first page", [&](FileBytes& b) { put(b, overflowAt, 1, 4); }, 1},
    };
    const std::size_t intactCells = readBtreePage(intactFile, leaf)->cellOffsets.size();
    for (const auto& c : cases) {
        FileBytes bytes = intact;
        c.change(bytes);
        const PageFile file(bytes);
        PageCache pages(file);
        const ReadPage* page = pages.read(leaf);
        ASSERT_EQ(page != nullptr, c.unread >= 0) << c.what;
        if (page) {
            EXPECT_EQ(page->cells.size(), intactCells - static_cast<std::size_t>(c.unread))
                << c.what;
            EXPECT_FALSE(page->whole) << c.what;
        }
        for (const Tree& tree : trees) {
            if (tree.pages.contains(leaf) || tree.pages.contains(overflow))
                continue;
            bool whole = false;
            EXPECT_EQ(cellsOf(file, tree, &whole).size(), cellsOf(intactFile, tree).size())
                << c.what << ": " << tree.name;
            EXPECT_TRUE(whole) << c.what << ": " << tree.name;
        }
    }
}

// A file whose header does not describe a database file is refused; one
// whose page count runs past its end is read as far as it goes.
TEST_F(PageReader, AHeaderThatIsWrongIsRefusedOrBounded) {
    struct Case {
        const char* what;
        std::size_t at;
        std::vector<std::uint8_t> bytes;
        bool opens;
    };
    const Case cases[] = {
        {"no magic text", 0, {'X'}, false},
        {"page size 0", 16, {0, 0}, false},
        {"page size 256", 16, {1, 0}, false},
        {"page size 3072", 16, {0x0c, 0}, false},
        {"page size 65536", 16, {0, 1}, true},
        {"512-byte pages with 40 bytes reserved", 16, {2, 0, 1, 1, 40}, false},
        {"a page count past the end", 24, {0, 0, 0, 9, 0x7f, 0xff, 0xff, 0xff}, true},
    };
    for (const auto& c : cases) {
        FileBytes bytes = intact;
        std::copy(c.bytes.begin(), c.bytes.end(), bytes.begin() + static_cast<long>(c.at));
        if (c.at == 24)
            std::copy(c.bytes.begin(), c.bytes.begin() + 4, bytes.begin() + 92);
        if (!c.opens) {
            EXPECT_EQ(testing::errorNumberOf([&] { static_cast<void>(PageFile{bytes}); }),
                      err::DatabaseDamaged)
                << c.what;
            continue;
        }
        const PageFile file(bytes);
        const std::size_t pageSize = c.at == 16 ? 65536 : 4096;
        EXPECT_EQ(file.pageCount(), (bytes.size() + pageSize - 1) / pageSize) << c.what;
        EXPECT_TRUE(file.page(file.pageCount() + 1).empty()) << c.what;
        for (std::uint32_t page = 1; page <= file.pageCount(); ++page)
            if (const auto read = readBtreePage(file, page))
                for (std::size_t i = 0; i < read->cellOffsets.size(); ++i)
                    readCell(file, *read, i);
    }
}

// A file cut inside its last page: the cells that are there are read, those
// that were cut off are not.
TEST(PageReaderOfACutFile, ReadsTheCellsThatAreThereOfAPageCutShort) {
    TempFolder folder;
    const auto path = folder / "cut.db";
    {
        auto db = Database::create(path);
        db.execute("CREATE TABLE Log (Line TEXT)");
        auto tx = db.transaction();
        for (int row = 0; row < 2000; ++row)
            db.execute("INSERT INTO Log VALUES (?)", {"line " + std::to_string(row)});
        tx.commit();
    }
    const FileBytes intact = bytesOf(path);
    const PageFile intactFile(intact);
    const std::uint32_t last = intactFile.pageCount();
    const auto intactPage = readBtreePage(intactFile, last);
    ASSERT_TRUE(intactPage && intactPage->type == PageType::TableLeaf);
    // Cut in the middle of the page's cells.
    const std::uint32_t firstCell =
        *std::min_element(intactPage->cellOffsets.begin(), intactPage->cellOffsets.end());
    const std::size_t kept = (firstCell + 4096) / 2;
    const FileBytes cut(intact.begin(), intact.end() - static_cast<long>(4096 - kept));
    const PageFile file(cut);
    ASSERT_EQ(file.pageCount(), last);
    EXPECT_EQ(file.page(last).size(), kept);
    const auto page = readBtreePage(file, last);
    ASSERT_TRUE(page);
    std::size_t there = 0;
    std::size_t gone = 0;
    for (std::size_t i = 0; i < page->cellOffsets.size(); ++i) {
        const auto cell = readCell(file, *page, i);
        if (cell) {
            ++there;
            const auto intact = readCell(intactFile, *intactPage, i);
            EXPECT_EQ(cell->payload.size(), intact->payload.size());
            EXPECT_TRUE(std::ranges::equal(cell->payload.local(), intact->payload.local()));
        } else {
            ++gone;
            EXPECT_GT(page->cellOffsets[i] + 16, kept) << "cell " << i << " is there whole";
        }
    }
    EXPECT_GT(there, 0u);
    EXPECT_GT(gone, 0u);
}

// Garbage anywhere in a file (pages written over, bytes flipped, fields set
// to their extremes, the file cut anywhere) is read without a fault, and a
// page written over costs only the trees that held it.
TEST_F(PageReader, GarbageAnywhereIsReadWithoutFault) {
    const PageFile intactFile(intact);
    std::map<std::string, std::size_t> intactCells;
    for (const Tree& tree : trees)
        intactCells[tree.name] = cellsOf(intactFile, tree).size();
    const std::size_t pageSize = 4096;
    const std::size_t pages = intact.size() / pageSize;
    std::mt19937 random(20261214);
    auto below = [&](std::size_t bound) { return static_cast<std::size_t>(random() % bound); };
    for (int round = 0; round < 300; ++round) {
        FileBytes bytes = intact;
        std::optional<std::uint32_t> overwritten;
        switch (round % 4) {
            case 0: {
                const std::size_t page = 1 + below(pages);
                for (std::size_t i = 0; i < pageSize; ++i)
                    bytes[(page - 1) * pageSize + i] = static_cast<std::uint8_t>(random());
                overwritten = static_cast<std::uint32_t>(page);
                break;
            }
            case 1:
                for (int flip = 0; flip < 32; ++flip)
                    bytes[below(bytes.size())] ^= static_cast<std::uint8_t>(1u << below(8));
                break;
            case 2: {
                // A header field or cell pointer of a page at 0, all ones or anything.
                const std::size_t at = below(pages) * pageSize + below(48);
                const std::uint8_t values[] = {0x00, 0xff, static_cast<std::uint8_t>(random())};
                bytes[at] = values[below(3)];
                bytes[at + 1] = values[below(3)];
                break;
            }
            case 3:  // a copy of its own, so that a read past its end is seen
                bytes = FileBytes(intact.begin(),
                                  intact.begin() + static_cast<long>(below(intact.size())));
                break;
        }
        std::optional<PageFile> file;
        try {
            file.emplace(bytes);
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), err::DatabaseDamaged);
            continue;
        }
        for (const Tree& tree : trees) {
            bool whole = false;
            const auto cells = cellsOf(*file, tree, &whole);
            if (overwritten && *overwritten != 1 && !tree.pages.contains(*overwritten)) {
                EXPECT_TRUE(whole) << "round " << round << ": " << tree.name;
                EXPECT_EQ(cells.size(), intactCells[tree.name]) << "round " << round;
            }
        }
        readFreeList(*file);
        PageCache pages(*file);
        for (std::uint32_t number = 1; number <= file->pageCount(); ++number)
            if (const ReadPage* page = pages.read(number))
                for (const Cell& cell : page->cells) {
                    EXPECT_LE(cell.payload.size(), bytes.size());
                    decodeRecord(cell.payload);
                }
    }
}

// Pages that lead to one another by many pointers each (a crafted file:
// every path through them is a different route to the same pages): the walk
// asks after each page a bounded number of times, however many routes lead
// to it, and a refused page at the bottom is not asked after again.
TEST_F(PageReader, EveryPageIsVisitedABoundedNumberOfTimesWhateverLeadsToIt) {
    constexpr std::uint32_t pageSize = 4096;
    constexpr std::size_t kPointers = 40;
    const std::vector<std::uint32_t> chain(tree("Tags").pages.begin(), tree("Tags").pages.end());
    ASSERT_GE(chain.size(), 8u);
    FileBytes bytes = intact;
    const std::uint32_t bottom = chain.back();
    // Each page of the chain an index interior page whose every pointer (its
    // cells' and its right child) leads to the next.
    for (std::size_t n = 0; n + 1 < chain.size(); ++n) {
        const std::size_t at = std::size_t{chain[n] - 1} * pageSize;
        std::fill(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                  bytes.begin() + static_cast<std::ptrdiff_t>(at + pageSize), 0);
        auto put = [&](std::size_t offset, std::uint32_t value, int width) {
            for (int i = width - 1; i >= 0; --i, value >>= 8)
                bytes[at + offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
        };
        const std::uint32_t next = chain[n + 1];
        constexpr std::uint32_t kCell = 8;  // child, payload size, a one-integer record
        const std::uint32_t content = pageSize - kCell * kPointers;
        put(0, 0x02, 1);
        put(3, kPointers, 2);
        put(5, content, 2);
        put(8, next, 4);
        for (std::uint32_t i = 0; i < kPointers; ++i) {
            const std::uint32_t cell = content + kCell * i;
            put(12 + 2 * i, cell, 2);
            put(cell, next, 4);
            put(cell + 4, 0x03020100u + i % 100, 4);
        }
    }
    const PageFile file(bytes);
    for (const bool refuseBottom : {false, true}) {
        PageCache pages(file);
        std::map<std::uint32_t, int> asked;
        const TreeReach reach =
            reachTree(pages, chain.front(), TreeKind::Index, [&](std::uint32_t page) {
                ++asked[page];
                return refuseBottom && page == bottom;
            });
        for (const auto& [page, times] : asked)
            EXPECT_LE(times, 2) << "page " << page << (refuseBottom ? ", the bottom refused" : "");
        EXPECT_EQ(asked.size(), chain.size());
        EXPECT_EQ(reach.whole, false);
    }
}

}  // namespace
}  // namespace tavora::db::file_format

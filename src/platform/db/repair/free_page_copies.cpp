/*
 * Tells whether a table leaf in use holds the same cells as a free leaf and also a record with
 * more fields than its table has columns. Free leaves are gathered under a digest of their cells,
 * and leaves in use are looked up among them. Only when some match is the database opened through
 * SQLite to learn whose they are. The page bytes come from a copy in memory but the columns from
 * the file at the path, so the file should not change in between.
 */
#include "platform/db/repair/free_page_copies.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/database.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/file_in_memory.h"
#include "platform/db/repair/page_reader.h"

namespace tavora::db {

namespace {

namespace ff = file_format;

// A table's leaf that holds cells; none for any other page.
std::optional<ff::BtreePage> tableLeaf(const ff::PageFile& file, std::uint32_t number) {
    auto page = ff::readBtreePage(file, number);
    // Empty leaves are left out because any two of them would compare equal.
    if (!page || page->type != ff::PageType::TableLeaf || page->cellOffsets.empty())
        return std::nullopt;
    return page;
}

// The cells of a page as their bytes on it, in order.
std::vector<std::string_view> cellsOf(const ff::PageFile& file, const ff::BtreePage& page) {
    // The views point into the file's bytes, which must outlive the list.
    std::vector<std::string_view> cells;
    const ff::Bytes bytes = file.page(page.number);
    for (std::size_t i = 0; i < page.cellOffsets.size(); ++i) {
        const auto cell = ff::readCell(file, page, i);
        const std::size_t at = page.cellOffsets[i];
        if (!cell || at + cell->onPage > bytes.size())
            continue;
        cells.emplace_back(reinterpret_cast<const char*>(bytes.data()) + at, cell->onPage);
    }
    // Sorting by bytes makes the comparison independent of the order in which a page lists its
    // cells.
    std::sort(cells.begin(), cells.end());
    return cells;
}

// The result depends on the order of the cells, so they must come sorted. Equal lists give equal
// digests, but different lists may share one, so a match still needs a full comparison.
std::size_t digestOf(const std::vector<std::string_view>& cells) {
    std::size_t digest = cells.size();
    for (const auto cell : cells)
        digest = (digest ^ std::hash<std::string_view>()(cell)) * 0x100000001b3ull;
    return digest;
}

// The columns of the table whose tree holds each of `pages`, as SQLite
// walks the trees; a page of no table's tree is left out.
std::unordered_map<std::uint32_t, std::size_t> columnsOfTablesAt(
    const std::filesystem::path& path, const std::vector<std::uint32_t>& pages) {
    std::unordered_map<std::uint32_t, std::size_t> columns;
    const std::unordered_set<std::uint32_t> asked(pages.begin(), pages.end());
    auto db = Database::open(path, {.readOnly = true});
    std::unordered_map<std::uint32_t, std::string> tables;
    db.forEachRow("SELECT pageno, name FROM dbstat WHERE pagetype = 'leaf'", {},
                  [&](const RowView& row) {
                      const auto page = static_cast<std::uint32_t>(row.integer(0));
                      if (asked.contains(page))
                          tables.emplace(page, row.text(1));
                  });
    // Runs after the walk over dbstat has ended, with one count for each page found. The name is
    // bound as a value, so it needs no quoting.
    for (const auto& [page, table] : tables)
        columns[page] = static_cast<std::size_t>(
            db.scalar("SELECT count(*) FROM pragma_table_xinfo(?)", {table}).toInteger());
    return columns;
}

// The most fields a record on a table's leaf holds.
std::size_t mostFields(const ff::PageFile& file, std::uint32_t number) {
    // Cells and records that do not read are passed over. A page that does not read gives 0, which
    // exceeds no column count.
    std::size_t most = 0;
    const auto page = ff::readBtreePage(file, number);
    for (std::size_t i = 0; page && i < page->cellOffsets.size(); ++i)
        if (const auto cell = ff::readCell(file, *page, i))
            if (const auto record = ff::decodeRecord(cell->payload))
                most = std::max(most, record->size());
    return most;
}

}  // namespace

bool freePageCopied(const std::filesystem::path& path) {
    const FileInMemory bytes(path);
    std::optional<ff::PageFile> read;
    // The optional lets the PageFile outlive this block. A file it refuses gives false, while one
    // that cannot be read at all has already raised above.
    try {
        read.emplace(bytes.bytes());
    } catch (const basic::Error&) {
        return false;
    }
    const ff::PageFile& file = *read;
    const ff::FreePages free = ff::readFreeList(file);
    // A page missing from a broken list may still be free, so no page could be told to be in use.
    if (!free.whole)
        return false;
    // The free table leaves' cells by their digest, then each table leaf in
    // use of as many cells against them.
    std::unordered_multimap<std::size_t, std::vector<std::string_view>> freed;
    // Cell counts of the free leaves: a leaf in use with a count not among them cannot match, and
    // its cells need not be read.
    std::unordered_set<std::size_t> counts;
    // Page 1 holds the file header and the root of the schema, so it is never free.
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number)
        if (free.pages[number])
            if (const auto page = tableLeaf(file, number)) {
                auto cells = cellsOf(file, *page);
                counts.insert(page->cellOffsets.size());
                freed.emplace(digestOf(cells), std::move(cells));
            }
    std::vector<std::uint32_t> copies;
    for (std::uint32_t number = 1; number <= file.pageCount() && !freed.empty(); ++number) {
        if (free.pages[number] || file.isBookkeepingPage(number))
            continue;
        const auto page = tableLeaf(file, number);
        if (!page || !counts.contains(page->cellOffsets.size()))
            continue;
        const auto cells = cellsOf(file, *page);
        // The digest only narrows the candidates; comparing the cells themselves decides.
        const auto [first, last] = freed.equal_range(digestOf(cells));
        if (std::any_of(first, last, [&](const auto& other) { return other.second == cells; }))
            copies.push_back(number);
    }
    if (copies.empty())
        return false;
    const auto columns = columnsOfTablesAt(path, copies);
    // Matching cells alone do not give true. With 3 columns, a record of 5 fields does, but one of
    // 2 does not: SQLite lets a row have fewer fields than its table has columns, as after ALTER
    // TABLE ADD COLUMN.
    for (const std::uint32_t number : copies) {
        const auto found = columns.find(number);
        if (found != columns.end() && mostFields(file, number) > found->second)
            return true;
    }
    return false;
}

}  // namespace tavora::db

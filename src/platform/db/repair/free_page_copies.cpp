#include "platform/db/repair/free_page_copies.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/basic/error.h"
#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/mapped_file.h"
#include "platform/db/repair/page_reader.h"

namespace tavora::db {

namespace {

namespace ff = file_format;

// A page read as a b-tree page that holds cells which could be rows: none
// for one that holds none, or a table's interior page (its cells are keys
// and page numbers).
std::optional<ff::BtreePage> pageOfCells(const ff::PageFile& file, std::uint32_t number) {
    auto page = ff::readBtreePage(file, number);
    if (!page || page->cellOffsets.empty() || page->type == ff::PageType::TableInterior)
        return std::nullopt;
    return page;
}

// The cells of a page as their bytes on it, in order.
std::vector<std::string_view> cellsOf(const ff::PageFile& file, const ff::BtreePage& page) {
    std::vector<std::string_view> cells;
    const ff::Bytes bytes = file.page(page.number);
    for (std::size_t i = 0; i < page.cellOffsets.size(); ++i) {
        const auto cell = ff::readCell(file, page, i);
        const std::size_t at = page.cellOffsets[i];
        if (!cell || at + cell->onPage > bytes.size())
            continue;
        cells.emplace_back(reinterpret_cast<const char*>(bytes.data()) + at, cell->onPage);
    }
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::size_t digestOf(const std::vector<std::string_view>& cells) {
    std::size_t digest = cells.size();
    for (const auto cell : cells)
        digest = (digest ^ std::hash<std::string_view>()(cell)) * 0x100000001b3ull;
    return digest;
}

}  // namespace

bool freePageCopied(const std::filesystem::path& path) {
    const MappedFile bytes(path);
    std::optional<ff::PageFile> read;
    try {
        read.emplace(bytes.bytes());
    } catch (const basic::Error&) {
        return false;
    }
    const ff::PageFile& file = *read;
    const ff::FreePages free = ff::readFreeList(file);
    if (!free.whole)
        return false;
    // The free pages' cells by their digest, then each page in use of as
    // many cells against them.
    std::unordered_multimap<std::size_t, std::vector<std::string_view>> freed;
    std::unordered_set<std::size_t> counts;
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number)
        if (free.pages[number])
            if (const auto page = pageOfCells(file, number)) {
                auto cells = cellsOf(file, *page);
                counts.insert(page->cellOffsets.size());
                freed.emplace(digestOf(cells), std::move(cells));
            }
    for (std::uint32_t number = 1; number <= file.pageCount() && !freed.empty(); ++number) {
        if (free.pages[number] || file.isBookkeepingPage(number))
            continue;
        const auto page = pageOfCells(file, number);
        if (!page || !counts.contains(page->cellOffsets.size()))
            continue;
        const auto cells = cellsOf(file, *page);
        const auto [first, last] = freed.equal_range(digestOf(cells));
        if (std::any_of(first, last, [&](const auto& other) { return other.second == cells; }))
            return true;
    }
    return false;
}

}  // namespace tavora::db

#include "platform/db/repair/page_likeness.h"

#include <algorithm>
#include <functional>
#include <string_view>

namespace tavora::db::file_format {

bool sameRow(const Cell& a, const Cell& b) {
    return a.rowid == b.rowid && a.payload.size() == b.payload.size() &&
           std::ranges::equal(a.payload.local(), b.payload.local()) &&
           std::ranges::equal(a.overflowPages(), b.overflowPages());
}

bool sameCell(const Cell& a, const Cell& b) {
    return a.child == b.child && sameRow(a, b);
}

namespace {

std::string_view viewOf(Bytes bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

// A cell as its page holds it, with the overflow pages it names: two pages
// are copies when their cells are the same, whatever the bytes no cell uses.
// Neither reads an overflow page: a cell's bytes on its page and the pages
// it names are the cell.
std::uint64_t cellDigest(const Cell& cell) {
    std::uint64_t digest = std::hash<std::string_view>()(viewOf(cell.payload.local()));
    const auto mix = [&](std::uint64_t value) { digest = (digest ^ value) * 0x100000001b3ull; };
    mix(static_cast<std::uint64_t>(cell.rowid));
    mix(cell.child);
    mix(cell.payload.size());
    for (const std::uint32_t page : cell.overflowPages())
        mix(page);
    return digest;
}

namespace {


// The cells of a page in the order of their digests.
std::vector<std::pair<std::uint64_t, const Cell*>> cellSetOf(const ReadPage& page) {
    std::vector<std::pair<std::uint64_t, const Cell*>> cells;
    cells.reserve(page.cells.size());
    for (const Cell& cell : page.cells)
        cells.emplace_back(cellDigest(cell), &cell);
    std::sort(cells.begin(), cells.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return cells;
}

bool sameCells(const std::vector<std::pair<std::uint64_t, const Cell*>>& a,
               const std::vector<std::pair<std::uint64_t, const Cell*>>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && sameCell(*x.second, *y.second);
    });
}

// A digest of a page's set of cells, whatever their order: the sum of each
// cell's digest, spread over all 64 bits first.
std::uint64_t cellSetDigest(const ReadPage& page) {
    std::uint64_t digest = page.cells.size();
    for (const Cell& cell : page.cells) {
        std::uint64_t spread = cellDigest(cell);
        spread = (spread ^ (spread >> 30)) * 0xbf58476d1ce4e5b9ull;
        spread = (spread ^ (spread >> 27)) * 0x94d049bb133111ebull;
        digest += spread ^ (spread >> 31);
    }
    return digest;
}

}  // namespace

// Pages are sorted by a digest of their cells; only pages of one digest are
// compared cell by cell.
std::vector<std::vector<std::uint32_t>> pagesOfTheSameCells(PageCache& pages) {
    const PageFile& file = pages.file();
    std::vector<std::pair<std::uint64_t, std::uint32_t>> digests;
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
        const ReadPage* page = pages.read(number);
        if (!page || page->cells.empty() || page->page.type == PageType::TableInterior)
            continue;
        digests.emplace_back(cellSetDigest(*page), number);
    }
    std::sort(digests.begin(), digests.end());
    std::vector<std::vector<std::uint32_t>> groups;
    for (std::size_t first = 0; first < digests.size();) {
        std::size_t end = first + 1;
        while (end < digests.size() && digests[end].first == digests[first].first)
            ++end;
        // Within one digest, pages whose cells are the same.
        std::vector<std::uint32_t> left;
        for (std::size_t i = first; i < end; ++i)
            left.push_back(digests[i].second);
        while (left.size() > 1) {
            const ReadPage& first = *pages.read(left.front());
            const auto cells = cellSetOf(first);
            std::vector<std::uint32_t> same;
            std::vector<std::uint32_t> other;
            // A copy holds its cells where the page it copies does: SQLite
            // moving cells from page to page as it balances a tree leaves
            // the same cells at other places on a page it frees.
            for (const std::uint32_t page : left) {
                const ReadPage& read = *pages.read(page);
                const bool copy = read.page.cellOffsets == first.page.cellOffsets &&
                                  sameCells(cellSetOf(read), cells);
                (copy ? same : other).push_back(page);
            }
            if (same.size() > 1)
                groups.push_back(std::move(same));
            left = std::move(other);
        }
        first = end;
    }
    return groups;
}

}  // namespace tavora::db::file_format

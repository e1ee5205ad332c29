/*
 * Numbers the cells the census counts and finds, among those accounted for, another that holds the
 * same row. Cells are known by their addresses in the page cache's pages, so those pages must stay
 * in place while either class is in use. The constructor of CountedCells fixes the numbering, and
 * numberOf turns a row's cell pointer back into its number. CellsByBytes is filled through add and
 * asked through holdsCopyOf, both probing from the slot placeOf gives.
 */
#include "platform/db/repair/census_cells.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <functional>
#include <numeric>

#include "platform/db/repair/page_likeness.h"

namespace tavora::db::file_format {

CountedCells::CountedCells(PageCache& pages, const std::vector<bool>& rowsOfIndexKind)
    : leafOf_(std::size_t{pages.file().pageCount()} + 1, 0) {
    const PageFile& file = pages.file();
    for (std::uint32_t number = 1; number <= file.pageCount(); ++number) {
        if (file.isBookkeepingPage(number))
            continue;
        const ReadPage* page = pages.read(number);
        const bool rows =
            page && (page->page.type == PageType::TableLeaf ||
                     (number < rowsOfIndexKind.size() && rowsOfIndexKind[number] &&
                      kindOf(page->page.type) == TreeKind::Index));
        if (!rows || page->cells.empty())
            continue;
        leaves_.push_back({number, page, size_});
        // Kept plus one, so that 0 can mean a page with no counted cells: the first leaf is stored
        // as 1 and read back as leaves_[0].
        leafOf_[number] = static_cast<std::uint32_t>(leaves_.size());
        size_ += page->cells.size();
    }
}

// A cell's number is its leaf's first number plus its offset there: the fourth cell of a leaf
// starting at 120 is 123. std::less orders pointers into different arrays too, which a plain <
// does not promise.
std::optional<std::size_t> CountedCells::on(const Leaf& leaf, const Cell* cell) const {
    const Cell* first = leaf.read->cells.data();
    const std::less<const Cell*> before;
    if (before(cell, first) || !before(cell, first + leaf.read->cells.size()))
        return std::nullopt;
    return leaf.first + static_cast<std::size_t>(cell - first);
}

std::optional<std::size_t> CountedCells::numberOf(const PageRow& row) {
    if (row.page < leafOf_.size() && leafOf_[row.page] != 0)
        if (const auto number = on(leaves_[leafOf_[row.page] - 1], row.cell))
            return number;
    if (byAddress_.size() != leaves_.size()) {
        byAddress_.resize(leaves_.size());
        std::iota(byAddress_.begin(), byAddress_.end(), 0u);
        std::sort(byAddress_.begin(), byAddress_.end(), [&](std::uint32_t a, std::uint32_t b) {
            return std::less<const Cell*>()(leaves_[a].read->cells.data(),
                                            leaves_[b].read->cells.data());
        });
    }
    // The leaf whose cells start last at or before the cell.
    const auto after = std::upper_bound(
        byAddress_.begin(), byAddress_.end(), row.cell, [&](const Cell* cell, std::uint32_t leaf) {
            return std::less<const Cell*>()(cell, leaves_[leaf].read->cells.data());
        });
    if (after == byAddress_.begin())
        return std::nullopt;
    return on(leaves_[*std::prev(after)], row.cell);
}

CellsByBytes::CellsByBytes(std::size_t cells) {
    // At most two thirds full, so that a look-up soon meets an empty slot.
    const std::size_t size = std::bit_ceil(cells + cells / 2 + 1);
    // For 4 cells the size is bit_ceil(7), 8 slots; for none it is 1, left empty. A power of two
    // lets mask_ wrap a probe, and a probe ends only at an empty slot, so no more cells may be
    // added than were announced.
    slots_.assign(size, nullptr);
    mask_ = size - 1;
}

std::size_t CellsByBytes::placeOf(const Cell& cell) const {
    const Bytes local = cell.payload.local();
    std::uint64_t tail = 0;
    if (const std::size_t bytes = std::min(local.size(), sizeof tail); bytes > 0)
        std::memcpy(&tail, local.data() + local.size() - bytes, bytes);
    std::uint64_t key = static_cast<std::uint64_t>(cell.rowid) ^ (cell.payload.size() << 40) ^
                        tail * 0x9e3779b97f4a7c15ull;
    key = (key ^ (key >> 30)) * 0xbf58476d1ce4e5b9ull;
    key = (key ^ (key >> 27)) * 0x94d049bb133111ebull;
    return (key ^ (key >> 31)) & mask_;
}

void CellsByBytes::add(const Cell& cell) {
    std::size_t place = placeOf(cell);
    while (slots_[place])
        place = (place + 1) & mask_;
    slots_[place] = &cell;
}

bool CellsByBytes::holdsCopyOf(const Cell& cell) const {
    // A shared place is only a hint: sameRow decides. The cell itself is passed over by address,
    // so it may already have been added when it is asked about.
    for (std::size_t place = placeOf(cell); slots_[place]; place = (place + 1) & mask_)
        if (slots_[place] != &cell && sameRow(*slots_[place], cell))
            return true;
    return false;
}

}  // namespace tavora::db::file_format

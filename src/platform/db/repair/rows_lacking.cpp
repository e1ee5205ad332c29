#include "platform/db/repair/rows_lacking.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <unordered_map>

namespace tavora::db::judging {

namespace {

using file_format::PageRow;

// Of each page of a tree, the highest rowid its rows hold and the bytes its
// cells take on it; and the highest rowid of the whole tree.
struct RowsHeld {
    struct OnPage {
        std::int64_t highest = std::numeric_limits<std::int64_t>::min();
        std::int64_t bytes = 0;
    };
    std::unordered_map<std::uint32_t, OnPage> pages;
    std::optional<std::int64_t> highest;

    explicit RowsHeld(const file_format::TreePlacement& tree) {
        for (const PageRow& row : tree.rows) {
            auto& page = pages[row.page];
            page.highest = std::max(page.highest, row.cell->rowid);
            page.bytes += kCellPointer + row.cell->onPage;
            highest = std::max(highest.value_or(row.cell->rowid), row.cell->rowid);
        }
        for (const auto* aside : {&tree.outranked, &tree.outOfKeyOrder})
            for (const PageRow& row : *aside)
                pages[row.page].bytes += kCellPointer + row.cell->onPage;
    }

    // Whether `rowid` lies past the rows of `page`, where its parent puts
    // it, and below a row of the tree: where the rows added to a page since
    // an older copy of it was taken lie, up to the divider its parent was
    // given when it filled.
    bool pastRowsOf(std::uint32_t page, std::int64_t rowid) const {
        const auto held = pages.find(page);
        return highest && rowid < *highest && (held == pages.end() || rowid > held->second.highest);
    }

    // The bytes a table leaf `page` of `usable` bytes has left for cells.
    std::int64_t roomLeftOn(std::uint32_t page, std::uint32_t usable) const {
        const auto held = pages.find(page);
        return std::int64_t{usable} - kLeafHeader - (held == pages.end() ? 0 : held->second.bytes);
    }

    static constexpr std::int64_t kCellPointer = 2;
    static constexpr std::int64_t kLeafHeader = 8;
};

// The fewest bytes a row of `shape` at `rowid` takes on a table leaf: its
// cell pointer, its payload's length, its rowid, and its record's header
// of a byte a field.
std::int64_t leastRoomOf(const file_format::TreeShape& shape, std::int64_t rowid) {
    std::int64_t rowidBytes = 1;
    for (auto rest = static_cast<std::uint64_t>(rowid) >> 7; rest != 0 && rowidBytes < 9;
         rest >>= 7)
        ++rowidBytes;
    const auto fields = static_cast<std::int64_t>(shape.fewerFieldsAllowed ? shape.fewestFields
                                                                           : shape.fields.size());
    return RowsHeld::kCellPointer + 1 + rowidBytes + 1 + fields;
}

}  // namespace

void loseRangeLackingNamedRows(const JudgeInput& in, std::size_t i, LostRanges& lost,
                               const JudgedRows& judged) {
    const auto& placed = judged.placedByKey[i];
    if (placed.size() == in.witnesses[i]->keys())
        return;
    const auto& tree = in.placement.trees[i];
    const auto& pages = tree.pages;
    const RowsHeld held(tree);
    const IndexWitness& witness = *in.witnesses[i];
    std::map<std::uint32_t, std::int64_t> lacking;  // by page: the least room its rows take
    witness.forEachKeyNamedByEvery([&](IndexWitness::Key key) {
        if (placed.contains(key))
            return;
        const auto rowid = static_cast<std::int64_t>(key);
        const auto after = std::partition_point(pages.begin(), pages.end(), [&](const auto& page) {
            return page.second.from <= rowid;
        });
        if (after != pages.begin() && std::prev(after)->second.holds(rowid) &&
            held.pastRowsOf(std::prev(after)->first, rowid))
            lacking[std::prev(after)->first] += leastRoomOf(in.trees[i].shape, rowid);
    });
    if (lacking.size() == 1 &&
        lacking.begin()->second <= held.roomLeftOn(lacking.begin()->first, in.placement.usableSize))
        lost.loseRangeOf(i, lacking.begin()->first);
}

}  // namespace tavora::db::judging

#include "platform/db/repair/overflow_rivals.h"

#include <algorithm>
#include <optional>
#include <unordered_map>

namespace tavora::db::file_format {

namespace {

// Tree `tree` was taken whole, on sound pages, and `row` lies in the range
// its page was taken for.
bool takenWhole(const TreePlacement& tree, const PlacementTree& shape, const SoundPages& sound,
                const PageRow& row) {
    if (!tree.whole || tree.damagedCells != 0)
        return false;
    for (const auto& [page, range] : tree.pages) {
        if (sound.copies[page] || (sound.freeList.whole && sound.freeList.free.pages[page]))
            return false;
        if (page == row.page && shape.shape.kind == TreeKind::Table &&
            !range.holds(row.cell->rowid))
            return false;
    }
    return true;
}

// Moves `row` from its tree's shared cells to its rows, in the order of
// the pages the tree took and of the cells on each.
void takeAsRow(TreePlacement& tree, const PageRow& row) {
    std::erase_if(tree.sharedOverflow,
                  [&](const PageRow& shared) { return shared.cell == row.cell; });
    std::unordered_map<std::uint32_t, std::size_t> place;  // of each page, by number
    for (const auto& [page, range] : tree.pages)
        place.emplace(page, place.size());
    const auto before = [&](const PageRow& a, const PageRow& b) {
        const std::size_t x = place.at(a.page);
        const std::size_t y = place.at(b.page);
        return x != y ? x < y : std::less<const Cell*>{}(a.cell, b.cell);
    };
    tree.rows.insert(std::upper_bound(tree.rows.begin(), tree.rows.end(), row, before), row);
}

}  // namespace

void settleRivals(std::vector<TreePlacement>& trees, OverflowClaims& claims,
                  const std::vector<PlacementTree>& shapes, const SoundPages& sound,
                  const ClaimYields& yields) {
    if (claims.rivals.empty() || !yields)
        return;
    std::unordered_map<const Cell*, RivalCell> found;  // the shared cells of the trees
    for (std::size_t t = 0; t < trees.size(); ++t)
        for (const PageRow& row : trees[t].sharedOverflow)
            found.emplace(row.cell, RivalCell{t, row});
    std::unordered_map<const Cell*, std::size_t> groupsOf;  // a cell of two groups is left shared
    for (const auto& group : claims.rivals)
        for (const Cell* cell : group)
            ++groupsOf[cell];
    for (const auto& group : claims.rivals) {
        std::vector<RivalCell> cells;
        for (const Cell* cell : group)
            if (const auto at = found.find(cell); at != found.end() && groupsOf[cell] == 1)
                cells.push_back(at->second);
        if (cells.size() != group.size())
            continue;
        std::optional<RivalCell> keeper;
        std::size_t keepers = 0;
        for (const RivalCell& cell : cells) {
            const bool keeps =
                takenWhole(trees[cell.tree], shapes[cell.tree], sound, cell.row) &&
                std::all_of(cells.begin(), cells.end(), [&](const RivalCell& other) {
                    return other.row.cell == cell.row.cell || yields(trees, cell, other);
                });
            if (keeps) {
                keeper = cell;
                ++keepers;
            }
        }
        if (keepers != 1)
            continue;
        takeAsRow(trees[keeper->tree], keeper->row);
        keepChain(claims, *keeper->row.cell);
    }
}

}  // namespace tavora::db::file_format

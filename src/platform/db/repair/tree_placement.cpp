#include "platform/db/repair/tree_placement.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/db/repair/page_likeness.h"

namespace tavora::db::file_format {

namespace {

// The keys of each page `rows` come from, from its first row's to its
// last's, but those of rows `leftOut`.
std::vector<KeyRange> keysHeld(const PageRows& rows,
                               const std::function<bool(const PageRow&)>& leftOut) {
    std::unordered_map<std::uint32_t, KeyRange> spans;  // by page
    for (const PageRow& row : rows) {
        const std::int64_t rowid = row.cell->rowid;
        if (leftOut(row))
            continue;
        const auto [span, first] = spans.try_emplace(row.page, KeyRange{rowid, rowid});
        span->second.from = std::min(span->second.from, rowid);
        span->second.upTo = std::max(span->second.upTo, rowid);
    }
    std::vector<KeyRange> held;
    held.reserve(spans.size());
    for (const auto& [page, span] : spans)
        held.push_back(span);
    return held;
}

// Where a rowid lies in a tree's key order: of each page it took, by its
// place in key order, the highest rowid held on a page before it and the
// lowest on one after it, but the rows `leftOut`.
class PagesKeyOrder {
    using Key = std::optional<std::int64_t>;

  public:
    PagesKeyOrder(const TreePlacement& tree, const std::function<bool(const PageRow&)>& leftOut) {
        for (const auto& [page, range] : tree.pages)
            place_.emplace(page, place_.size());
        std::vector<std::optional<KeyRange>> held(place_.size());
        for (const PageRow& row : tree.rows) {
            if (leftOut(row))
                continue;
            auto& keys = held[place_.at(row.page)];
            const std::int64_t rowid = row.cell->rowid;
            keys = keys ? KeyRange{std::min(keys->from, rowid), std::max(keys->upTo, rowid)}
                        : KeyRange{rowid, rowid};
        }
        highestBefore_.resize(held.size());
        lowestAfter_.resize(held.size());
        for (std::size_t k = 1; k < held.size(); ++k) {
            const auto& keys = held[k - 1];
            const Key& before = highestBefore_[k - 1];
            highestBefore_[k] = keys ? std::max(before.value_or(keys->upTo), keys->upTo) : before;
        }
        for (std::size_t k = held.size(); k-- > 1;) {
            const auto& keys = held[k];
            const Key& after = lowestAfter_[k];
            lowestAfter_[k - 1] = keys ? std::min(after.value_or(keys->from), keys->from) : after;
        }
    }

    // Another page's keys lie between `row` and its own page: an earlier
    // page holds a key as high, or a later one a key as low.
    bool breaks(const PageRow& row) const {
        const std::size_t k = place_.at(row.page);
        const std::int64_t rowid = row.cell->rowid;
        return (highestBefore_[k] && *highestBefore_[k] >= rowid) ||
               (lowestAfter_[k] && *lowestAfter_[k] <= rowid);
    }

  private:
    std::unordered_map<std::uint32_t, std::size_t> place_;  // by page
    std::vector<Key> highestBefore_;
    std::vector<Key> lowestAfter_;
};

// Rows of `tree`, or rows it keeps if others deny them, that a leaf read
// whole and ordered holds outside the range its parent gives it
// (`outside`).  A damaged divider leaves the leaves' keys in their order;
// a leaf of another tree or file in the page's place need not.  One whose
// rowid another row of the tree holds: the dividers route there, and the
// row there is the tree's; the same cell is a copy, and left out, one of
// other values is outranked.  One another page's keys lie between it and
// its own page breaks the tree's key order, and is set aside as well.
void settleRowsOutsideTheirRange(TreePlacement& tree,
                                 const std::unordered_set<const Cell*>& outside) {
    if (outside.empty())
        return;
    const auto isOutside = [&](const PageRow& row) { return outside.contains(row.cell); };
    std::unordered_map<std::int64_t, const Cell*> routed;  // the other rows, by rowid
    for (const PageRow& row : tree.rows)
        if (!isOutside(row))
            routed.emplace(row.cell->rowid, row.cell);
    const PagesKeyOrder order(tree, isOutside);
    std::unordered_set<const Cell*> leftOut;
    const auto settle = [&](PageRows& rows) {
        for (const PageRow& row : rows) {
            if (!isOutside(row))
                continue;
            const auto found = routed.find(row.cell->rowid);
            if (found != routed.end() && sameCell(*found->second, *row.cell)) {
                leftOut.insert(row.cell);
            } else if (found != routed.end()) {
                leftOut.insert(row.cell);
                tree.outranked.push_back(row);
            } else if (order.breaks(row)) {
                leftOut.insert(row.cell);
                tree.outOfKeyOrder.push_back(row);
            }
        }
        std::erase_if(rows, [&](const PageRow& row) { return leftOut.contains(row.cell); });
    };
    settle(tree.rows);
    settle(tree.keptIfOthersDeny);
}

void loseRange(TreePlacement& tree, const KeyRange& range) {
    tree.whole = false;
    tree.uncovered.push_back(range);
}

// What taking the pages of one tree reads them with, and claims.
struct TreeTaking {
    PageCache& pages;
    const TreeRule& rule;
    bool table;
    OverflowClaims& claims;
    FieldKinds& record;  // a record's kinds being read, their room used again
};

// Takes the rows of page `number` the tree reaches, and returns the key
// range it takes the page for: the range its parent gives it, widened to
// the page's own keys when it is a leaf read whole and ordered, every row
// the tree's or one its table keeps if others deny it (its parent's
// dividers only route: rows outside their range
// are added to `outside`, and what of its range its keys do not reach is
// lost).
KeyRange takeReachedPage(TreePlacement& tree, TreeTaking& taking, std::uint32_t number,
                         const KeyRange& range, std::unordered_set<const Cell*>& outside) {
    const ReadPage& page = *taking.pages.read(number);
    if (!page.whole)
        tree.whole = false;
    const bool table = taking.table;
    const std::unordered_set<const Cell*>& sharedCells = taking.claims.shared;
    const std::size_t damaged = tree.damagedCells;
    std::vector<bool> held;
    held.reserve(page.cells.size());
    for (const Cell& cell : page.cells) {
        const auto learnt = taking.rule.heldWhenLearnt(number, cell);
        const bool ofTree =
            learnt ? *learnt
                   : (fieldKindsOf(cell, taking.record) && taking.rule.holds(taking.record)) ||
                         taking.rule.keeps(number, cell) == Kept::Yes;
        held.push_back(sharedCells.contains(&cell) || ofTree);
    }
    // Whether its table keeps a cell not taken that its shape refuses.
    const auto keptOnly = [&](const Cell& cell) {
        return fieldKindsOf(cell, taking.record) && taking.rule.holds(taking.record)
                   ? Kept::No
                   : taking.rule.keeps(number, cell);
    };
    // A cell its table keeps once the other tables whose shape it fits deny
    // it is one of the leaf's own keys as well.
    bool allOwn = true;
    for (std::size_t i = 0; i < page.cells.size() && allOwn; ++i)
        allOwn = held[i] || keptOnly(page.cells[i]) == Kept::IfOthersDeny;
    const bool ownKeys = table && !page.cells.empty() && wholeAndOrdered(page) && allOwn;
    const bool disagrees =
        ownKeys && !std::all_of(page.cells.begin(), page.cells.end(),
                                [&](const Cell& cell) { return range.holds(cell.rowid); });
    KeyRange taken = range;
    if (disagrees) {
        // What its parent gives it that its own keys do not reach is lost.
        const std::int64_t first = page.cells.front().rowid;
        const std::int64_t last = page.cells.back().rowid;
        if (first > range.from)
            loseRange(tree, {range.from, std::min(range.upTo, first - 1)});
        if (last < range.upTo)
            loseRange(tree, {std::max(range.from, last + 1), range.upTo});
        taken.from = std::min(range.from, first);
        taken.upTo = std::max(range.upTo, last);
    }
    for (std::size_t i = 0; i < page.cells.size(); ++i) {
        const Cell& cell = page.cells[i];
        if (sharedCells.contains(&cell)) {
            tree.sharedOverflow.push_back({number, &cell});
            continue;
        }
        const bool inRange = !table || range.holds(cell.rowid);
        const bool fits = held[i] && (inRange || ownKeys);
        if (fits && takeOverflow(taking.claims, cell)) {
            tree.rows.push_back({number, &cell});
            if (!inRange)
                outside.insert(&cell);
        } else {
            if (fits)
                tree.payloadElsewhere.push_back({number, &cell});
            else if (const Kept kept = keptOnly(cell); kept == Kept::IfOthersDeny &&
                                                       (inRange || ownKeys) &&
                                                       takeOverflow(taking.claims, cell)) {
                tree.keptIfOthersDeny.push_back({number, &cell});
                if (!inRange)
                    outside.insert(&cell);
            } else if (kept != Kept::No && takeOverflow(taking.claims, cell))
                tree.unvouched.push_back({number, &cell});  // or outside the dividers' range
            ++tree.damagedCells;
        }
    }
    if (!page.whole || tree.damagedCells > damaged)
        tree.damaged.push_back(range);
    return taken;
}

TreePlacement placeTree(TreeTaking& taking, const TreeReach& reach, std::size_t index,
                        const PageOwners& owners, const FreeListWord& freeList,
                        const std::vector<bool>& copies) {
    TreePlacement tree;
    tree.whole = reach.whole;
    tree.uncovered = reach.uncovered;
    std::size_t cells = 0;
    for (const auto& [page, range] : reach.pages)
        cells += taking.pages.read(page)->cells.size();
    tree.rows.reserve(cells);
    std::unordered_set<const Cell*> outside;
    for (const auto& [page, range] : reach.pages) {
        const auto owner = owners.find(page);
        if (owner == owners.end() || owner->second != index) {
            loseRange(tree, range);
            continue;
        }
        // A copy's rows are taken to be set aside; what it replaced
        // is lost.
        if (copies[page])
            loseRange(tree, range);
        tree.pages.emplace_back(page, takeReachedPage(tree, taking, page, range, outside));
    }
    settleRowsOutsideTheirRange(tree, outside);
    if (taking.table) {
        const auto held = keysHeld(tree.rows, [&](const PageRow& row) {
            return copies[row.page] || (freeList.whole && freeList.free.pages[row.page]);
        });
        widenToHeldKeys(tree.uncovered, held);
        widenToHeldKeys(tree.damaged, held);
    }
    return tree;
}

}  // namespace

std::vector<TreePlacement> placeTrees(PageCache& pages, const std::vector<PlacementTree>& trees,
                                      const TreeWalks& walks, const PageOwners& owners,
                                      const std::vector<TreeRule>& rules,
                                      const FreeListWord& freeList, const std::vector<bool>& copies,
                                      OverflowClaims& claims) {
    std::vector<TreePlacement> placed;
    placed.reserve(trees.size());
    FieldKinds record;
    for (std::size_t i = 0; i < trees.size(); ++i) {
        TreeTaking taking{pages, rules[i], trees[i].shape.kind == TreeKind::Table, claims, record};
        placed.push_back(placeTree(taking, walks.reaches[i], i, owners, freeList, copies));
    }
    return placed;
}

}  // namespace tavora::db::file_format

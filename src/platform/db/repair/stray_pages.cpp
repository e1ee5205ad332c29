#include "platform/db/repair/stray_pages.h"

#include <algorithm>

#include "platform/db/repair/stored_values.h"

namespace tavora::db::file_format {

namespace {

// What telling where the rows of stray pages go reads.
struct StrayTaking {
    PageCache& pages;
    const std::vector<PlacementTree>& trees;
    const std::vector<TreeRule>& rules;
    const Reachers& reachers;
    Reachers ledAside;  // by page: the trees that lead there and did not take it
    const FreeListWord& freeList;
    const std::vector<TreePlacement>& placed;
    std::vector<std::vector<KeyRange>> uncovered;  // by tree: its uncovered ranges, in order
    const TextReadsAsNumber& readsAsNumber;
    // The list of tables' own tree is whole: every tree of the file is known.
    bool listWhole;
    // Besides, every table without rowids was read whole: none lost a row.
    bool noRowOfIndexKindLost;
};

// The tree of the list of tables, at page 1, if among `trees`, was read
// whole.
bool listWhole(const std::vector<PlacementTree>& trees, const std::vector<TreePlacement>& placed) {
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (trees[i].root == 1 && !placed[i].whole)
            return false;
    return true;
}

// Whether every tree of a table without rowids among `trees` was read whole.
bool tablesWithoutRowidsWhole(const std::vector<PlacementTree>& trees,
                              const std::vector<TreePlacement>& placed) {
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (trees[i].holdsRows && trees[i].shape.kind == TreeKind::Index && !placed[i].whole)
            return false;
    return true;
}

// A page of index kind that a tree leads to and did not take (a leaf of a
// table written over with an index's page, of this file or another), while
// no table without rowids lost a row: its cells are entries of an index,
// no rows.
bool entriesWrittenOver(const StrayTaking& with, std::uint32_t number, PageType type) {
    return kindOf(type) == TreeKind::Index && with.noRowOfIndexKindLost &&
           (with.reachers.contains(number) || with.ledAside.contains(number));
}

// Whether `ranges` (in order, none overlapping) hold `rowid`.
bool inRanges(const std::vector<KeyRange>& ranges, std::int64_t rowid) {
    const auto after = std::partition_point(
        ranges.begin(), ranges.end(), [&](const KeyRange& range) { return range.from <= rowid; });
    return after != ranges.begin() && std::prev(after)->holds(rowid);
}

// Each tree's uncovered ranges in order, those that overlap or meet
// made one: a tree may lose thousands of ranges (a root whose pointers
// all lead to one page), and each row of a stray page is looked up in
// them.
std::vector<std::vector<KeyRange>> orderUncovered(const std::vector<TreePlacement>& trees) {
    std::vector<std::vector<KeyRange>> uncovered;
    for (const TreePlacement& tree : trees) {
        std::vector<KeyRange> ranges = tree.uncovered;
        std::sort(ranges.begin(), ranges.end(),
                  [](const KeyRange& a, const KeyRange& b) { return a.from < b.from; });
        std::vector<KeyRange> merged;
        for (const KeyRange& range : ranges) {
            if (!merged.empty() &&
                (range.from <= merged.back().upTo || range.from - 1 == merged.back().upTo))
                merged.back().upTo = std::max(merged.back().upTo, range.upTo);
            else
                merged.push_back(range);
        }
        uncovered.push_back(std::move(merged));
    }
    return uncovered;
}

// Whether tree `i`, not whole and of the page's kind, could have lost the
// page: its rule holds each record and (table trees) its uncovered ranges
// hold each rowid.
bool mayHaveLost(const StrayTaking& with, std::size_t i, PageType type,
                 const std::vector<const Cell*>& cells, const std::vector<FieldKinds>& records) {
    if (with.placed[i].whole || !with.trees[i].columnsKnown ||
        with.trees[i].shape.kind != kindOf(type))
        return false;
    for (std::size_t c = 0; c < records.size(); ++c)
        if (!with.rules[i].holds(records[c]) || (with.trees[i].shape.kind == TreeKind::Table &&
                                                 !inRanges(with.uncovered[i], cells[c]->rowid)))
            return false;
    return true;
}

// A table tree, not whole, whose uncovered ranges hold the page's rowids,
// that SQLite would have stored each of its records in as they are (a real
// of a fraction in an INTEGER column, say) though its shape refuses some:
// the page may be that table's as well as the one tree its records fit.  A
// tree whose shape holds every record was weighed with the others by their
// field counts.  Each record is decoded once, where a shape refuses it.
bool keptByAnother(const StrayTaking& with, std::size_t candidate, PageType type,
                   const std::vector<const Cell*>& cells, const std::vector<FieldKinds>& records) {
    if (!with.readsAsNumber || kindOf(type) != TreeKind::Table)
        return false;
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < with.trees.size(); ++i)
        if (i != candidate && !with.placed[i].whole &&
            with.trees[i].shape.kind == TreeKind::Table &&
            !mayHaveLost(with, i, type, cells, records))
            others.push_back(i);
    for (std::size_t c = 0; c < records.size() && !others.empty(); ++c) {
        StoredValues stored(*cells[c], records[c], with.readsAsNumber);
        std::erase_if(others, [&](std::size_t i) {
            return !inRanges(with.uncovered[i], cells[c]->rowid) ||
                   !(with.rules[i].holds(records[c]) || stored.keptIn(with.trees[i].shape));
        });
    }
    return !others.empty();
}

// The trees a stray page could be a lost page of.
std::vector<std::size_t> candidatesFor(const StrayTaking& with, PageType type,
                                       const std::vector<const Cell*>& cells,
                                       const std::vector<FieldKinds>& records) {
    std::vector<std::size_t> candidates;
    for (std::size_t i = 0; i < with.trees.size(); ++i)
        if (mayHaveLost(with, i, type, cells, records))
            candidates.push_back(i);
    // Records of index kind that fit a table without rowids may as well be
    // the entries of an index whose entry the list lost: they are that
    // table's only while the list is whole.
    if (kindOf(type) == TreeKind::Index && !with.listWhole)
        std::erase_if(candidates, [&](std::size_t tree) { return with.trees[tree].holdsRows; });
    // Of several trees, the one whose field count the records have.
    if (candidates.size() > 1)
        std::erase_if(candidates, [&](std::size_t tree) {
            return !std::all_of(records.begin(), records.end(), [&](const FieldKinds& record) {
                return with.rules[tree].holds(record, true);
            });
        });
    // Nor is it the one tree's when another table would have kept its
    // records as they are.
    if (candidates.size() == 1 && keptByAnother(with, candidates.front(), type, cells, records))
        candidates.clear();
    return candidates;
}

// A page no tree takes, of a kind that holds rows; a page the whole list
// of free pages names is none.
bool isStrayPage(const StrayTaking& with, const OverflowClaims& claims, std::uint32_t number) {
    if (claims.taken[number] || (with.freeList.whole && with.freeList.free.pages[number]) ||
        with.pages.file().isBookkeepingPage(number))
        return false;
    const ReadPage* page = with.pages.read(number);
    return page && page->page.type != PageType::TableInterior;
}

// By page: the trees that lead there and did not take it.
Reachers ledAsideBy(const TreeWalks& walks) {
    Reachers led;
    for (std::size_t i = 0; i < walks.reaches.size(); ++i)
        for (const std::uint32_t page : walks.reaches[i].outOfOrder)
            led[page].push_back(i);
    return led;
}

// Whether tree `tree` holds every one of `records` as they are.
bool holdsAll(const StrayTaking& with, std::size_t tree, const std::vector<FieldKinds>& records) {
    return std::all_of(records.begin(), records.end(), [&](const FieldKinds& record) {
        return with.rules[tree].holds(record, true);
    });
}

// The trees that lead to page `number` when it is written over (see
// Placement::writtenOver), its records `records`; none otherwise.
std::vector<std::size_t> writtenOverBy(const StrayTaking& with, std::uint32_t number,
                                       const std::vector<FieldKinds>& records) {
    std::vector<std::size_t> by;
    for (const Reachers* led : {&with.reachers, &with.ledAside})
        if (const auto trees = led->find(number); trees != led->end())
            by.insert(by.end(), trees->second.begin(), trees->second.end());
    if (with.freeList.free.pages[number] ||
        std::any_of(by.begin(), by.end(),
                    [&](std::size_t tree) { return holdsAll(with, tree, records); }))
        return {};
    return by;
}

// The tables page `number` may be a misfiled page of (see
// Placement::misfiled), its records `records`; none when it is none.  A
// table whose columns are not known is no other page's table.
std::vector<std::size_t> misfiledOf(const StrayTaking& with, std::uint32_t number,
                                    const std::vector<FieldKinds>& records) {
    std::vector<std::size_t> owners;
    const auto reachers = with.reachers.find(number);
    if (with.freeList.free.pages[number] || reachers == with.reachers.end())
        return owners;
    const auto isTable = [&](std::size_t tree) {
        return with.trees[tree].shape.kind == TreeKind::Table;
    };
    const auto holdsEvery = [&](std::size_t tree) { return holdsAll(with, tree, records); };
    const auto& by = reachers->second;
    if (std::none_of(by.begin(), by.end(), isTable) ||
        std::any_of(by.begin(), by.end(), holdsEvery))
        return owners;
    for (std::size_t tree = 0; tree < with.trees.size(); ++tree)
        if (isTable(tree) && with.trees[tree].holdsRows && with.trees[tree].columnsKnown &&
            holdsEvery(tree))
            owners.push_back(tree);
    return owners;
}

}  // namespace

void takeStrayPages(Placement& placement, PageCache& pages, const std::vector<PlacementTree>& trees,
                    const std::vector<TreeRule>& rules, const TreeWalks& walks,
                    const FreeListWord& freeList, const std::vector<bool>& inPlace,
                    OverflowClaims& claims) {
    const bool wholeList = listWhole(trees, placement.trees);
    const StrayTaking with{pages,
                           trees,
                           rules,
                           walks.reachers,
                           ledAsideBy(walks),
                           freeList,
                           placement.trees,
                           orderUncovered(placement.trees),
                           placement.readsAsNumber,
                           wholeList,
                           wholeList && tablesWithoutRowidsWhole(trees, placement.trees)};
    const PageFile& file = pages.file();
    std::size_t cellCount = 0;
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number)
        if (isStrayPage(with, claims, number))
            cellCount += pages.read(number)->cells.size();
    placement.strays.reserve(cellCount);
    std::vector<FieldKinds> records;  // those of a stray page's records, their room used again
    for (std::uint32_t number = 2; number <= file.pageCount(); ++number) {
        if (!isStrayPage(with, claims, number))
            continue;
        const ReadPage* page = pages.read(number);
        records.resize(page->cells.size());
        std::size_t read = 0;
        std::vector<const Cell*> cells;
        std::vector<const Cell*> rivals;
        for (const Cell& cell : page->cells) {
            if (fieldKindsOf(cell, records[read])) {
                const Cell* rival = &cell;
                rivals.push_back(takeOverflow(claims, cell, &rival) ? nullptr : rival);
                cells.push_back(&cell);
                ++read;
            }
        }
        records.resize(read);
        if (cells.empty())
            continue;
        claims.taken[number] = true;
        auto candidates = candidatesFor(with, page->page.type, cells, records);
        if (entriesWrittenOver(with, number, page->page.type) ||
            (!candidates.empty() &&
             std::none_of(candidates.begin(), candidates.end(),
                          [&](std::size_t tree) { return trees[tree].holdsRows; })))
            continue;
        // A page freed long ago may hold anything, unless it is where
        // a tree leads and of that tree's shape: a page no tree leads to
        // is never placed (see StrayRow), one a tree leads to not of its
        // shape goes to none.  A misfiled page is its table's only on
        // the word of its indexes.
        const bool mayBeFree = freeList.mayBeFreed(number);
        auto misfiled = misfiledOf(with, number, records);
        if (auto by = writtenOverBy(with, number, records); !by.empty())
            placement.writtenOver.emplace(number, std::move(by));
        if ((!freeList.whole && !inPlace[number] && !mayBeFree) || !misfiled.empty())
            candidates.clear();
        if (!misfiled.empty())
            placement.misfiled.emplace(number, std::move(misfiled));
        for (std::size_t c = 0; c < cells.size(); ++c)
            placement.strays.push_back(
                {{number, cells[c]},
                 candidates.size() == 1 ? std::optional(candidates.front()) : std::nullopt,
                 rivals[c],
                 mayBeFree});
    }
}

}  // namespace tavora::db::file_format

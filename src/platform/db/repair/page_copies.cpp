#include "platform/db/repair/page_copies.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "platform/db/repair/page_likeness.h"

namespace tavora::db::file_format {

namespace {

// Overflow pages that cells of the pages the trees reach name, whose
// cells, read as a b-tree page, are those of a page a tree reaches: a
// copy of that page written over the overflow page (no overflow page
// reads as a b-tree page: its first bytes are the next page's number).
// The page a tree reaches is in its place; the copy is taken, out of
// the pages alike, and the cells whose chains name it are damaged.
void takeOverflowCopies(PageCache& pages, const TreeWalks& walks,
                        std::vector<std::vector<std::uint32_t>>& groups,
                        std::vector<bool>& overflowCopies) {
    std::vector<bool> named(overflowCopies.size());
    const auto name = [&](std::uint32_t page) {
        if (page < named.size())
            named[page] = true;
    };
    for (const auto& reach : walks.reaches)
        for (const auto& [page, range] : reach.pages) {
            const ReadPage& read = *pages.read(page);
            for (const Cell& cell : read.cells)
                for (const std::uint32_t overflow : cell.overflowPages())
                    name(overflow);
            // A cell whose chain breaks names its first page still.
            for (std::size_t i = 0; !read.whole && i < read.page.cellOffsets.size(); ++i)
                if (const auto first = firstOverflowPage(pages.file(), read.page, i))
                    name(*first);
        }
    const Reachers& reachers = walks.reachers;
    for (auto& group : groups) {
        if (std::none_of(group.begin(), group.end(),
                         [&](std::uint32_t page) { return reachers.contains(page); }))
            continue;
        std::erase_if(group, [&](std::uint32_t page) {
            if (!named[page] || reachers.contains(page))
                return false;
            overflowCopies[page] = true;
            return true;
        });
    }
}

// Whether the list of tables lost a page: its tree, from page 1, is not
// whole, or one of its pages is a copy (`copies`, when known).  A page no
// tree leads to may then be in its place in a tree whose entry was lost.
bool listOfTablesLost(const std::vector<PlacementTree>& trees, const TreeWalks& walks,
                      const std::vector<bool>* copies) {
    for (std::size_t i = 0; i < trees.size(); ++i)
        if (trees[i].root == 1)
            return !walks.reaches[i].whole ||
                   (copies &&
                    std::any_of(walks.reaches[i].pages.begin(), walks.reaches[i].pages.end(),
                                [&](const auto& reached) { return (*copies)[reached.first]; }));
    return false;
}

// Whether a page names other pages: its children, or its cells' overflow
// pages.  A page and its copy name the same pages, and a file gives each
// to one tree and one cell: of such pages alike, one at most is in place.
bool namesPages(const ReadPage& page) {
    return !isLeaf(page.page.type) ||
           std::any_of(page.cells.begin(), page.cells.end(),
                       [](const Cell& cell) { return !cell.overflowPages().empty(); });
}

}  // namespace

PageCopies findPageCopies(PageCache& pages, const std::vector<PlacementTree>& trees,
                          const TreeWalks& walks, const FreeListWord& freeList) {
    const std::size_t slots = freeList.ledTo.size();
    const FreePages& free = freeList.free;
    const Reachers& reachers = walks.reachers;
    const std::vector<bool> none(slots);
    PageCopies found{none, none, none, none, none, none, pagesOfTheSameCells(pages)};
    auto& groups = found.groups;
    takeOverflowCopies(pages, walks, groups, found.overflowCopies);
    for (const auto& group : groups) {
        const bool anyLedTo = std::any_of(group.begin(), group.end(),
                                          [&](std::uint32_t page) { return freeList.ledTo[page]; });
        const bool anyFree = std::any_of(group.begin(), group.end(),
                                         [&](std::uint32_t page) { return free.pages[page]; });
        for (const std::uint32_t page : group) {
            found.alike[page] = true;
            found.alikeLedTo[page] = anyLedTo;
            found.freeTwins[page] = anyFree && !free.pages[page];
        }
    }
    // Pages a tree reaches copied from a page that may be free; the
    // other pages alike are left to be told apart.
    const bool listLost = listOfTablesLost(trees, walks, nullptr);
    for (auto& group : groups) {
        // A trunk written over with a page's cells is that page's copy.
        if (std::erase(group, free.noTrunk) > 0 && !reachers.contains(free.noTrunk) &&
            std::any_of(group.begin(), group.end(),
                        [&](std::uint32_t page) { return reachers.contains(page); }))
            found.copiedFrom[free.noTrunk] = true;
        // A shadow table's page alike one no tree leads to while the list
        // of tables lost entries is as its module writes it in each of its
        // tables: the other may be another's in its place, not a freed page.
        const bool shadowsAlike =
            listLost && std::any_of(group.begin(), group.end(), [&](std::uint32_t page) {
                const auto by = reachers.find(page);
                return by != reachers.end() && by->second.size() == 1 &&
                       !trees[by->second.front()].shadowOf.empty();
            });
        const auto mayBeFree = [&](std::uint32_t page) {
            return page != free.noTrunk &&
                   (free.pages[page] || (freeList.mayBeFreed(page) && !shadowsAlike));
        };
        const auto isCopy = [&](std::uint32_t page) {
            return !free.pages[page] && reachers.contains(page);
        };
        if (std::any_of(group.begin(), group.end(), mayBeFree) &&
            std::any_of(group.begin(), group.end(), isCopy))
            for (const std::uint32_t page : group) {
                if (mayBeFree(page))
                    found.copiedFrom[page] = true;
                else if (isCopy(page))
                    found.copies[page] = true;
            }
        std::erase_if(group, [&](std::uint32_t page) {
            return free.pages[page] || found.copies[page] || found.copiedFrom[page];
        });
    }
    return found;
}

PagesInPlace placePagesAlike(PageCache& pages, const std::vector<PlacementTree>& trees,
                             const TreeWalks& walks, const FreeListWord& freeList,
                             const PageCopies& copies, const std::vector<TreeRule>& rules) {
    const std::vector<bool>& ledTo = freeList.ledTo;
    const Reachers& reachers = walks.reachers;
    const auto& groups = copies.groups;
    PagesInPlace placed{std::vector<bool>(ledTo.size()), std::vector<bool>(ledTo.size())};
    // While the list of free pages is whole and every page of rows no
    // tree leads to is a copy of one a tree does, no tree lost a page:
    // such a page was none of a tree's (an overflow page, say), and a
    // copy written over it puts in no doubt the page it copies.
    bool noneLost = freeList.whole;
    for (std::uint32_t page = 2; page < ledTo.size() && noneLost; ++page) {
        const ReadPage* read = pages.read(page);
        noneLost = ledTo[page] || copies.alikeLedTo[page] || freeList.free.pages[page] || !read ||
                   read->page.type == PageType::TableInterior;
    }
    // Of the pages alike, those where a tree's dividers lead: most of
    // their keys lie in the range their parent gives them.
    std::unordered_set<std::uint32_t> routed;
    for (const auto& group : groups)
        routed.insert(group.begin(), group.end());
    for (std::size_t i = 0; i < trees.size(); ++i)
        for (const auto& [page, range] : walks.reaches[i].pages)
            if (routed.contains(page) && trees[i].shape.kind == TreeKind::Table &&
                !mostlyInRange(pages.read(page)->cells, range))
                routed.erase(page);
    // Pages alike each in place in a tree of its own, one of them a shadow
    // table's, no two of one virtual table: a module writes them alike in
    // each of its virtual tables, and in the table its content= option
    // names.  Never two pages that name pages (see namesPages).
    const bool listLost = listOfTablesLost(trees, walks, &copies.copies);
    const auto eachInAShadowTablesPlace = [&](const std::vector<std::uint32_t>& alike) {
        if (alike.size() > 1 && std::any_of(alike.begin(), alike.end(), [&](std::uint32_t page) {
                return namesPages(*pages.read(page));
            }))
            return false;
        std::unordered_set<std::size_t> owners;
        std::unordered_set<std::string> virtualTables;
        for (const std::uint32_t page : alike) {
            const auto& by = reachers.at(page);
            if (by.size() != 1 || !owners.insert(by.front()).second)
                return false;
            const PlacementTree& tree = trees[by.front()];
            if (!tree.shadowOf.empty() && (listLost || !tree.virtualEntryLost) &&
                !virtualTables.insert(tree.shadowOf).second)
                return false;
        }
        return !virtualTables.empty();
    };
    for (const auto& group : groups) {
        if (group.size() < 2)
            continue;
        std::vector<std::uint32_t> inPlace;
        for (const std::uint32_t page : group) {
            const auto found = reachers.find(page);
            if (found != reachers.end() && routed.contains(page) &&
                std::any_of(found->second.begin(), found->second.end(), [&](std::size_t tree) {
                    return rules[tree].takes(page, pages.read(page)->cells, true);
                }))
                inPlace.push_back(page);
        }
        const bool othersPlaced = std::all_of(group.begin(), group.end(), [&](std::uint32_t page) {
            return ledTo[page] || noneLost;
        });
        if (othersPlaced && inPlace.size() == group.size() && eachInAShadowTablesPlace(inPlace)) {
            for (const std::uint32_t page : group)
                placed.inPlace[page] = true;
            continue;
        }
        // So too where the others are where no tree leads and the list of
        // tables lost the entries that led there.
        const bool othersOfLostEntries =
            listLost && std::all_of(group.begin(), group.end(), [&](std::uint32_t page) {
                return !ledTo[page] ||
                       std::find(inPlace.begin(), inPlace.end(), page) != inPlace.end();
            });
        if (othersOfLostEntries && !inPlace.empty() && eachInAShadowTablesPlace(inPlace)) {
            for (const std::uint32_t page : inPlace)
                placed.inPlace[page] = true;
            continue;
        }
        for (const std::uint32_t page : group)
            if (!(othersPlaced && inPlace.size() == 1 && inPlace.front() == page))
                placed.refused[page] = true;
        if (inPlace.size() == 1)
            placed.inPlace[inPlace.front()] = true;
    }
    return placed;
}

}  // namespace tavora::db::file_format

#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/repair/free_list_word.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/tree_rule.h"
#include "platform/db/repair/tree_walks.h"

// Pages alike (see pagesOfTheSameCells) told apart: which is a copy written
// over a page, and which is in its place.
namespace tavora::db::file_format {

struct PageCopies {
    std::vector<bool> overflowCopies;  // overflow pages written over with a reached page
    std::vector<bool> copies;          // pages a tree reaches copied from a page that may be free
    std::vector<bool> copiedFrom;      // the pages that may be free they copy
    std::vector<bool> alike;           // pages alike, but the overflow copies
    std::vector<bool> alikeLedTo;      // alike to a page where a tree leads
    std::vector<bool> freeTwins;       // alike to a page the list of free pages names, not named
    // The pages alike that are none of the above, left to be told apart.
    std::vector<std::vector<std::uint32_t>> groups;
};

// The copies among the pages alike, as the trees' first walks lead.  A page
// a tree reaches whose cells are those of a page that may be free is a copy
// of it; but a page no tree leads to is not taken to be free for a shadow
// table's page alike it while the list of tables lost a page (see
// placePagesAlike).  An overflow page that cells of the pages the trees
// reach name whose cells, read as a b-tree page, are those of a page a tree
// reaches is a copy of that page written over it.
PageCopies findPageCopies(PageCache& pages, const std::vector<PlacementTree>& trees,
                          const TreeWalks& walks, const FreeListWord& freeList);

struct PagesInPlace {
    // Of pages alike, the one a tree reaches whose shape it has.
    std::vector<bool> inPlace;
    // Pages alike none of which can be told to be in its place: no tree
    // takes them as reached.
    std::vector<bool> refused;
};

// Of the pages alike left, the one a tree reaches and whose records have
// that tree's field count is in its place when it is the only such one and
// every other is where a tree leads (and out of its order, or not of its
// shape) or, while no tree lost a page, where none leads; otherwise which
// one is in its place cannot be told, and each of them is refused.  Pages
// alike each in place in a tree of its own, one of them a shadow table's,
// are each in place, but pages that name pages (an interior page's
// children, a cell's overflow pages), which a page and its copy name alike:
// one of them at most is in place.  So are those a shadow table's tree
// reaches where the others are where no tree leads while the list of tables
// lost a page (their entries may be among those it lost).
PagesInPlace placePagesAlike(PageCache& pages, const std::vector<PlacementTree>& trees,
                             const TreeWalks& walks, const FreeListWord& freeList,
                             const PageCopies& copies, const std::vector<TreeRule>& rules);

}  // namespace tavora::db::file_format

#pragma once

#include <cstdint>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/tree_walks.h"

// What the list of free pages says, held against the pages the trees lead
// to: the pages it names, whether it is whole, and which pages may be free.
namespace tavora::db::file_format {

struct FreeListWord {
    FreePages free;
    bool whole = true;  // see Placement::freeListReadWhole
    // It names a table interior page in use: one a tree read whole goes
    // through, none of whose children it names (a free page a stale pointer
    // of a tree leads to leads on to free pages, or breaks the tree).  One
    // of its entries is wrong: the free page it named is among those no
    // tree reaches, and the list is not whole (Placement::freeListWhole).
    bool namesAPageInUse = false;
    std::vector<bool> ledTo;  // by page: a tree leads there, taken or not

    // A page no tree leads to while the list is not whole: it may be a page
    // freed long ago.
    bool mayBeFreed(std::uint32_t page) const { return !whole && !ledTo[page]; }
};

// The list of free pages of the file of `pages`, held against `walks` (of
// `trees`, in their order).  The pages a tree marked pagesOnFreeList reaches
// are not free, though the list names them; whether it is whole is judged
// on the list as it reads.
FreeListWord readFreeListWord(PageCache& pages, const TreeWalks& walks,
                              const std::vector<PlacementTree>& trees);

// A page a tree took that the whole list of free pages also names, or
// that is a copy of a page that may be free (`copies`); and the pages
// copied (`copiedFrom`).  A list that names an overflow page of a cell a
// tree took, or a table interior page in use, is not whole: one of the two
// is wrong; a page of another role (see ofAnotherRole) is no overflow page.  A list that is not
// whole puts no page a tree took in doubt.
void noteFreePageEvidence(Placement& placement, PageCache& pages, const PageOwners& owners,
                          const FreeListWord& freeList, const std::vector<bool>& copies,
                          const std::vector<bool>& copiedFrom);

// The pages no tree took that are alike a page the list of free pages names
// (`twins`, see PageCopies::freeTwins): kFreePageTwin.
void noteFreePageTwins(Placement& placement, const PageOwners& owners,
                       const std::vector<bool>& twins);

}  // namespace tavora::db::file_format

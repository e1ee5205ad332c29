#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "platform/db/repair/free_list_word.h"
#include "platform/db/repair/overflow_claims.h"
#include "platform/db/repair/page_placement.h"

// Which of the cells that name one overflow page, their pages unable to
// tell them apart, keeps it: the one of a tree taken whole whose rivals'
// own witnesses deny them.
namespace tavora::db::file_format {

// What tells a tree's pages sound: the list of free pages and the copies.
struct SoundPages {
    const FreeListWord& freeList;
    const std::vector<bool>& copies;  // by page: copies of a page that may be free
};

// Of each group of `claims.rivals`, the one cell whose tree was taken whole
// (read in key order, no cell damaged, no page a copy or on the whole list
// of free pages; of a table with rowids, its rowid in its page's range)
// and to whose claim each other cell's yields keeps its chain: it is no
// longer shared but one of its tree's rows, in key order.  Its chain is
// otherwise sound (see OverflowClaims::rivals): of the length its payload
// needs, its last page naming none.
void settleRivals(std::vector<TreePlacement>& trees, OverflowClaims& claims,
                  const std::vector<PlacementTree>& shapes, const SoundPages& sound,
                  const ClaimYields& yields);

}  // namespace tavora::db::file_format

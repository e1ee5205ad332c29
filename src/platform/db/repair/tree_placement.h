#pragma once

#include <vector>

#include "platform/db/repair/free_list_word.h"
#include "platform/db/repair/overflow_claims.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/tree_rule.h"
#include "platform/db/repair/tree_walks.h"

// What each tree takes of the pages it reaches: its rows, the key ranges it
// lost or holds damaged, and the rows outranked by others of the tree.
namespace tavora::db::file_format {

// Each of `trees` as `walks` leads, taking the pages `owners` gives it and
// the overflow pages of their rows (`claims`).  A page another tree took
// loses its key range; a copy (`copies`) is taken to be set aside, and what
// it replaced is lost.  A table's lost and damaged ranges are widened to the
// keys its pages hold, but those of copies and of pages the whole list of
// free pages names.
std::vector<TreePlacement> placeTrees(PageCache& pages, const std::vector<PlacementTree>& trees,
                                      const TreeWalks& walks, const PageOwners& owners,
                                      const std::vector<TreeRule>& rules,
                                      const FreeListWord& freeList, const std::vector<bool>& copies,
                                      OverflowClaims& claims);

}  // namespace tavora::db::file_format

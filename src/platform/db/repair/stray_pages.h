#pragma once

#include <vector>

#include "platform/db/repair/free_list_word.h"
#include "platform/db/repair/overflow_claims.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/tree_rule.h"
#include "platform/db/repair/tree_walks.h"

// The pages of rows no tree takes: the tree each of their rows goes to, and
// the pages of one table misfiled where another's tree leads.
namespace tavora::db::file_format {

// Adds to `placement`, whose trees are placed, the rows of each page of
// rows no tree took (`claims`; see StrayRow), in page order, and the
// misfiled and written-over pages (see Placement::misfiled, writtenOver),
// where `walks` lead.  Their cells claim their
// overflow pages as they are read.  A stray page goes to the one tree that
// is not whole, of its kind, that its records fit and (table trees) whose
// uncovered ranges hold its rowids, and to none when another such table
// would have stored each of its records as it is (keptAsStored: a real of a
// fraction in its INTEGER column, say); a misfiled page to none; while the list
// of free pages is not whole, a page a tree leads to goes to one only when
// it is in its place among pages alike (`inPlace`).  A stray page of index
// entries (one only indexes could have lost) is no row; one goes to a table
// without rowids only while the list of tables' own tree is whole, for an
// index whose entry the list lost may own it.
void takeStrayPages(Placement& placement, PageCache& pages, const std::vector<PlacementTree>& trees,
                    const std::vector<TreeRule>& rules, const TreeWalks& walks,
                    const FreeListWord& freeList, const std::vector<bool>& inPlace,
                    OverflowClaims& claims);

}  // namespace tavora::db::file_format

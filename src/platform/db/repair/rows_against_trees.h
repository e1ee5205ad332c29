#pragma once

#include <unordered_set>

#include "platform/db/repair/lost_ranges.h"

namespace tavora::db::judging {

// Rows of a tree and of a page no tree reaches that contradict each other.
using RowsAgainstTrees = std::unordered_set<const file_format::Cell*>;

// Rows of pages no tree reaches (misfiled pages, free pages' twins and pages
// written over where other trees lead left out, see Placement::writtenOver),
// while the list of free pages is whole and names no page a tree takes (so
// that they are no rows freed long ago: a
// list at odds with a tree may have lost a page it named), that hold the
// rowid of a row of the one table whose shape they fit, with other values:
// which of the two is the table's no page tells, unless its indexes name
// only the tree's row.  The row of the page no tree reaches is set aside
// here, the tree's with its tree; the tree's page is lost.
RowsAgainstTrees findLostPagesAgainstTrees(const JudgeInput& in, LostRanges& lost,
                                           JudgedRows& judged);

}  // namespace tavora::db::judging

#pragma once

#include "platform/db/repair/rows_against_trees.h"

namespace tavora::db::judging {

// The rows of each copied table's own tree.  Rows whose overflow pages are
// another's, and those its dividers route elsewhere, are set aside.  A
// table whose indexes are its witnesses takes the rows they name, as they
// are, but those set aside whatever they say; a page holding a row they do
// not name is lost, and the row is denied (see settleDeniedRows).  Then
// each other table takes its tree's rows but those of a page the list of
// free pages names or copies, those `against` holds, and copies of a row a
// table's indexes name; how many rows it held is known when its tree is
// whole and no such row was left out.
void judgeTrees(const JudgeInput& in, const RowsAgainstTrees& against, LostRanges& lost,
                JudgedRows& judged);

}  // namespace tavora::db::judging

#pragma once

#include "platform/db/repair/lost_ranges.h"

namespace tavora::db::judging {

// Loses the range of the last page of rowid table `i`'s tree when a row of
// a page no tree reaches holds a rowid past the tree's last row that every
// whole index of it names, and that row is of the table's shape on a page
// the whole list of free pages does not name, no copy and no misfiled page:
// a page in use that nothing leads to, holding rows the indexes name where
// the tree ends (an older copy of an interior page, taken before its last
// leaf was split off).  Those rows then claim their keys, and the keys the
// indexes name past the last row that no row holds are told lost.
void loseRangePastLastRow(const JudgeInput& in, std::size_t i, LostRanges& lost,
                          const JudgedRows& judged);

}  // namespace tavora::db::judging

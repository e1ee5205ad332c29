#pragma once

#include "platform/db/repair/lost_ranges.h"

namespace tavora::db::judging {

// Loses the range of the one page of rowid table `i`'s tree that lacks
// rows every whole index of it names where its parent puts them, past its
// own rows, and that had room for them all: a page an older copy's, taken
// before those rows were added.  A rowid named anywhere else (past the
// tree's last row, amid a page's rows, across several pages, or more than
// one page could hold) is an older copy's index entry of a row deleted
// since: it loses no range, counts nothing and is never told (but past the
// tree's last row where a page no tree reaches holds such a row:
// loseRangePastLastRow).
void loseRangeLackingNamedRows(const JudgeInput& in, std::size_t i, LostRanges& lost,
                               const JudgedRows& judged);

}  // namespace tavora::db::judging

#pragma once

#include <unordered_set>
#include <vector>

#include "platform/db/repair/row_verdicts.h"

namespace tavora::db {

// The entries of indexes whose entry the list of tables lost with their
// statements (a person's index, whose table's entry may be lost too), found
// among the cells of pages of index entries set aside from no table.  A page
// holds such entries when each of its cells set aside is a record of values
// and a rowid that names a row read from a table's pages (placed, or set
// aside) holding each of those values, and, over every cell of the page, in
// the same fields of rows of one table (or, their table not known, of one
// field count).  An interior page holds them when, besides, none of the
// pages it leads to was refused.  Such a cell is no row: it repeats values
// of a row kept or set aside.  A record of a table without rowids never ends
// with a rowid naming a row that holds its other values by chance on every
// cell of a page.  An entry spanning overflow pages is not read: its page is
// refused; a row's fields on its overflow pages are not read, and may hold
// any value.
// What the box says of such a table.
inline constexpr const char* kIndexLostWithTheList =
    "an index of it was lost with the list of tables and is not made again: its statement is "
    "lost";

struct LostIndexEntries {
    std::unordered_set<const file_format::Cell*> cells;
    // The tables of the list those entries' rows were placed in or set
    // aside from: an index of each was lost with the list, and is not made.
    std::vector<const SalvageTree*> tables;
};

LostIndexEntries entriesOfLostIndexes(const std::vector<SalvageTree>& trees,
                                      const RowVerdicts& verdicts, file_format::PageCache& pages);

}  // namespace tavora::db

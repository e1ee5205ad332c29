#pragma once

#include <unordered_set>
#include <vector>

#include "platform/db/repair/row_verdicts.h"

namespace tavora::db {

// The entries of indexes whose entry the list of tables lost with their
// statements (a person's index, whose table's entry may be lost too), found
// among the cells of pages of index entries set aside from no table.  A page
// holds such entries when each of its cells set aside is a record of values
// and a key that names a row read holding each of those values: a rowid
// naming a row of a table's pages (placed, or set aside), or last values
// that are the key of a row placed in a table without rowids the list knows
// (and not that row itself); over every cell of the page, in the same fields
// of rows of one table (or, their table not known, of one field count).  An
// interior page holds them when, besides, none of the pages it leads to was
// refused.  Such a cell is no row: it repeats values of a row kept or set
// aside.  A table without rowids the list lost has no key known: its tree
// and an index of it on its every column cannot be told apart, and both stay
// set aside.  An entry spanning overflow pages is not read, and its page is
// refused; a row's fields on its overflow pages are not read, and may hold
// any value.
struct LostIndexEntries {
    std::unordered_set<const file_format::Cell*> cells;
    // The tables of the list those entries' rows were placed in or set
    // aside from: an index of each was lost with the list, and is not made.
    std::vector<const SalvageTree*> tables;
};

// What the box says of such a table.
inline constexpr const char* kIndexLostWithTheList =
    "an index of it was lost with the list of tables and is not made again: its statement is "
    "lost";

LostIndexEntries entriesOfLostIndexes(const std::vector<SalvageTree>& trees,
                                      const RowVerdicts& verdicts, file_format::PageCache& pages);

}  // namespace tavora::db

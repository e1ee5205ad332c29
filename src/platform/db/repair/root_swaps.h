#pragma once

#include "platform/db/repair/index_witness.h"
#include "platform/db/repair/salvage.h"

namespace tavora::db {

// Two tables whose roots the list of tables names the other way round (as
// `writable_schema` and a swapped `rootpage` leave them): where table A's
// entry names a whole tree whose records fit other tables and not A, and of
// those tables B alone has a whole tree that is empty or whose records fit
// A (B's own shape may take them too: a table's rows from before a column
// was added look so), the two roots are swapped, so that each tree's rows
// go to a table they fit.  A record fits a table when it fits its shape
// (file_format::fits: the classes the program writes) and no whole index of
// the table denies it; one that fits no table so fits those that would keep
// its values as SQLite stores them (keptAsStored), as its own tree keeps
// it; only tables whose rows are copied count, and of them only those whose
// trees are of the tree's kind: a table with rowids, or one without (a
// person's, a full-text table's `_idx`), whose tree is of an index's kind.
// The swap holds only when, the trees placed again, each of the two is
// whole, with no damaged cell but rows it keeps that every other table
// denies (keptIfOthersDeny) and no page the list of free pages names (whole
// or not) or copies, and no whole index of either table denies a row placed
// in it; else the roots stay as the list gives them.  Two tables of the same
// columns and no index are never swapped: nothing tells their records
// apart.  `evidence` and `witnesses` are replaced by those of the roots
// swapped, and `claims.rootsSwapped` set, when a swap holds.
void swapRoots(PagesRead& read, ListClaims& claims, TreeEvidence& evidence,
               TableWitnesses& witnesses);

// Of the pairs of a table of `tables` and a table of `others` (by tree),
// those whose trees are whole, each of records that fit the other's table
// (as swapRoots holds them) or empty: their pages do not deny that the
// list names the two trees the other way round.
std::vector<std::pair<std::size_t, std::size_t>> treesFittingEachOther(
    PagesRead& read, const ListClaims& claims, const TreeEvidence& evidence,
    const TableWitnesses& witnesses, const std::vector<std::size_t>& tables,
    const std::vector<std::size_t>& others);

// The roots of each of `pairs` swapped and the trees placed again, kept
// where the swap holds as swapRoots holds it (`evidence`, `witnesses` and
// `claims.rootsSwapped` then as there), else undone.  Whether it held.
bool swapRootsWhereTheyHold(const std::vector<std::pair<std::size_t, std::size_t>>& pairs,
                            PagesRead& read, ListClaims& claims, TreeEvidence& evidence,
                            TableWitnesses& witnesses);

}  // namespace tavora::db

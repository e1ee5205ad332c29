#pragma once

#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

// By tree: the witnesses of its table, when it is copied: the table's
// indexes on every row whose trees were read whole, of their shape, on no
// page the list of free pages names or copies, but one written over (an
// index of which one page holds what the table's whole tree does not,
// another file's or an older copy's, unless the tree's rows it does not
// name are each another table's, or that is one entry naming a tree row
// as it is under another key), and one whose one entry the tree does not
// hold the tree's key order denies at the place of its one row the index
// does not name (see keyOrderDenies).
// The tree `i` of an index was read whole, of its shape, each entry with
// overflow pages of its own, on no page the list of free pages names or
// copies: its entries are its word.
bool indexReadWhole(const file_format::Placement& placement, std::size_t i);

TableWitnesses witnessesOf(const std::vector<SalvageTree>& trees,
                           const file_format::Placement& placement);

// The witnesses of the trees placed again (`after`, some tables' roots
// changed: see swapRoots), as witnessesOf finds them, from `witnesses`,
// those of the same trees placed as `before`.  A table's witness stands on
// its own tree and its indexes' alone when its indexes name its tree as it
// is, or it has none: where these are placed alike in both, it is the one
// found before, moved out of `witnesses` without reading a row again; any
// other is found again, and stays in `witnesses`.  So a row is read again
// only where the placement changed.
TableWitnesses witnessesPlacedAgain(const std::vector<SalvageTree>& trees,
                                    const file_format::Placement& before,
                                    const file_format::Placement& after, TableWitnesses& witnesses);

}  // namespace tavora::db::judging

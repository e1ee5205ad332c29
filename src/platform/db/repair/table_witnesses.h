#pragma once

#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

// By tree: the witnesses of its table, when it is copied: the table's
// indexes on every row whose trees were read whole, of their shape, on no
// page the list of free pages names or copies, but one written over (an
// index of which one page holds what the table's whole tree does not,
// another file's or an older copy's, unless the tree's rows it does not
// name are each another table's, or that is one entry naming a tree row
// as it is under another key).
// The tree `i` of an index was read whole, of its shape, on no page the
// list of free pages names or copies: its entries are its word.
bool indexReadWhole(const file_format::Placement& placement, std::size_t i);

TableWitnesses witnessesOf(const std::vector<SalvageTree>& trees,
                           const file_format::Placement& placement);

}  // namespace tavora::db::judging

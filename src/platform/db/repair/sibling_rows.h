#pragma once

#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/salvage.h"

namespace tavora::db {

// A module keeps a virtual table's rows in shadow tables keyed on the same
// ids, written together: a full-text table keeping its own content holds
// one `_docsize` row for each `_content` row, of its rowid, and the other
// way round; an rtree names each `_node` row by a `_parent` row's rowid
// (but the root, node 1, which every rtree holds) and by the `_parent`
// column parentnode and the `_rowid` column nodeno.
//
// A shadow table whose tree reads whole (its rows counted: an older copy
// of an interior page, or another file's, may no longer name a leaf), in a
// file some of whose pages no tree reaches, lost the rows whose ids a
// sibling read whole names and its tree lacks, while that sibling names
// every id its tree holds: its count is then what it held with them, where
// a sibling naming each of its rows tells them all, else not known.
void countRowsSiblingsName(const ListClaims& claims, const file_format::Placement& placement,
                           RowVerdicts& verdicts);

}  // namespace tavora::db

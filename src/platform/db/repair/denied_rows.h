#pragma once

#include "platform/db/repair/key_claims.h"
#include "platform/db/repair/lost_ranges.h"

namespace tavora::db::judging {

// The rows of a table's tree that its whole indexes deny (JudgedRows::
// denied): each goes to the table that owns it (see soleOwner) where that
// table's tree lost its key (the roots of two tables swapped in the list of
// tables): a claim on the key of a table whose indexes name it, else placed
// but where it repeats a row placed there.  One no table owns that is the
// same cell, byte for byte, as a row placed from another page is that row's
// copy (a page copied over one of its tree's): it is left to the census,
// which drops it as a copy.  Every other is set aside from the tree's
// table.  The trees and the indexes then disagree.  `lost` is in order.
KeyClaims settleDeniedRows(const JudgeInput& in, const LostRanges& lost, JudgedRows& judged);

}  // namespace tavora::db::judging

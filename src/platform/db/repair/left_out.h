#pragma once

#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage.h"

namespace tavora::db {

// Leaves the person's objects `failing` out of a salvage made again after
// its first result failed the next start's check (resultCheck), each given
// with the finding that named it: each is taken out of the list of tables
// to make, with the indexes and triggers of a table left out and the
// shadow tables of a virtual table, and every row of a table left out is
// set aside, told as its own.  The objects left out, as the box names them.
std::vector<ObjectNotMade> leaveOut(const std::vector<ObjectNotMade>& failing, ListClaims& claims,
                                    RowVerdicts& verdicts, CellCensus& census);

}  // namespace tavora::db

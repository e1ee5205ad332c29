#pragma once

#include <vector>

#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// An entry of an index of a table and a row of that table that name one
// overflow chain: the entry's claim yields to the row's when the row is of
// its table's shape and the entry, read through the chain, is of its
// index's shape and names no row the table's tree holds (its key lies past
// its page, on the chain: another file's entry written over the index's
// page, naming the chain of its own file).  Any other claim yields to none.
file_format::ClaimYields entriesYieldToRows(const std::vector<SalvageTree>& trees);

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/salvage.h"

namespace tavora::db {

// Of the rows of each key a UNIQUE index finds twice (`keys`, the rowids
// of one key together), those set aside from table `table` (a tree of
// `claims`): the rows an index of the table read whole (with a WHERE clause
// or not, the UNIQUE index itself among them) denies, naming their rowid
// with values other than they have, when one row of the key is left; else
// every row of the key, which no whole index tells apart; each with its
// reason.  None when a rowid is not that of a row of `placed`, the rows
// written to the table.
std::optional<std::vector<AsideRow>> rowsOfRepeatedKeysSetAside(
    const ListClaims& claims, const file_format::Placement& placement, std::size_t table,
    const file_format::PageRows& placed, const std::vector<std::vector<std::int64_t>>& keys);

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/salvage.h"

namespace tavora::db {

// Of the rows of each key a UNIQUE index finds twice (`keys`, the rows of
// one key together), those set aside from table `table` (a tree of
// `claims`): the rows an index of the table read whole (with a WHERE clause
// or not, the UNIQUE index itself among them) denies, naming their key
// with values other than they have, when one row of the key is left; else
// every row of the key, which no whole index tells apart; each once, with
// its reason.
std::vector<AsideRow> rowsOfRepeatedKeysSetAside(
    const ListClaims& claims, const file_format::Placement& placement, std::size_t table,
    const std::vector<std::vector<const file_format::PageRow*>>& keys);

// The same of keys given by their rows' rowids; none when a rowid is not
// that of a row of `placed`, the rows written to the table.
std::optional<std::vector<AsideRow>> rowsOfRepeatedKeysSetAside(
    const ListClaims& claims, const file_format::Placement& placement, std::size_t table,
    const file_format::PageRows& placed, const std::vector<std::vector<std::int64_t>>& keys);

// The rows of `placed`, to be written to the table `table` of `claims` (on
// `db`, made as `made`; text in the SQLite encoding `textEncoding`), that
// are set aside for a key of a unique index of it they share with another
// row (rowsOfRepeatedKeys: its own keys and the list's UNIQUE indexes on
// it), as rowsOfRepeatedKeysSetAside sets them aside.
std::vector<AsideRow> rowsOfRepeatedKeysRead(sqlite3* db, const ListClaims& claims,
                                             const file_format::Placement& placement,
                                             std::size_t table, const SalvageTree& made,
                                             const file_format::PageRows& placed,
                                             int textEncoding);

}  // namespace tavora::db

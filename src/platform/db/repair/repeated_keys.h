#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

struct sqlite3;

namespace tavora::db {

// The rows of the table `table` (its rowid read as `rowidColumn`) that
// share their key under the UNIQUE index `createIndex` makes with another
// row: its terms compared under their collations, only the rows its WHERE
// clause takes, and a key holding a NULL no other row's (NULLs distinct).
// Their rowids, those of one key together; none when the statement cannot
// be read so.  `schema`: the database of the table ("main", "temp").
std::vector<std::vector<std::int64_t>> rowidsOfRepeatedKeys(sqlite3* db, const std::string& table,
                                                            const std::string& rowidColumn,
                                                            const std::string& createIndex,
                                                            const std::string& schema = "main");

// The rows of `rows`, to be written to the table `table` made on `db` (its
// fields going to its columns as `table` says; text in the SQLite encoding
// `textEncoding`), that share a key of a unique index with another: each
// index the table's own statement gives it (UNIQUE, a PRIMARY KEY that is
// not the rowid's alias, a table without rowids' key) and each UNIQUE index
// of `uniqueIndexes` (CREATE UNIQUE INDEX statements on it), as
// rowidsOfRepeatedKeys finds them.  They are found among the rows as read,
// before any is written: no row's place in the table decides which keeps a
// key.  The rows of one key together, by their place in `rows`; a key
// whose terms SQLite cannot compute here is not looked at.
std::vector<std::vector<std::size_t>> rowsOfRepeatedKeys(
    sqlite3* db, const SalvageTree& table, const file_format::PageRows& rows, int textEncoding,
    const std::vector<std::string>& uniqueIndexes);

}  // namespace tavora::db

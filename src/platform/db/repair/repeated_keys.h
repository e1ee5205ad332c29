#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct sqlite3;

namespace tavora::db {

// The rows of the table `table` (its rowid read as `rowidColumn`) that
// share their key under the UNIQUE index `createIndex` makes with another
// row: its terms compared under their collations, only the rows its WHERE
// clause takes, and a key holding a NULL no other row's (NULLs distinct).
// Their rowids, those of one key together; none when the statement cannot
// be read so.
std::vector<std::vector<std::int64_t>> rowidsOfRepeatedKeys(sqlite3* db, const std::string& table,
                                                            const std::string& rowidColumn,
                                                            const std::string& createIndex);

}  // namespace tavora::db

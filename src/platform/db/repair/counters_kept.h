#pragma once

#include <filesystem>

#include "platform/db/repair/page_placement.h"

struct sqlite3;

namespace tavora::db {

// AUTOINCREMENT counters never go back below what the damaged file knew:
// the rows of its sqlite_sequence (`rows`, read from its pages, their text
// in the SQLite encoding `textEncoding`) written into the new file's on
// `db`, each counter the higher of the two.  `target` names the new file
// in errors.
void keepCounters(sqlite3* db, const std::filesystem::path& target,
                  const file_format::PageRows& rows, int textEncoding);

}  // namespace tavora::db

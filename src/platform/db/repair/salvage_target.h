#pragma once

#include <filesystem>

#include "platform/db/repair/unplaced_rows.h"

struct sqlite3;

namespace tavora::db {

// Where a salvage writes: the connection to its new file, the file itself
// (named in errors), and the file of the rows it sets aside.
struct SalvageTarget {
    sqlite3* db;
    const std::filesystem::path& file;
    UnplacedRows& unplaced;
};

}  // namespace tavora::db

#pragma once

#include <filesystem>

#include "platform/db/database.h"
#include "shell/schema/schema.h"

namespace tavora::schema {

// Makes a new database file with the current schema and (unless told not
// to) its shipped rows, all in one transaction, and returns it open.  Never
// touches an existing file: raises 3204 when `path` exists.  When anything
// fails the new file is removed again and the error raised.
db::Database createDatabaseFile(const std::filesystem::path& path, DatabaseKind kind,
                                bool withShippedRows = true);

}  // namespace tavora::schema

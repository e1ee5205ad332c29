#pragma once

#include <filesystem>
#include <functional>

#include "platform/db/database.h"
#include "shell/schema/schema.h"

namespace tavora::schema {

// Rows a caller adds to a new database file before it is committed.
using AddedRows = std::function<void(db::Database&)>;

// Makes a new database file with the current schema, (unless told not to)
// its shipped rows and the rows `addRows` writes, all in one transaction,
// and returns it open.  Never touches an existing file: raises 3204 when
// `path` exists.  When anything fails the new file is removed again and the
// error raised.
db::Database createDatabaseFile(const std::filesystem::path& path, DatabaseKind kind,
                                bool withShippedRows = true, const AddedRows& addRows = {});

}  // namespace tavora::schema

#pragma once

#include <filesystem>

namespace tavora::db {

// Whether a page of the (closed) database file at `path` that its list of
// free pages does not name holds the cells of one the list names (each
// cell's bytes on its page; the bytes no cell uses are left out): a freed
// page written over a page in use.  SQLite's own check reads such a file as
// sound, for its pages are sound; the rows are another table's, or rows
// deleted since.  The file is read once.  False when its header or its list
// of free pages cannot be read (SQLite's check says so).
// Error 3051 when the file cannot be read.
bool freePageCopied(const std::filesystem::path& path);

}  // namespace tavora::db

#pragma once

#include <filesystem>

namespace tavora::db {

// Whether a table's page of the (closed) database file at `path` holds the
// cells of a page its list of free pages names (each cell's bytes on its
// page; the bytes no cell uses are left out), with records of more fields
// than that table has columns: a freed page of another table written over a
// page in use.  SQLite's own check reads such a file as sound, for its pages
// are sound.  A page in use and a free page alike are no damage by
// themselves: SQLite frees a page whose cells it has just copied to the
// root above it, and a page written over a free one harms nothing.  The
// file is read once, and the trees that hold such pages only when there
// are some.  False when its header or its list of free pages cannot be
// read (SQLite's check says so).  Error 3051 when the file cannot be read.
bool freePageCopied(const std::filesystem::path& path);

}  // namespace tavora::db

#pragma once

#include <filesystem>
#include <set>
#include <string>

struct sqlite3;

namespace tavora::db {

// The tables of the main database on `db` declared AUTOINCREMENT: the only
// ones SQLite keeps a counter of in sqlite_sequence, one row each, and the
// only names its rows hold (a table dropped takes its row along, a table
// renamed renames it).
std::set<std::string> autoincrementTables(sqlite3* db);

// Whether the sqlite_sequence of the (closed) database file at `path` holds
// a row SQLite never writes there: a name that is no AUTOINCREMENT table's
// or one named twice, a counter that is no integer, or more rows than there
// are such tables.  Another table's page written over its page (or its root
// leading to another table's pages) reads as sound to SQLite's check, for
// its columns are of no declared type.  At most one row more than the
// AUTOINCREMENT tables is read.
bool countersGainsaid(const std::filesystem::path& path);

}  // namespace tavora::db

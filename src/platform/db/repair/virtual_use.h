#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// What a virtual table's statement tells of it, and what of it this SQLite
// can use.

// The module its statement names, in lower case.
std::string moduleOf(const SchemaEntry& entry);
// Whether the module is a full-text one (fts3, fts4, fts5).
bool isTextModule(const std::string& module);
// Whether the module is an rtree one (rtree, rtree_i32).
bool isRtreeModule(const std::string& module);
// The rtree module's own check of a table of schema main, its name bound
// as ?1: one row, 'ok' or its report.
inline constexpr const char* kRtreeCheck = "SELECT rtreecheck('main', ?1)";
// The value of the option `name` (name=value) of a virtual table's
// statement, a literal's quotes taken off; none when it has none.
std::optional<std::string> optionOf(const SchemaEntry& entry, std::string_view name);
// The table a full-text table's content= option names: none for a table
// keeping its own content, "" for one without content (content='').
std::optional<std::string> contentTableOf(const SchemaEntry& entry);

// What `db` lacks to use the virtual table: its module, or a function an
// fts3/fts4 compress= or uncompress= option names (such a table loads, then
// fails every use); none when it lacks neither.
std::optional<std::string> lackedHere(sqlite3* db, const SchemaEntry& entry);

// Why a shadow table of the virtual table `entry` in `db` is not the one its
// module needs: the first the file holds whose columns (their names in order,
// and which make its key) differ from those of the table of its name that
// the module makes from the entry's statement on a connection in memory of
// its own.  None when each is alike, or when the module cannot make it there
// (what this SQLite lacks).  A load failing with SQLITE_ERROR is then the
// file's damage, not this SQLite's lack.
std::optional<std::string> shadowTableUnlike(sqlite3* db, const SchemaEntry& entry);

// Whether a load of a virtual table failed with `message` because its
// module could not parse its statement's arguments at all (fts5's "parse
// error in ..."): text no SQLite reads, a byte of it changed.  An option the
// module does not know is not such: a newer SQLite may know it.
bool argumentsUnparsed(std::string_view message);

// The statement the module of the virtual table `owner` writes for its
// shadow table `shadow`, made from the owner's statement on a connection in
// memory of its own, where the file's statement of that table (run alone on
// another) makes columns of the same names in order but another key: a
// column that the module makes the rowid's alias read as a column of its
// own.  The module alone writes a shadow table's statement, so its
// statement is the witness.  None where the two make the same columns and
// key, where their names differ (another module's tables, or a newer
// one's), or where either cannot be made.
std::optional<std::string> moduleStatementFor(const SchemaEntry& owner, const SchemaEntry& shadow);

}  // namespace tavora::db

#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/stand_ins.h"

struct sqlite3;

namespace tavora::db {

// What the box says of an object whose statement text held another
// statement after its first: the object is made from the first alone.
inline constexpr const char* kHeldMore = "its statement held more than one; only the first was kept";

// The first statement of a file's entry text: the shortest prefix ending in
// ";" that SQLite calls a complete statement (a trigger's BEGIN ... END
// whole), or the whole text when none is; and whether the rest holds
// another statement (anything but blanks, comments and semicolons).  SQLite,
// loading a file's list of tables, reads only the first statement of each
// text: the repair never runs more of it.
struct FirstStatement {
    std::string text;
    bool moreFollows = false;
};
FirstStatement firstStatementOf(std::string_view sql);

// The first statement of `sql` as SQLite writes a statement it runs into
// the list of tables: up to the end of its last word, its ";" left out.
std::string firstStatementAsWritten(std::string_view sql);

// Runs the first statement of `sql` on `db`, and only it: SQLite's result
// code, and its message in `message` when it fails.  A table made from a
// query is never made (SQLITE_ERROR): its query may never end.
int runFirstStatement(sqlite3* db, std::string_view sql, std::string* message = nullptr);

// Stops `db` attaching another file and loading an extension: a statement
// taken from a file's text runs on it.
void forbidAttaching(sqlite3* db);

// What the gate makes of one entry of a file's list of tables.
struct GatedEntry {
    std::string sql;                     // its first statement, as taken; empty when refused
    bool heldMore = false;               // its text held another statement after the first
    std::optional<std::string> refused;  // why it is not taken; none when taken
};

// The one door for a file's statement text.  Its first statement is run
// alone on a fresh connection in memory that cannot attach, given stand-ins
// for `standIns`; for an index or trigger, its table is made there first
// from `tableSql` (the statement the repair makes that table with).  It is
// taken when exactly one object of the entry's type and name appears (the
// indexes and sqlite_sequence SQLite makes with a table not counted).  A
// virtual table's is only prepared: taken when it prepares (or names a
// module this SQLite lacks) and makes a table of the entry's name.  A table
// made from a query is never run, nor taken; an object holding no rows
// whose text is not UTF-8 neither (rowlessTextNotUtf8).  SQLite's own
// entries ("sqlite_...") pass as they are.
GatedEntry gateEntry(const SchemaEntry& entry, const std::string& tableSql,
                     const StandInNames& standIns);

// The names the statements of the tables and indexes of `entries` lack, by
// one scan (standInsNeeded) against a fresh connection's.
StandInNames standInsOfList(const std::vector<SchemaEntry>& entries);

// Passes each entry of `schema` through the gate, its tables and views
// first: each taken keeps its first statement alone (one whose text held
// more is added to `named`); each refused keeps why (SchemaEntry::refused).
// An index's or trigger's table is found in `schema`, else in `expected`
// (the program's).
void gateList(std::vector<SchemaEntry>& schema, const std::vector<SchemaEntry>& expected,
              const StandInNames& standIns, std::vector<ObjectNotMade>& named);

}  // namespace tavora::db

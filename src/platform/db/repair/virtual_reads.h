#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Whether the table `table` is in `db`'s list.
bool isListed(sqlite3* db, const std::string& table);

// Whether the module of the virtual table `entry` of `db` reads it, in a
// read bounded by a row and a search, an rtree's nodes or a full-text
// index's terms: its first row is read, an rtree is passed to its module's
// own check (rtreecheck, whose report other than 'ok' is the error), and a
// full-text table is searched for a term (which reads its list of segments
// and looks in each), has every term of its index read once (fts5vocab,
// fts4aux: a page of the index no search meets), a few of them looked up
// alone again, each counting the rows that read counted, and, where it
// keeps its own content and is of fts3/fts4, its first term found in the
// row it finds first (offsets()), and is searched for the first words of
// each text value of that row in a column it indexes, of which one must
// find the row (the terms are read only with `everyTerm`); an fts5 table's
// _data must hold no row of an id its module writes no record at.
// None when
// it reads; the error that ends only the object (endsOnlyTheObject), or a
// search that does not find the row; any other error is raised.
std::optional<ObjectError> readsThroughModule(sqlite3* db, const SchemaEntry& entry,
                                              bool everyTerm = true);

// The virtual tables of the (closed) `file` that load but that their
// module cannot read (readsThroughModule), or whose load fails as damaged,
// each as a line naming it ("... in <name>").  One this SQLite cannot use
// (lackedHere, or a load failing for a name it lacks) is another SQLite's
// to read, and no line; but a load failing where a shadow table is not the
// one its module makes (shadowTableUnlike), or where its module cannot parse
// its arguments at all (argumentsUnparsed), is damage.
std::vector<std::string> virtualTablesUnread(const std::filesystem::path& file);

// Whether a line of virtualTablesUnread, of `lines`, names the virtual
// table `name`.
bool namesUnread(const std::vector<std::string>& lines, const std::string& name);

}  // namespace tavora::db

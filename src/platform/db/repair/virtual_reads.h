#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Whether the table `table` is in `db`'s list.
bool isListed(sqlite3* db, const std::string& table);

// The columns, in lower case, a full-text table's statement says it does
// not index (fts5's UNINDEXED, fts4's notindexed=).
std::set<std::string> unindexedColumns(const SchemaEntry& entry);

// A search of the first words of `value` as one phrase, as the module reads
// one: the value up to its last blank within its first 200 bytes, or the
// whole of a shorter one (fts5 doubling a quote, fts3/fts4 reading it as a
// blank); none when it has no blank there, or no word.
std::optional<std::string> phraseOf(std::string_view value, bool fts5);

// The searches of the full-text table `name` (quoted) for its row `rowid`,
// a phrase at a time, up to the first that finds it or fails.
struct PhraseSearch {
    bool searched = false;  // some phrase was given
    bool found = false;
    std::optional<ObjectError> error;  // a search failed, ending only the object
};
PhraseSearch searchedByPhrases(sqlite3* db, const std::string& name, std::int64_t rowid,
                               const std::vector<std::string>& phrases);

// The rows an fts4 table `entry` of `db` counts in its own statistics
// (matchinfo's 'n', read through a search for its first term); none for
// another module, or where it cannot be read.
std::optional<std::int64_t> documentsCounted(sqlite3* db, const SchemaEntry& entry);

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

// Whether the least and the greatest rowid of the full-text table `table`'s
// own content are those of its _docsize, which its module writes a row of
// for each row of content: two seeks of each.  None where they are, or
// where it keeps no _docsize (fts3, fts4's matchinfo=fts3, fts5's
// columnsize=0); a content tree ending in another table's rows, or a
// _docsize listed as another of its tables, are not.
std::optional<ObjectError> contentPastItsSizes(sqlite3* db, const std::string& table);

// The full-text tables of the (closed) `file` this SQLite can use, keeping
// their own content and a _docsize, whose content's least or greatest rowid
// is not their _docsize's, each as a line naming it ("... in <name>";
// contentPastItsSizes): their module reads such a table without a fault.
std::vector<std::string> contentsPastTheirSizes(const std::filesystem::path& file);

// Whether a line of virtualTablesUnread, of `lines`, names the virtual
// table `name`.
bool namesUnread(const std::vector<std::string>& lines, const std::string& name);

}  // namespace tavora::db

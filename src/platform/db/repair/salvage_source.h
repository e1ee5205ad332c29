#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/repair/tree_shape.h"

namespace tavora::db {

// Opens a file with SQLite itself, with extended result codes, unable to
// attach another file or load an extension, its triggers never run; a
// read-only one so that a damaged schema can still be read.  Raises the
// mapped error.
detail::ConnectionHandle openSqliteFile(const std::filesystem::path& path, int flags);

// A statement prepared on `db`, the file at `path`; raises the mapped error.
detail::StatementHandle prepareOn(sqlite3* db, const char* sql, const std::filesystem::path& path);

// Hands each row of a read on `db` to onRow, up to where the file's damage
// stops it (a page or a schema statement SQLite cannot read): false then, or
// when the read could not start for it.  A parameter is bound as text to ?1.
// Any other failure raises the mapped error.
bool forEachRowOn(sqlite3* db, const std::string& sql,
                  const std::function<void(sqlite3_stmt*)>& onRow,
                  const std::string& parameter = {});

// The same read, prepared once and run again for each parameter.
class RepeatedRead {
  public:
    RepeatedRead(sqlite3* db, const std::string& sql);
    bool forEachRow(const std::function<void(sqlite3_stmt*)>& onRow,
                    const std::string& parameter = {});

  private:
    sqlite3* db_;
    detail::StatementHandle statement_;
};

// Runs the first statement of `sql` on `db`, and only it: false when SQLite
// refuses its text (a garbled statement, SQLITE_ERROR); any other failure
// raises the mapped error.
bool takesStatement(sqlite3* db, const std::string& sql);

struct SchemaEntry {
    std::string type;  // table, index, view, trigger
    std::string name;
    std::string table;  // the table an index or trigger belongs to
    std::uint32_t root = 0;
    std::string sql;  // empty for the indexes a table's constraints make
    // Of a table of the program's schema: the fields of its oldest rows
    // (the columns it was made with); 0 when not known.
    std::size_t fewestFields = 0;
    // Of a table of the program's schema: the names of the columns the
    // program gives it, in lower case; a column beyond them is a person's.
    std::vector<std::string> columns = {};
    // Why the statement gate (statement_gate.h) does not take its text:
    // nothing is made from it.  None when it is taken.
    std::optional<std::string> refused = {};
};

// The list of tables as a file's pages hold it (see schema_pages.h).
struct SchemaPages {
    std::vector<SchemaEntry> entries;
    std::vector<SchemaEntry> withEveryLeaf;
};

// A b-tree of the damaged file as its schema describes it.
// SQLite's own tables and indexes ("sqlite_master", "sqlite_sequence" ...).
inline bool isInternal(const std::string& name) {
    return name.starts_with("sqlite_");
}

struct SalvageTree {
    std::string name;
    std::uint32_t root = 0;
    file_format::TreeShape shape;
    // A table of the user's whose rows are copied (SQLite's own tables and
    // indexes are walked only to know their pages).
    bool copied = false;
    // A person's own table (one the program's schema does not make, or any
    // without one): its rows go in whatever its CHECK constraints say.
    bool personsOwn = false;
    // The list of free pages names pages of its tree wrongly: they are its
    // own, not free (see leaveOutOtherFilesEntries).
    bool pagesOnFreeList = false;
    // An index with an entry for every row of the table it is on (one
    // without a WHERE clause): when it is read whole, it counts that
    // table's rows.
    std::string countsRowsOf;
    // The column each field of a record goes to; empty for a generated
    // column, which SQLite computes itself.
    std::vector<std::string> fieldColumns;
    // Of a table with rowids: the field of each STORED generated column, and
    // its column.
    std::vector<std::pair<std::size_t, std::string>> storedGenerated;
    // Tables with rowids: the column the rowid is written to, and the field
    // of the INTEGER PRIMARY KEY, which the rowid stands in for.
    std::string rowidColumn;
    std::optional<std::size_t> rowidField;
    // Of a table, each field's value in a row written before its column was
    // added (its column's default), as comparable_value.h digests it; of a
    // table without rowids, also the fields its key takes, first.
    std::vector<std::optional<std::uint64_t>> fieldDefaults;  // none: not known
    std::size_t keyFields = 0;
    // Of a table without rowids: the collation of each field of its key, and
    // whether that field descends in the key's order.
    std::vector<std::pair<std::string, bool>> keyOrder;
    // Of an index: the table column of each of its fields ("" for the rowid
    // or an expression), and how many of them at the end are the key of the
    // row the entry names (the rowid, or a table without rowids' key).
    std::vector<std::string> indexColumns;
    std::size_t indexKeyFields = 0;
};

// The damaged file, read through SQLite on a connection of its own: a read
// that stops at a bad page spoils nothing else.
class SalvageSource {
  public:
    explicit SalvageSource(const std::filesystem::path& file);

    // Every entry of the schema table, in its order: read by SQLite, or when
    // SQLite cannot read it whole, from its pages (see schema_pages.h), the
    // tables then described by SQLite from their CREATE statements alone.
    // Error 3049 when neither finds an entry.
    std::vector<SchemaEntry> schema();
    // SQLite read the list of tables whole (not from its pages).
    bool listReadWhole() const { return !fromPages_; }
    // The entries schema() read with those of every table leaf that holds
    // schema entries added, of the names they lack: a damaged page of the
    // schema may cut short the list SQLite reads without a word.
    std::vector<SchemaEntry> withEveryLeaf(std::vector<SchemaEntry> entries);
    // The list of tables as the pages hold it, when it was read from them;
    // and the same read handed to a source of the same file, which then
    // reads the pages for it no more.
    const std::optional<SchemaPages>& pagesRead() const { return pagesRead_; }
    void usePagesRead(const std::optional<SchemaPages>& read) { pagesRead_ = read; }
    // The file's bytes, already in memory (they outlive this): its pages
    // are read there when they are read, not read from the file again.
    void readPagesIn(std::span<const std::uint8_t> bytes) { inMemory_ = bytes; }
    // From now on, SQLite describes the file's tables and indexes from the
    // statements of `entries` alone (those it refuses are left out).
    void describe(const std::vector<SchemaEntry>& entries);
    // The b-trees of the schema, the schema table's own first.  A table
    // whose root is not known (0) has a tree no page belongs to: its rows
    // are to be found among the pages no tree reaches.
    std::vector<SalvageTree> trees(const std::vector<SchemaEntry>& schema);
    // The indexes among `entries` whose root is not known (0), as the
    // statements describe() was given tell their columns: no page is known
    // to be theirs.
    std::vector<SalvageTree> indexesWithoutRoot(const std::vector<SchemaEntry>& entries);

    // The first column of the first row of a read; none when there is none.
    std::optional<std::int64_t> integer(const std::string& sql, const std::string& parameter = {});
    // Hands each row of a read to onRow, up to a page that cannot be read;
    // false when it stopped there (or could not start).  A parameter is
    // bound as text to ?1.
    bool forEachRow(const std::string& sql, const std::function<void(sqlite3_stmt*)>& onRow,
                    const std::string& parameter = {});

    // The connection whose schema describes the file's tables (once
    // schema() has read it): the file's own, or one made from the
    // statements read from its pages.
    sqlite3* described() const { return statements_ ? statements_.get() : db_.get(); }

  private:
    bool describedRows(const std::string& sql, const std::function<void(sqlite3_stmt*)>& onRow,
                       const std::string& parameter);
    std::optional<SalvageTree> tree(const SchemaEntry& entry);
    // A table as SQLite on `db` describes it; false when it does not know it.
    bool describeTable(sqlite3* db, const std::string& table, SalvageTree& tree);
    // A table the file's own connection does not know (SQLite cannot
    // parse its statement), described from its statement alone.
    bool describeAlone(const SchemaEntry& entry, SalvageTree& tree);
    // An index's columns, and the table whose every row it names (none
    // with a WHERE clause); false when SQLite does not know the index.
    bool describeIndex(const SchemaEntry& entry, SalvageTree& tree);
    // An index the list names that SQLite cannot describe (its statement,
    // or its table's, does not parse, or its table's entry is lost): its
    // tree is still the index's, its entries of any fields.  Nothing is
    // known of its columns: it names no row (no indexColumns, no
    // countsRowsOf).
    void describeEntriesAlone(SalvageTree& tree);

    std::filesystem::path file_;
    detail::ConnectionHandle db_;
    detail::ConnectionHandle statements_;
    // The tables describeAlone() made, each from its statement.
    detail::ConnectionHandle alone_;
    bool fromPages_ = false;
    // The list of tables as the pages hold it, read once.
    std::optional<SchemaPages> pagesRead_;
    std::optional<std::span<const std::uint8_t>> inMemory_;
    const SchemaPages& schemaPages();
};

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/file_in_memory.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Rows per table of a file that may be damaged; -1 for a table whose rows
// cannot be counted.  count(*) reads the smallest index when there is one,
// NOT INDEXED the table itself: the larger answer that can be read counts.
std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file);

struct SalvageReport {
    // Rows per table the damaged file held, where its pages tell (the keys
    // its indexes read whole name, or its own tree read whole); -1 when
    // they do not.
    std::map<std::string, std::int64_t> rowsBefore;
    // Rows per table the salvage wrote.
    std::map<std::string, std::int64_t> rowsAfter;
    // Rows read from the pages that were not placed in a table, kept in the
    // file `unplaced` (which exists only when there are some), each with
    // its reason; of them, those read from a table's own tree, by table.
    std::int64_t unplacedRows = 0;
    // Of the rows set aside, those shown to be a table's, by table (see
    // cell_census.h), and those no table can be shown to own.
    std::map<std::string, std::int64_t> setAsideFrom;
    std::int64_t ownedByNoTable = 0;
    // Rows no rule of the repair accounted for, set aside all the same.
    std::int64_t unaccounted = 0;
    // Some entries of the list of tables could not be read and no schema
    // was given to know them by: a table may be missing, its rows among
    // those set aside.
    bool tablesMissing = false;
};

// A damaged database file read from its pages, each page once, without
// SQLite's b-tree code: its schema, the rows of each table's tree, the rows
// of pages no tree reaches, and the file's own witnesses (its indexes read
// whole, its list of free pages, pages that are copies of others), which
// decide where each row goes (see row_verdicts.h).  `expected`, the program's
// schema for the file when it has one, completes a list of tables that lost
// an entry, and holds each table's rows to the fields it was made with.
// `pagesRead`, the list of tables an earlier read of the same file took
// from its pages, spares reading them again.
// Errors: 3049 when the file's schema cannot be read.
class DamagedFile {
  public:
    // `bytes` is the file as read into memory, read no more; `pagesRead`, the
    // list of tables already read from its pages, when it was.
    DamagedFile(const std::filesystem::path& file, std::unique_ptr<FileInMemory> bytes,
                const std::vector<SchemaEntry>& expected,
                const std::optional<SchemaPages>& pagesRead = std::nullopt);
    ~DamagedFile();
    DamagedFile(const DamagedFile&) = delete;
    DamagedFile& operator=(const DamagedFile&) = delete;

    // No witness disagrees with the trees and the list of tables lacks no
    // entry: the file's own tables hold every row, and SQLite can make its
    // indexes again from them.
    bool agrees() const;
    // Rows each table's own tree holds.
    std::map<std::string, std::int64_t> treeRows() const;
    // The most a salvage writes: the rows it places with their indexes,
    // and the rows it sets aside.
    std::uintmax_t salvageBytes() const;

    // Copies the rows into the new file `target`, made from the schema:
    // the tables first, then the rows placed, then the indexes, views and
    // triggers, the AUTOINCREMENT counters and `version` (a PRAGMA
    // user_version; without one, the damaged file's own).  The rows set
    // aside go to `unplaced` (see unplaced_rows.h), with a row a table
    // refuses.  A table of `expected` the list of tables lost is made from
    // it: it takes the rows a whole index of it names, and without one has
    // lost an unknown number of rows.
    // Errors: 3049 when the tables cannot be made again, the error of the
    // write (3026, 3051) when target cannot be written.
    SalvageReport salvageInto(const std::filesystem::path& target,
                              const std::filesystem::path& unplaced,
                              std::optional<int> version = std::nullopt);

    struct Read;  // what was read, for the salvage's writer

  private:
    std::unique_ptr<Read> read_;
};

}  // namespace tavora::db

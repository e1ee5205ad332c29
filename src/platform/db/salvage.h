#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/db/salvage_source.h"

namespace tavora::db {

// Rows per table of a file that may be damaged; -1 for a table whose rows
// cannot be counted.  count(*) reads the smallest index when there is one,
// NOT INDEXED the table itself: the larger answer that can be read counts.
std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file);

// What the pages of a file hold, read without SQLite: the rows each user
// table's own tree reaches, and whether every table's tree (the schema's
// included) was read whole, in key order, with no damaged cell.
struct PageCensus {
    std::map<std::string, std::int64_t> rows;
    bool whole = true;
};
// `expected` is the program's schema for the file, when it has one: a
// schema that lacks one of its entries is not whole either.  Errors: 3049
// when the file's schema cannot be read.
PageCensus censusOfPages(const std::filesystem::path& file,
                         const std::vector<SchemaEntry>& expected = {});

struct SalvageReport {
    // Rows per table the damaged file held, where its pages tell (an index
    // read whole, or the table's own tree); -1 when they do not.
    std::map<std::string, std::int64_t> rowsBefore;
    // Rows read from pages no table could be shown to own, kept in the file
    // `unplaced` (which exists only when there are some).
    std::int64_t unplacedRows = 0;
    // Some entries of the list of tables could not be read and no schema
    // was given to know them by: a table may be missing, its rows among
    // those set aside.
    bool tablesMissing = false;
};

// Copies what can still be read of the damaged database file `source` into
// the new file `target`, made from source's schema: the tables first, then
// their rows, read from source's pages themselves (those each table's own
// tree reaches first, then the rows of pages no tree reaches that exactly
// one damaged table can have lost), then the indexes, views and triggers,
// the AUTOINCREMENT counters and the user version.  A row no table can be
// shown to own, or whose rowid a table's own row holds, goes to `unplaced`
// (see unplaced_rows.h); a row the same as one copied is a copy of it.
// An entry of `expected` (the program's schema for the file, when it has
// one) that source's schema lacks is made from it: a table of it so made
// has lost an unknown number of rows, which are among those set aside, for
// no tree of its is known.  Rows of pages no tree reaches are set aside
// whenever the list of tables may lack a table.
// Errors: 3049 when source's schema cannot be read or its tables cannot be
// made again, the error of the write (3026, 3051) when target cannot be
// written.
SalvageReport salvageInto(const std::filesystem::path& source, const std::filesystem::path& target,
                          const std::filesystem::path& unplaced,
                          const std::vector<SchemaEntry>& expected = {});

}  // namespace tavora::db

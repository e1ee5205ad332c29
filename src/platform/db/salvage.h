#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace tavora::db {

// Rows per table of a file that may be damaged; -1 for a table whose rows
// cannot be counted.  count(*) reads the smallest index when there is one,
// NOT INDEXED the table itself: the larger answer that can be read counts.
std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file);

// Copies what can still be read of the damaged database file `source` into
// the new file `target`, made from source's schema: the tables first, then
// their rows, read from source's pages themselves (every page a table's
// tree still reaches, and the pages below a damaged interior page, which go
// to the table whose records they hold), then the indexes, views and
// triggers, the AUTOINCREMENT counters and the user version.  Returns the
// tables of which some pages could not be read.
// Errors: 3049 when source's schema cannot be read, the error of the write
// (3026, 3051) when target cannot be written.
std::set<std::string> salvageInto(const std::filesystem::path& source,
                                  const std::filesystem::path& target);

}  // namespace tavora::db

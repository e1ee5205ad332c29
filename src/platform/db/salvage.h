#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace tavora::db {

// Copies what can still be read of the damaged database file `source` into
// the new file `target`, made from source's schema: the tables first, then
// their rows in rowid order, stepping over pages that cannot be read, then
// the indexes, views and triggers, the AUTOINCREMENT counters and the user
// version.  Returns the tables whose rows could not all be read.
// Errors: 3049 when source's schema cannot be read, the error of the write
// (3026, 3051) when target cannot be written.
// Rows per table of a file that may be damaged; -1 for a table whose rows
// cannot be counted.  count(*) reads the smallest index when there is one,
// NOT INDEXED the table itself: the larger answer that can be read counts.
std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file);

std::set<std::string> salvageInto(const std::filesystem::path& source,
                                  const std::filesystem::path& target);

}  // namespace tavora::db

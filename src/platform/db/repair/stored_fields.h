#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/record_decoder.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The STORED generated fields of rows written into a table of the new file,
// against what SQLite computed for them from the row's other fields: a row
// whose record holds another value (damage, or a value another tool wrote)
// would otherwise be kept with a value the file never held.  A field SQLite
// does not compute (a stand-in's plain column, written as the record holds
// it) is not checked.
class StoredFields {
  public:
    // `table` as made; `textEncoding` that of the damaged file (1 UTF-8,
    // 2 UTF-16le, 3 UTF-16be); `target` names the new file in errors.
    StoredFields(sqlite3* db, const std::filesystem::path& target, const SalvageTree& table,
                 std::uint32_t textEncoding);

    // Takes out of the table again each row of `written` (those placed, less
    // those it refused, `refused`) whose stored fields differ from what it
    // computed; returns them.
    std::vector<file_format::PageRow> takeDiffering(
        const file_format::PageRows& placed, const std::vector<file_format::PageRow>& refused);

  private:
    sqlite3* db_;
    std::filesystem::path target_;
    int textEncoding_;
    std::vector<std::size_t> fields_;  // the fields SQLite computes, by their place in the record
    detail::StatementHandle remove_;   // deletes a row of a rowid whose fields differ
    file_format::Record record_;
};

}  // namespace tavora::db

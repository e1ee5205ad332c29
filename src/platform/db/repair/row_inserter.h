#pragma once

#include <cstdint>
#include <filesystem>
#include <map>

#include "platform/db/connection.h"
#include "platform/db/repair/record_decoder.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The SQLite text encoding (SQLITE_UTF8, ...) of a file format's number for it
// (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
int sqliteEncoding(std::uint32_t textEncoding);

// Binds a field read from a page to a parameter of a statement; text is in
// the SQLite encoding given (SQLITE_UTF8, SQLITE_UTF16LE, SQLITE_UTF16BE).
// `lasting`: the field's bytes outlive the statement, which need not copy them.
void bindFieldValue(sqlite3_stmt* statement, int parameter, const file_format::FieldValue& value,
                    int textEncoding, bool lasting = false);

// Writes rows read from a damaged file's pages into a table of the new file,
// through SQLite, with their rowids.
class RowInserter {
  public:
    // `textEncoding` is that of the damaged file (1 UTF-8, 2 UTF-16le,
    // 3 UTF-16be); `target` names the new file in errors.
    RowInserter(sqlite3* db, const std::filesystem::path& target, const SalvageTree& table,
                std::uint32_t textEncoding);

    // Adds one row (the rowid is not used for a table without rowids); false
    // when it breaks a constraint or a column's type (its rowid or key is
    // taken, say), and it is not added.  A failed write raises the mapped
    // error.
    bool insert(const file_format::Record& record, std::int64_t rowid);

  private:
    sqlite3_stmt* statementFor(std::size_t fields);

    sqlite3* db_;
    std::filesystem::path target_;
    const SalvageTree& table_;
    int textEncoding_;
    std::map<std::size_t, detail::StatementHandle> statements_;  // by the record's fields
};

}  // namespace tavora::db

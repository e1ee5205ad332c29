#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/record_decoder.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// The SQLite text encoding (SQLITE_UTF8, ...) of a file format's number for it
// (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
int sqliteEncoding(std::uint32_t textEncoding);

// Raises the error of a parameter `statement` could not take (its result
// code not SQLITE_OK).
void checkBound(sqlite3_stmt* statement, int resultCode);

// Binds a field read from a page to a parameter of a statement; text is in
// the SQLite encoding given (SQLITE_UTF8, SQLITE_UTF16LE, SQLITE_UTF16BE).
// `lasting`: the field's bytes outlive the statement, which need not copy them.
// Raises the error of a value SQLite does not take (too long, say).
void bindFieldValue(sqlite3_stmt* statement, int parameter, const file_format::FieldValue& value,
                    int textEncoding, bool lasting = false);

// Writes rows read from a damaged file's pages into a table of the new file,
// through SQLite, with their rowids, several rows to a statement: a statement
// a row of it breaks is undone whole and its rows written one by one.  A row
// that breaks a constraint is refused, whatever conflict clause the table
// gives the constraint: no row already written is replaced, none dropped.
// A person's own table's CHECK constraints refuse no row.
class RowInserter {
  public:
    // `textEncoding` is that of the damaged file (1 UTF-8, 2 UTF-16le,
    // 3 UTF-16be); `target` names the new file in errors; `rows`, how many
    // rows are to come (a few are written one by one).
    RowInserter(sqlite3* db, const std::filesystem::path& target, const SalvageTree& table,
                std::uint32_t textEncoding, std::size_t rows);

    // Adds one row (the rowid is not used for a table without rowids), now
    // or with the rows after it.  A failed write raises the mapped error.
    void add(const file_format::PageRow& row);
    // Writes the rows still waiting.
    void finish();

    // The rows the table refused (each breaks a constraint or a column's
    // type: its rowid or key is taken, say); it took every other.
    const std::vector<file_format::PageRow>& refused() const { return refused_; }

  private:
    sqlite3_stmt* statementFor(std::size_t fields, std::size_t rows);
    // Binds `record` as the row that starts at parameter `first`.
    void bind(sqlite3_stmt* statement, int first, const file_format::Record& record,
              std::int64_t rowid);
    bool writeTogether();
    void writeOneByOne();

    sqlite3* db_;
    std::filesystem::path target_;
    const SalvageTree& table_;
    int textEncoding_;
    std::size_t rowsTogether_;  // rows to a statement
    // By the record's fields and the rows a statement writes.
    std::map<std::pair<std::size_t, std::size_t>, detail::StatementHandle> statements_;
    std::vector<file_format::PageRow> waiting_;
    file_format::Record record_;  // a row being bound, its room used again
    std::vector<file_format::PageRow> refused_;
};

}  // namespace tavora::db

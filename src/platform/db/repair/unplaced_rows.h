#pragma once

#include <cstdint>
#include <filesystem>

#include "platform/db/connection.h"
#include "platform/db/repair/record_decoder.h"

namespace tavora::db {

namespace file_format {
struct PageRow;
}

// The rows a salvage read but could not place in a table on the evidence of
// the pages, kept record by record in a database file of their own (made
// when the first one comes): "UnplacedRows" holds each with the page it was
// read from, its rowid and why it was not placed, "UnplacedFields" its
// values in their order.  The program never reads the file; it is there for
// the user, so that no row is thrown away or guessed into a table.
class UnplacedRows {
  public:
    // `textEncoding` is the damaged file's (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
    UnplacedRows(std::filesystem::path file, std::uint32_t textEncoding);
    ~UnplacedRows();
    UnplacedRows(const UnplacedRows&) = delete;
    UnplacedRows& operator=(const UnplacedRows&) = delete;

    // Keeps the row `row` as its page holds it, with `why`.  Errors of the
    // write (3026, 3051).
    void add(const file_format::PageRow& row, const char* why);
    // Commits what was added; the file exists when count() > 0.
    void finish();
    std::int64_t count() const { return count_; }

  private:
    void exec(const char* sql);

    std::filesystem::path file_;
    int textEncoding_;
    detail::ConnectionHandle db_;
    detail::StatementHandle addRow_;
    detail::StatementHandle addField_;
    std::int64_t count_ = 0;
};

}  // namespace tavora::db

#pragma once

#include <cstdint>

#include "platform/db/connection.h"
#include "platform/db/repair/record_decoder.h"

namespace tavora::db {

// An empty database in memory of a file's encoding (`textEncoding`: the
// file format's number, 1 UTF-8, 2 UTF-16le, 3 UTF-16be); none where SQLite
// cannot open one.
detail::ConnectionHandle emptyOfEncoding(std::uint32_t textEncoding);

// Whether SQLite reads a text as a number, asked of SQLite itself: the text,
// in a file's encoding, given the numeric affinity that an INTEGER, REAL or
// NUMERIC column gives a value inserted into it, becomes an integer or a
// real (sqlite3_value_numeric_type).  Its connection, an empty database in
// memory of the file's encoding, is opened when first asked.  Where SQLite
// cannot be asked, the text is taken for none.
class NumberTexts {
  public:
    // `textEncoding`: the file format's number (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
    explicit NumberTexts(std::uint32_t textEncoding);

    bool readsAsNumber(file_format::Bytes text);

  private:
    bool ready();

    std::uint32_t textEncoding_;
    bool tried_ = false;
    detail::ConnectionHandle db_;
    detail::StatementHandle select_;
};

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "platform/db/connection.h"
#include "platform/db/repair/record_decoder.h"

namespace tavora::db {

// The order of two values read from a file's pages, asked of SQLite itself:
// as it compares them in a key under the collation named (NULL first, then
// numbers by value, text under the collation, blobs by their bytes).  Its
// connection, an empty database in memory of the file's encoding, is opened
// when first asked.  None where SQLite cannot tell: a collation it lacks.
class ValueOrder {
  public:
    // `textEncoding`: the file format's number (1 UTF-8, 2 UTF-16le, 3 UTF-16be).
    explicit ValueOrder(std::uint32_t textEncoding);

    // Below zero when `a` comes first, zero when they are equal, above zero
    // when `b` does.
    std::optional<int> compare(const file_format::FieldValue& a, const file_format::FieldValue& b,
                               const std::string& collation);

  private:
    std::uint32_t textEncoding_;
    bool tried_ = false;
    detail::ConnectionHandle db_;
    std::map<std::string, detail::StatementHandle> byCollation_;  // one statement each
};

}  // namespace tavora::db

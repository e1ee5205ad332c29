#pragma once

#include <cstdint>

#include "platform/db/repair/record_decoder.h"

// Values as an index compares them with its table's: NULL with NULL, numbers
// by value (a REAL column keeps its whole values as integers), text and blobs
// by their bytes.
namespace tavora::db::file_format {

// A 64-bit digest of the value, the same for values that compare equal.
std::uint64_t comparableHash(const FieldValue& value);
// Of several digests in their order.
std::uint64_t combinedHash(std::uint64_t sofar, std::uint64_t next);

}  // namespace tavora::db::file_format

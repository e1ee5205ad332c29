#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/repair/record_decoder.h"

// Values as an index compares them with its table's: NULL with NULL, numbers
// by value (a REAL column keeps its whole values as integers), text and blobs
// by their bytes.
namespace tavora::db::file_format {

// The value as bytes that are equal exactly when the values are, and that
// say where they end, so that several values can stand one after another.
std::string comparable(const FieldValue& value);
std::string comparableInteger(std::int64_t value);
// The first value of several standing one after another; empty when the
// bytes do not start with a whole one.
std::string_view firstComparable(std::string_view values);

}  // namespace tavora::db::file_format

#pragma once

#include <optional>
#include <string>

#include "platform/basic/date.h"
#include "platform/basic/variant.h"

namespace tavora::shell::Module1 {

// The calendar day a value stands for: a date or date-time value, or text
// that reads as a date ("12/31/2001", "3/5/02", "2001-12-31" ...); nullopt
// for anything else (Null, numbers, other text).
std::optional<basic::Date> dateOfValue(const basic::Variant& value);

// The date literal "#m/d/yyyy#" of a value that is a date (time of day
// dropped); "" for a value that is not a date.
std::string f_SqlDate(const basic::Variant& value);

// "m/d/yy" of a value that is a date (the two-digit year keeps its leading
// zero); "" for a value that is not a date.
std::string f_ShortDate(const basic::Variant& value);

}  // namespace tavora::shell::Module1

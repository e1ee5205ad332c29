#pragma once

#include <cstdint>
#include <string>
#include <variant>

#include "platform/basic/date.h"

namespace tavora::basic {

// A value that may be Null: what a database field holds and what the screens
// pass around where a field may be empty.  Reading Null as a number, date or
// text raises error 94 (invalid use of Null); reading text that is not a
// number as a number raises error 13 (type mismatch).
class Variant {
  public:
    enum class Kind { Null, Integer, Double, Text, Date, DateTime };

    Variant() = default;
    Variant(int value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(long long value) : value_(static_cast<std::int64_t>(value)) {}
    Variant(bool value) : value_(static_cast<std::int64_t>(value ? 1 : 0)) {}
    Variant(double value) : value_(value) {}
    Variant(std::string value) : value_(std::move(value)) {}
    Variant(const char* value) : value_(std::string(value)) {}
    Variant(Date value) : value_(value) {}
    Variant(DateTime value) : value_(value) {}

    static Variant null() { return Variant(); }

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Double; }

    std::int64_t toInteger() const;  // doubles round half to even; error 6 beyond 64 bits
    double toDouble() const;
    std::string toText() const;         // numbers and dates as stored text
    std::string toTextOrEmpty() const;  // Null reads as ""
    Date toDate() const;                // dates, date-times and ISO text
    DateTime toDateTime() const;

    bool operator==(const Variant& other) const = default;

  private:
    std::variant<std::monostate, std::int64_t, double, std::string, Date, DateTime> value_;
};

}  // namespace tavora::basic

/*
 * Reads the value a Variant holds as a number, a text or a date, leaving the Variant unchanged.
 * Each conversion switches over kind(): Null raises its own error, and a kind that has no such
 * reading raises a type mismatch. Text is trimmed before it is parsed as a number or date. toDate
 * and toTextOrEmpty build on toDateTime and toText and so share their rules.
 */
#include "platform/basic/variant.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "platform/basic/error.h"

namespace tavora::basic {

namespace {

[[noreturn]] void invalidNull() {
    throw Error(err::InvalidUseOfNull);
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return text;
}

// from_chars accepts no leading blank or "+" and stops at the first character that does not fit,
// so its end is compared with the end of the text: " 12 " gives 12, while "12x" and "+5" raise
// error 13.
double textToDouble(const std::string& text) {
    std::string_view t = trimmed(text);
    double value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        throw Error(err::TypeMismatch);
    }
    return value;
}

std::int64_t roundToInteger(double value) {
    // The limits are 2^63 and -2^63: the upper one no longer fits 64 bits and is refused, the
    // lower one still fits. Beyond them the cast below would be undefined.
    if (!std::isfinite(value) || value >= 9.2233720368547758e18 || value < -9.2233720368547758e18) {
        throw Error(err::Overflow);
    }
    return static_cast<std::int64_t>(std::nearbyint(value));  // default mode: half to even
}

// to_chars writes the shortest digits that read back as the same double, so 0.1 gives "0.1" and
// 2.0 gives "2"; the longest such text has 24 characters and fits the buffer.
std::string doubleToText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, ec == std::errc() ? end : buffer);
}

}  // namespace

std::int64_t Variant::toInteger() const {
    switch (kind()) {
        case Kind::Null:
            invalidNull();
        case Kind::Integer:
            return std::get<std::int64_t>(value_);
        case Kind::Double:
            return roundToInteger(std::get<double>(value_));
        case Kind::Text:
            return roundToInteger(textToDouble(std::get<std::string>(value_)));
        case Kind::Date:
            return std::get<Date>(value_).serial();
        case Kind::DateTime:
            return std::get<DateTime>(value_).date.serial();
    }
    // Reached when no case matches, as for a std::variant left without a value by an exception.
    throw Error(err::TypeMismatch);
}

double Variant::toDouble() const {
    switch (kind()) {
        case Kind::Null:
            invalidNull();
        case Kind::Integer:
            return static_cast<double>(std::get<std::int64_t>(value_));
        case Kind::Double:
            return std::get<double>(value_);
        case Kind::Text:
            return textToDouble(std::get<std::string>(value_));
        case Kind::Date:
            return std::get<Date>(value_).serial();
        case Kind::DateTime: {
            const auto& dt = std::get<DateTime>(value_);
            return dt.date.serial() + dt.time.seconds() / 86400.0;
        }
    }
    throw Error(err::TypeMismatch);
}

std::string Variant::toText() const {
    switch (kind()) {
        case Kind::Null:
            invalidNull();
        case Kind::Integer:
            return std::to_string(std::get<std::int64_t>(value_));
        case Kind::Double:
            return doubleToText(std::get<double>(value_));
        case Kind::Text:
            return std::get<std::string>(value_);
        case Kind::Date:
            return std::get<Date>(value_).iso();
        case Kind::DateTime:
            return std::get<DateTime>(value_).iso();
    }
    throw Error(err::TypeMismatch);
}

std::string Variant::toTextOrEmpty() const {
    return isNull() ? std::string() : toText();
}

Date Variant::toDate() const {
    return toDateTime().date;
}

DateTime Variant::toDateTime() const {
    switch (kind()) {
        case Kind::Null:
            invalidNull();
        case Kind::Date:
            return DateTime{std::get<Date>(value_), TimeOfDay{}};
        case Kind::DateTime:
            return std::get<DateTime>(value_);
        case Kind::Text:
            if (auto parsed = DateTime::parseIso(trimmed(std::get<std::string>(value_)))) {
                return *parsed;
            }
            break;
        // Conversion runs one way only: a date reads as a number, but a number is not taken for a
        // date's serial.
        case Kind::Integer:
        case Kind::Double:
            break;
    }
    throw Error(err::TypeMismatch);
}

}  // namespace tavora::basic

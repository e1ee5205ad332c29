#include "platform/basic/numeric.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "platform/basic/error.h"

namespace tavora::basic {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isExponentMark(char c) {
    return c == 'e' || c == 'E' || c == 'd' || c == 'D';
}
bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Powers of ten beyond this are out of range whatever the digits before
// them; holding exponents within it keeps the sums below from overflowing.
constexpr long long kExponentLimit = 1'000'000'000'000'000;

// The exponent "[+|-]digits" as a number, held within +-kExponentLimit.
long long saturatedExponent(std::string_view digits) {
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    long long value = 0;
    for (char c : digits) {
        value = std::min(value * 10 + (c - '0'), kExponentLimit);
    }
    return negative ? -value : value;
}

// Parses "[-]digits[.digits][e[+|-]digits]" (the shape both readers reduce
// their input to) without regard to the locale.  Error 6 when the value is
// beyond the range of a double; values too small for it read as 0.
double parseCleaned(const std::string& cleaned) {
    if (cleaned.empty()) {
        return 0;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(cleaned.data(), cleaned.data() + cleaned.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Out of range either way: the power of ten of the first significant
        // digit tells an overflow from an underflow.
        const size_t mark = cleaned.find('e');
        const std::string_view mantissa = std::string_view(cleaned).substr(0, mark);
        const long long exponent =
            mark == std::string::npos ? 0 : saturatedExponent(cleaned.substr(mark + 1));
        const size_t first = mantissa.find_first_of("123456789");
        if (first == std::string_view::npos) {
            return 0;
        }
        const size_t point = std::min(mantissa.find('.'), mantissa.size());
        const long long magnitude = first < point ? static_cast<long long>(point - first)
                                                  : -static_cast<long long>(first - point - 1);
        if (exponent + magnitude <= 0) {
            return 0;
        }
        throw Error(err::Overflow);
    }
    if (!std::isfinite(value)) {
        throw Error(err::Overflow);
    }
    return value;
}

// Appends the exponent "e[-]digits" read through `next` (after the exponent
// mark); appends nothing when no digit follows.
template <typename Next>
void appendExponent(std::string& out, Next&& next) {
    std::string exponent = "e";
    int c = next();
    if (c == '+' || c == '-') {
        if (c == '-') {
            exponent += '-';
        }
        c = next();
    }
    bool any = false;
    while (c >= 0 && isDigit(static_cast<char>(c))) {
        exponent += static_cast<char>(c);
        any = true;
        c = next();
    }
    if (any) {
        out += exponent;
    }
}

template <typename Int>
Int roundToWhole(double value) {
    double rounded = roundHalfEven(value);
    if (!std::isfinite(rounded) || rounded < std::numeric_limits<Int>::min() ||
        rounded > std::numeric_limits<Int>::max()) {
        throw Error(err::Overflow);
    }
    return static_cast<Int>(rounded);
}

}  // namespace

double val(std::string_view text) {
    size_t pos = 0;
    // The next character that counts, skipping blanks, tabs and line feeds;
    // -1 at the end.
    auto next = [&]() -> int {
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t' || text[pos] == '\n')) {
            ++pos;
        }
        return pos < text.size() ? static_cast<unsigned char>(text[pos++]) : -1;
    };
    std::string cleaned;
    int c = next();
    if (c == '+' || c == '-') {
        if (c == '-') {
            cleaned += '-';
        }
        c = next();
    }
    bool anyDigit = false;
    bool seenPoint = false;
    while (c >= 0) {
        if (isDigit(static_cast<char>(c))) {
            anyDigit = true;
            cleaned += static_cast<char>(c);
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            cleaned += '.';
        } else {
            break;
        }
        c = next();
    }
    if (!anyDigit) {
        return 0;
    }
    if (c >= 0 && isExponentMark(static_cast<char>(c))) {
        appendExponent(cleaned, next);
    }
    if (cleaned.back() == '.') {
        cleaned.pop_back();
    }
    return parseCleaned(cleaned);
}

std::optional<double> toNumber(std::string_view text) {
    while (!text.empty() && isBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && isBlank(text.back())) {
        text.remove_suffix(1);
    }
    size_t pos = 0;
    std::string cleaned;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        if (text[pos] == '-') {
            cleaned += '-';
        }
        ++pos;
    }
    bool anyDigit = false;
    bool lastWasDigit = false;
    for (; pos < text.size() && (isDigit(text[pos]) || text[pos] == ','); ++pos) {
        if (text[pos] == ',') {
            if (!lastWasDigit) {
                return std::nullopt;  // a separator must follow a digit
            }
            lastWasDigit = false;
            continue;
        }
        cleaned += text[pos];
        anyDigit = lastWasDigit = true;
    }
    if (!cleaned.empty() && cleaned.back() != '-' && !lastWasDigit) {
        return std::nullopt;  // trailing separator
    }
    if (pos < text.size() && text[pos] == '.') {
        cleaned += '.';
        for (++pos; pos < text.size() && isDigit(text[pos]); ++pos) {
            cleaned += text[pos];
            anyDigit = true;
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }
    if (pos < text.size() && isExponentMark(text[pos])) {
        ++pos;
        cleaned += 'e';
        if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
            cleaned += text[pos++];
        }
        size_t digitsStart = pos;
        for (; pos < text.size() && isDigit(text[pos]); ++pos) {
            cleaned += text[pos];
        }
        if (pos == digitsStart) {
            return std::nullopt;
        }
    }
    if (pos != text.size()) {
        return std::nullopt;
    }
    if (cleaned.back() == '.') {
        cleaned.pop_back();
    }
    return parseCleaned(cleaned);
}

bool isNumeric(std::string_view text) {
    try {
        return toNumber(text).has_value();
    } catch (const Error&) {
        return false;  // beyond the range of a double: it cannot be converted
    }
}

double cDbl(std::string_view text) {
    if (auto value = toNumber(text)) {
        return *value;
    }
    throw Error(err::TypeMismatch);
}

double roundHalfEven(double value) {
    return std::nearbyint(value);
}

std::int16_t cInt(double value) {
    return roundToWhole<std::int16_t>(value);
}
std::int16_t cInt(std::string_view text) {
    return cInt(cDbl(text));
}
std::int32_t cLng(double value) {
    return roundToWhole<std::int32_t>(value);
}
std::int32_t cLng(std::string_view text) {
    return cLng(cDbl(text));
}

double intFloor(double value) {
    return std::floor(value);
}
double fix(double value) {
    return std::trunc(value);
}

float cSng(double value) {
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) {
        throw Error(err::Overflow);
    }
    return static_cast<float>(value);
}

}  // namespace tavora::basic

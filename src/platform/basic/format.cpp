/*
 * Turns numbers into text, either in a general form or through a picture pattern. Both ways first
 * take the value apart into decimal digits and a power of ten, so rounding and placing work on
 * characters rather than on binary fractions. For a pattern, the pattern is split into elements,
 * the value is rounded to the number of fraction places found, and the digits are then dealt out
 * to the elements. The Variant form picks the number or the date route by the kind of value.
 */
#include "platform/basic/format.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/basic/date_text.h"
#include "platform/basic/numeric.h"
#include "platform/basic/variant.h"

namespace tavora::basic {

namespace {

// The decimal digits of a positive finite value rounded to `significant`
// digits, without trailing zeros, and the power of ten of the first digit:
// 1234.5 with 15 digits gives {"12345", 3}.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

// The magnitude must be finite and not negative: the code below relies on the 'e' that printf
// writes for finite values, and a minus sign would end up among the digits. Printf also settles
// carries, so a value that rounds up to the next power of ten arrives with its exponent already
// raised.
Decimal toDecimal(double magnitude, int significant) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.*e", significant - 1, magnitude);
    Decimal d;
    for (const char* p = buffer; *p != 'e'; ++p) {
        if (*p != '.') {
            d.digits += *p;
        }
    }
    d.exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    // One digit is kept in any case, since callers read the first digit without checking.
    while (d.digits.size() > 1 && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    return d;
}

std::string generalText(double value, int significant) {
    if (value == 0 || !std::isfinite(value)) {
        return "0";
    }
    Decimal d = toDecimal(std::fabs(value), significant);
    std::string text = value < 0 ? "-" : "";
    // The exponent is tested after rounding. With 15 digits, 123456789012345 (exponent 14) is
    // still written out and 1E+15 is not; 0.0001 (exponent -4) is written out and 0.00001 becomes
    // "1E-05".
    if (d.exponent >= significant || d.exponent < -4) {
        text += d.digits.front();
        if (d.digits.size() > 1) {
            text += '.';
            text.append(d.digits, 1);
        }
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "E%c%02d", d.exponent < 0 ? '-' : '+',
                      std::abs(d.exponent));
        return text + exponent;
    }
    if (d.exponent < 0) {
        return text + "0." + std::string(-d.exponent - 1, '0') + d.digits;
    }
    size_t wholeLength = static_cast<size_t>(d.exponent) + 1;
    if (d.digits.size() <= wholeLength) {
        // Puts back zeros that toDecimal dropped: 2520 arrives as "252" with exponent 3, so four
        // whole digits are due and one zero is added.
        return text + d.digits + std::string(wholeLength - d.digits.size(), '0');
    }
    return text + d.digits.substr(0, wholeLength) + "." + d.digits.substr(wholeLength);
}

// The magnitude as whole digits (no leading zeros; "" for 0) and exactly
// `decimals` fraction digits, rounded half away from zero on its 15 significant
// decimal digits, so that 2.675 rounds to 2.68 as it reads.
struct Fixed {
    std::string whole;
    std::string fraction;
};

Fixed toFixed(double magnitude, int decimals) {
    Fixed fixed{"", std::string(static_cast<size_t>(decimals), '0')};
    if (magnitude == 0 || !std::isfinite(magnitude)) {
        return fixed;
    }
    Decimal d = toDecimal(magnitude, 15);
    int point = d.exponent + 1;  // digits before the decimal point
    // How many of the digits survive the rounding. For 2.675 with 2 decimals, point is 1 and keep
    // is 3, so the fourth digit, 5, decides and "267" becomes "268".
    int keep = point + decimals;
    // The first digit lies at least two places beyond the last one shown, so the value is below
    // half a unit there: 0.004 with 1 decimal gives keep -1. A keep of 0 must go on, because 0.05
    // with 1 decimal still rounds up to 0.1.
    if (keep < 0) {
        return fixed;
    }
    std::string digits = d.digits;
    if (keep < static_cast<int>(digits.size())) {
        bool up = digits[static_cast<size_t>(keep)] >= '5';
        digits.resize(static_cast<size_t>(keep));
        int i = keep - 1;
        for (; up && i >= 0; --i) {
            if (digits[static_cast<size_t>(i)] == '9') {
                digits[static_cast<size_t>(i)] = '0';
            } else {
                ++digits[static_cast<size_t>(i)];
                up = false;
            }
        }
        // The carry ran out of digits, so the number gains a place: 9.99 with 1 decimal goes from
        // "99" to "00" to "100", and point moves from 1 to 2, giving 10.0.
        if (up) {
            digits.insert(digits.begin(), '1');
            ++point;
        }
    }
    digits.resize(static_cast<size_t>(point + decimals), '0');
    if (point > 0) {
        fixed.whole = digits.substr(0, static_cast<size_t>(point));
        fixed.fraction = digits.substr(static_cast<size_t>(point));
    } else {
        // A negative point stands for zeros between the decimal point and the first digit: 0.05
        // with 2 decimals has point -1 and digits "5", giving "05".
        fixed.fraction = std::string(static_cast<size_t>(-point), '0') + digits;
    }
    size_t firstNonZero = fixed.whole.find_first_not_of('0');
    fixed.whole = firstNonZero == std::string::npos ? "" : fixed.whole.substr(firstNonZero);
    return fixed;
}

// One element of a number pattern.
struct Element {
    enum class Kind { Literal, WholeDigit, Point, FractionDigit } kind;
    std::string text;  // the literal, or "0" / "#" for a digit place
};

struct NumberPattern {
    std::vector<Element> elements;
    bool percent = false;
    bool grouping = false;
};

// Splits the pattern from left to right; the same character can change its meaning with what came
// before it. A comma ahead of the first whole digit or after the point is a literal, as is a
// second point or a backslash at the very end.
NumberPattern parseNumberPattern(std::string_view pattern) {
    NumberPattern parsed;
    bool seenPoint = false;
    bool seenWholeDigit = false;
    auto literal = [&](std::string text) {
        parsed.elements.push_back({Element::Kind::Literal, std::move(text)});
    };
    for (size_t i = 0; i < pattern.size(); ++i) {
        char c = pattern[i];
        if (c == '\\' && i + 1 < pattern.size()) {
            literal(std::string(1, pattern[++i]));
        } else if (c == '"') {
            // A quote that is never closed takes the rest of the pattern as its text.
            size_t end = pattern.find('"', i + 1);
            if (end == std::string_view::npos) {
                end = pattern.size();
            }
            literal(std::string(pattern.substr(i + 1, end - i - 1)));
            i = end;
        } else if (c == '#' || c == '0') {
            auto kind = seenPoint ? Element::Kind::FractionDigit : Element::Kind::WholeDigit;
            parsed.elements.push_back({kind, std::string(1, c)});
            seenWholeDigit = seenWholeDigit || !seenPoint;
        } else if (c == '.' && !seenPoint) {
            seenPoint = true;
            parsed.elements.push_back({Element::Kind::Point, "."});
        } else if (c == ',' && seenWholeDigit && !seenPoint) {
            parsed.grouping = true;
        } else {
            // The sign is both noted and kept as a literal. "\%" is taken by the backslash branch
            // above and so shows the sign without scaling the value.
            if (c == '%') {
                parsed.percent = true;
            }
            literal(std::string(1, c));
        }
    }
    return parsed;
}

std::string grouped(const std::string& digits) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            out += ',';
        }
        out += digits[i];
    }
    return out;
}

}  // namespace

std::string cStr(double value) {
    return generalText(value, 15);
}

// The value widens to double on the way in; 7 digits hide the noise this brings out, so 0.1f reads
// "0.1".
std::string cStrSingle(float value) {
    return generalText(value, 7);
}

std::string str(double value) {
    std::string text = cStr(value);
    // A plain "0" has no point after it and keeps its digit, giving " 0".
    if (text.starts_with("0.")) {
        text.erase(0, 1);
    } else if (text.starts_with("-0.")) {
        text.erase(1, 1);
    }
    return text.starts_with('-') ? text : " " + text;
}

std::string printed(double value) {
    std::string text = cStr(value);
    return (text.starts_with('-') ? text : " " + text) + " ";
}

std::string format(double value, std::string_view pattern) {
    NumberPattern parsed = parseNumberPattern(pattern);
    // Scaling comes before rounding, so 0.125 in "0%" becomes 12.5 and shows "13%".
    if (parsed.percent) {
        value *= 100;
    }
    int decimals = 0;
    int wholePlaces = 0;
    int forcedWhole = 0;  // digit places from the first "0" of the whole part on
    for (const Element& e : parsed.elements) {
        if (e.kind == Element::Kind::FractionDigit) {
            ++decimals;
        } else if (e.kind == Element::Kind::WholeDigit) {
            ++wholePlaces;
            if (e.text == "0" || forcedWhole > 0) {
                ++forcedWhole;
            }
        }
    }
    Fixed fixed = toFixed(std::fabs(value), decimals);
    std::string whole = fixed.whole;
    // Zeros are added before grouping, so they get separators too: 12 in "000,000" shows
    // "000,012".
    if (static_cast<int>(whole.size()) < forcedWhole) {
        whole.insert(0, static_cast<size_t>(forcedWhole) - whole.size(), '0');
    }
    if (parsed.grouping) {
        whole = grouped(whole);
    }

    // Whole digits fill the whole places from the right; the leftmost place
    // takes every digit left over.  Without whole places they stand before
    // the point.
    std::vector<std::string> wholeText(parsed.elements.size());
    size_t remaining = whole.size();
    int placesLeft = wholePlaces;
    for (size_t i = parsed.elements.size(); i-- > 0;) {
        if (parsed.elements[i].kind != Element::Kind::WholeDigit) {
            continue;
        }
        // The count reaches 0 at the leftmost place, which takes all that remains: 12345 in "0-00"
        // gives 5, then 4, then "123", shown as "123-45".
        size_t take = --placesLeft == 0 ? remaining : std::min<size_t>(1, remaining);
        wholeText[i] = whole.substr(remaining - take, take);
        remaining -= take;
    }

    // Fraction places show their digit, except "#" places after the last
    // digit that is not a trailing zero.
    size_t lastShown = 0;  // fraction places shown, counted from the point
    {
        size_t index = 0;
        for (const Element& e : parsed.elements) {
            if (e.kind == Element::Kind::FractionDigit) {
                ++index;
                if (e.text == "0" || fixed.fraction[index - 1] != '0') {
                    lastShown = index;
                }
            }
        }
    }

    std::string out;
    size_t fractionIndex = 0;
    for (size_t i = 0; i < parsed.elements.size(); ++i) {
        const Element& e = parsed.elements[i];
        switch (e.kind) {
            case Element::Kind::Literal:
                out += e.text;
                break;
            case Element::Kind::WholeDigit:
                out += wholeText[i];
                break;
            case Element::Kind::Point:
                if (wholePlaces == 0) {
                    out += whole;
                }
                out += '.';
                break;
            case Element::Kind::FractionDigit:
                if (fractionIndex < lastShown) {
                    out += fixed.fraction[fractionIndex];
                }
                ++fractionIndex;
                break;
        }
    }
    // Tests fixed.whole rather than whole, which may already hold padding zeros. Thus -0.004 in
    // "0.00" shows "0.00" without a sign.
    bool roundsToZero =
        fixed.whole.empty() && fixed.fraction.find_first_not_of('0') == std::string::npos;
    // The sign goes ahead of leading literals as well: -5 in "$0.00" shows "-$5.00".
    return value < 0 && !roundsToZero ? "-" + out : out;
}

std::string format(const Variant& value, std::string_view pattern) {
    if (pattern == "Yes/No" && value.isNumber()) {
        return value.toDouble() != 0 ? "Yes" : "No";
    }
    switch (value.kind()) {
        case Variant::Kind::Null:
            return "";
        case Variant::Kind::Integer:
        case Variant::Kind::Double:
            return format(value.toDouble(), pattern);
        case Variant::Kind::Date:
            return formatDate(DateTime{value.toDate(), TimeOfDay{}}, pattern);
        case Variant::Kind::DateTime:
            return formatDate(value.toDateTime(), pattern);
        case Variant::Kind::Text: {
            std::string text = value.toText();
            // Text written as a number too large for a double does not come back unchanged:
            // toNumber throws the Overflow error, which passes on to the caller.
            if (auto number = toNumber(text)) {
                return format(*number, pattern);
            }
            return text;
        }
    }
    return "";
}

}  // namespace tavora::basic

#include "shell/module1_dates.h"

#include <charconv>
#include <string_view>
#include <vector>

namespace tavora::shell::Module1 {

namespace {

std::optional<int> wholeNumber(std::string_view text) {
    if (text.empty() || text.size() > 4) {
        return std::nullopt;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

// "m/d/yy" or "m/d/yyyy"; two-digit years 00 to 29 are 2000 to 2029 and 30 to
// 99 are 1930 to 1999, the window short dates were always read with.
std::optional<basic::Date> parseMonthDayYear(std::string_view text) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t slash = text.find('/'); slash != std::string_view::npos;
         slash = text.find('/', start)) {
        parts.push_back(text.substr(start, slash - start));
        start = slash + 1;
    }
    parts.push_back(text.substr(start));
    if (parts.size() != 3) {
        return std::nullopt;
    }
    auto month = wholeNumber(parts[0]);
    auto day = wholeNumber(parts[1]);
    auto year = wholeNumber(parts[2]);
    if (!month || !day || !year || parts[2].size() == 3) {
        return std::nullopt;
    }
    int fullYear = *year;
    if (parts[2].size() <= 2) {
        fullYear += *year < 30 ? 2000 : 1900;
    }
    if (!basic::Date::isValidYmd(fullYear, *month, *day)) {
        return std::nullopt;
    }
    return basic::Date::fromYmd(fullYear, *month, *day);
}

std::string_view trimmed(std::string_view text) {
    auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<basic::Date> dateOfValue(const basic::Variant& value) {
    using Kind = basic::Variant::Kind;
    switch (value.kind()) {
        case Kind::Date:
        case Kind::DateTime:
            return value.toDate();
        case Kind::Text: {
            const std::string whole = value.toText();
            std::string_view text = trimmed(whole);
            if (auto date = parseMonthDayYear(text)) {
                return date;
            }
            if (auto dateTime = basic::DateTime::parseIso(text)) {
                return dateTime->date;
            }
            return std::nullopt;
        }
        default:
            return std::nullopt;
    }
}

std::string f_SqlDate(const basic::Variant& value) {
    auto date = dateOfValue(value);
    if (!date) {
        return {};
    }
    return "#" + std::to_string(date->month()) + "/" + std::to_string(date->day()) + "/" +
           std::to_string(date->year()) + "#";
}

std::string f_ShortDate(const basic::Variant& value) {
    auto date = dateOfValue(value);
    if (!date) {
        return {};
    }
    std::string year = std::to_string(date->year());
    return std::to_string(date->month()) + "/" + std::to_string(date->day()) + "/" +
           year.substr(year.size() >= 2 ? year.size() - 2 : 0);
}

}  // namespace tavora::shell::Module1

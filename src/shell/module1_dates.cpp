/*
 * Turns a loosely typed value into date text. dateOfValue reduces it to a calendar day or nothing,
 * and both formatters build on that, writing the month before the day without zero padding.
 */
#include "shell/module1_dates.h"

#include "platform/basic/date_text.h"
#include "platform/basic/text.h"

namespace tavora::shell::Module1 {

std::optional<basic::Date> dateOfValue(const basic::Variant& value) {
    using Kind = basic::Variant::Kind;
    switch (value.kind()) {
        case Kind::Date:
        case Kind::DateTime:
            return value.toDate();
        case Kind::Text: {
            // Blanks around the text are dropped first, and a time read along with the date is
            // ignored.
            auto dateTime = basic::parseDateText(basic::trim(value.toText()));
            if (!dateTime) {
                return std::nullopt;
            }
            return dateTime->date;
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
    return '#' + std::to_string(date->month()) + '/' + std::to_string(date->day()) + '/' +
           std::to_string(date->year()) + '#';
}

std::string f_ShortDate(const basic::Variant& value) {
    auto date = dateOfValue(value);
    if (!date) {
        return {};
    }
    std::string year = std::to_string(date->year());
    // Keeps the last two characters: 2005 gives "05". A one-digit year stays whole, as the start
    // is then 0.
    return std::to_string(date->month()) + "/" + std::to_string(date->day()) + "/" +
           year.substr(year.size() >= 2 ? year.size() - 2 : 0);
}

}  // namespace tavora::shell::Module1

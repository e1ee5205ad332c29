/*
 * Writes dates and times by letter patterns and reads them from loosely written text. For writing,
 * a pattern name is replaced by its letters, these are split into fields, and each field is
 * rendered. For reading, the text is split into tokens and cut at the first number followed by a
 * colon: the front goes to the date reader, the rest to the time reader. Day 0 stands for "no
 * date" both ways, so a time read alone is written by generalDate as a time alone.
 */
#include "platform/basic/date_text.h"

#include <array>
#include <cctype>
#include <vector>

#include "platform/basic/text.h"

namespace tavora::basic {

namespace {

// The order matters: a month's name is found at month - 1, for writing and for reading alike.
constexpr std::array<std::string_view, 12> kMonthNames = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};
constexpr std::array<std::string_view, 7> kDayNames = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};

std::string twoDigits(int value) {
    return std::string(1, static_cast<char>('0' + value / 10 % 10)) +
           static_cast<char>('0' + value % 10);
}

// Names are compared without regard to case; a pattern that is not one of these names comes back
// unchanged and is read as letters.
std::string_view namedPattern(std::string_view pattern) {
    struct Named {
        std::string_view name, pattern;
    };
    static constexpr std::array<Named, 6> kNamed = {{
        {"Short Date", "m/d/yyyy"},
        {"Long Date", "dddd, mmmm d, yyyy"},
        {"Medium Date", "dd-mmm-yy"},
        {"Short Time", "hh:nn"},
        {"Medium Time", "hh:nn AM/PM"},
        {"Long Time", "h:nn:ss AM/PM"},
    }};
    for (const Named& named : kNamed) {
        if (equalsNoCase(pattern, named.name)) {
            return named.pattern;
        }
    }
    return pattern;
}

// One element of a date pattern: a literal, or a field letter with its count.
struct Field {
    char letter = 0;  // 'd', 'm', 'y', 'h', 'n', 's', 'a' (day-half marker); 0 literal
    int count = 0;
    std::string text;  // literal text, or the marker as written ("AM/PM", "a/p")
};

std::vector<Field> parseDatePattern(std::string_view pattern) {
    std::vector<Field> fields;
    // The loop has no step of its own, because each branch moves i past what it has used.
    for (size_t i = 0; i < pattern.size();) {
        char c = lcase(pattern[i]);
        // A backslash makes the next character literal. As the last character it has nothing to
        // protect and is written as itself.
        if (c == '\\' && i + 1 < pattern.size()) {
            fields.push_back({0, 0, std::string(1, pattern[i + 1])});
            i += 2;
        } else if (c == '"') {
            size_t end = pattern.find('"', i + 1);
            // An unclosed quote runs to the end of the pattern; i then lies past the end and the
            // loop stops.
            if (end == std::string_view::npos) {
                end = pattern.size();
            }
            fields.push_back({0, 0, std::string(pattern.substr(i + 1, end - i - 1))});
            i = end + 1;
        } else if (equalsNoCase(pattern.substr(i, 5), "am/pm") ||
                   equalsNoCase(pattern.substr(i, 3), "a/p")) {
            // The markers are tested before the field letters, or the "m" in "AM/PM" would be read
            // as a month. Both begin with "a", so the second letter tells the five-character
            // marker from "a/p".
            size_t length = c == 'a' && lcase(pattern[i + 1]) == 'm' ? 5 : 3;
            fields.push_back({'a', 1, std::string(pattern.substr(i, length))});
            i += length;
        } else if (c == 'd' || c == 'm' || c == 'y' || c == 'h' || c == 'n' || c == 's') {
            size_t end = i;
            // A run of one letter in either case is a single field, so "mmmm" becomes 'm' with
            // count 4.
            while (end < pattern.size() && lcase(pattern[end]) == c) {
                ++end;
            }
            fields.push_back({c, static_cast<int>(end - i), {}});
            i = end;
        } else {
            fields.push_back({0, 0, std::string(1, pattern[i])});
            ++i;
        }
    }
    // "m" and "mm" mean minutes right after an hour or right before a second.
    int previous = -1;
    // previous is the index of the last field that is not literal. In "h:mm:ss" the colon is
    // skipped, "mm" finds 'h' before it and becomes 'n'; in "mm/dd/yyyy" it has no hour before it
    // and a day after it, so it stays a month.
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].letter == 0) {
            continue;
        }
        if (fields[i].letter == 'm' && fields[i].count <= 2) {
            bool afterHour = previous >= 0 && fields[static_cast<size_t>(previous)].letter == 'h';
            bool beforeSecond = false;
            for (size_t j = i + 1; j < fields.size(); ++j) {
                if (fields[j].letter != 0) {
                    // Only the nearest field after the literals decides; a second further on does
                    // not count.
                    beforeSecond = fields[j].letter == 's';
                    break;
                }
            }
            if (afterHour || beforeSecond) {
                fields[i].letter = 'n';
            }
        }
        previous = static_cast<int>(i);
    }
    return fields;
}

std::string dayHalfMarker(const std::string& written, bool afternoon) {
    if (written.size() == 3) {  // "A/P" in the case of the letter written
        return std::string(1, written[afternoon ? 2 : 0]);
    }
    // The first letter alone sets the case of the whole marker.
    bool upper = written[0] == 'A' || written[0] == 'P';
    return afternoon ? (upper ? "PM" : "pm") : (upper ? "AM" : "am");
}

std::string renderField(const Field& field, const DateTime& value, bool twelveHour) {
    const Date& date = value.date;
    const TimeOfDay& time = value.time;
    switch (field.letter) {
        case 'd':
            switch (field.count) {
                case 1:
                    return std::to_string(date.day());
                case 2:
                    return twoDigits(date.day());
                case 3:
                    // weekday() runs from 1 to 7 and the names from index 0.
                    return std::string(
                        kDayNames[static_cast<size_t>(date.weekday() - 1)].substr(0, 3));
                case 4:
                    return std::string(kDayNames[static_cast<size_t>(date.weekday() - 1)]);
                case 5:
                    return shortDate(date);
                default:
                    // Six or more d's give the long date. The call back into formatDate ends
                    // there, because that pattern has no run of more than four d's.
                    return formatDate(value, "Long Date");
            }
        case 'm':
            switch (field.count) {
                case 1:
                    return std::to_string(date.month());
                case 2:
                    return twoDigits(date.month());
                case 3:
                    return std::string(
                        kMonthNames[static_cast<size_t>(date.month() - 1)].substr(0, 3));
                default:
                    return std::string(kMonthNames[static_cast<size_t>(date.month() - 1)]);
            }
        case 'y':
            // 2005 gives "05" for one or two y's and "2005" for three or more.
            return field.count <= 2 ? twoDigits(date.year() % 100) : std::to_string(date.year());
        case 'h': {
            int hour = time.hour();
            if (twelveHour) {
                // On the twelve-hour clock 0 and 12 both show as 12, and 13 shows as 1.
                hour = hour % 12 == 0 ? 12 : hour % 12;
            }
            return field.count == 1 ? std::to_string(hour) : twoDigits(hour);
        }
        case 'n':
            return field.count == 1 ? std::to_string(time.minute()) : twoDigits(time.minute());
        case 's':
            return field.count == 1 ? std::to_string(time.second()) : twoDigits(time.second());
        case 'a':
            // Noon, hour 12, already counts as afternoon; midnight, hour 0, does not.
            return dayHalfMarker(field.text, time.hour() >= 12);
        default:
            return field.text;
    }
}

// --- reading dates from text ---

struct Token {
    enum class Kind { Number, Word, Separator } kind;
    std::string text;
};

std::vector<Token> tokenize(std::string_view text) {
    std::vector<Token> tokens;
    for (size_t i = 0; i < text.size();) {
        // The character tests of <cctype> are undefined for negative values, which a plain char
        // can hold for bytes outside ASCII.
        unsigned char c = static_cast<unsigned char>(text[i]);
        size_t end = i + 1;
        Token::Kind kind = Token::Kind::Separator;
        if (std::isdigit(c)) {
            kind = Token::Kind::Number;
            while (end < text.size() && std::isdigit(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        } else if (std::isalpha(c)) {
            kind = Token::Kind::Word;
            while (end < text.size() && std::isalpha(static_cast<unsigned char>(text[end]))) {
                ++end;
            }
        } else if (c == ' ' || c == '\t') {
            while (end < text.size() && (text[end] == ' ' || text[end] == '\t')) {
                ++end;
            }
            // Blanks leave no token, so "1 : 05" reads the same as "1:05".
            i = end;
            continue;  // blanks only separate
        }
        // Any other character becomes a separator of its own here; the date and time readers
        // decide which ones they accept.
        tokens.push_back({kind, std::string(text.substr(i, end - i))});
        i = end;
    }
    return tokens;
}

int number(const Token& token) {
    // More than six digits give -1, which keeps stoi from overflowing and fails the range checks
    // that follow.
    return token.text.size() > 6 ? -1 : std::stoi(token.text);
}

// The month a word names in full or by its first three letters; 0 for none.
int monthOfWord(const std::string& word) {
    for (size_t m = 0; m < kMonthNames.size(); ++m) {
        // "Mar" and "March" match, but "Sept" does not: it is neither the full name nor three
        // letters long.
        if (equalsNoCase(word, kMonthNames[m]) ||
            (word.size() == 3 && equalsNoCase(word, kMonthNames[m].substr(0, 3)))) {
            return static_cast<int>(m) + 1;
        }
    }
    return 0;
}

bool isDayWord(const std::string& word) {
    for (std::string_view day : kDayNames) {
        if (equalsNoCase(word, day) || (word.size() == 3 && equalsNoCase(word, day.substr(0, 3)))) {
            return true;
        }
    }
    return false;
}

int fullYear(const Token& token) {
    int year = number(token);
    // The count of digits decides, not the value: "29" gives 2029, "30" gives 1930, and "002"
    // stays year 2, which isValidYmd refuses.
    if (token.text.size() <= 2) {
        return year < 30 ? 2000 + year : 1900 + year;
    }
    return year;
}

// Reads "h:mm[:ss] [AM|PM|A|P]" from tokens[from..]; the whole rest must fit.
std::optional<TimeOfDay> parseTime(const std::vector<Token>& tokens, size_t from) {
    std::vector<int> parts;
    size_t i = from;
    while (i < tokens.size() && tokens[i].kind == Token::Kind::Number) {
        parts.push_back(number(tokens[i++]));
        if (i < tokens.size() && tokens[i].text == ":" && i + 1 < tokens.size() &&
            tokens[i + 1].kind == Token::Kind::Number) {
            // A colon is passed over only when a number follows. In "1:05:" the last colon stays
            // unread, and the test for leftover tokens refuses the text.
            ++i;
        } else {
            break;
        }
    }
    if (parts.size() < 2 || parts.size() > 3) {
        return std::nullopt;
    }
    int hour = parts[0], minute = parts[1], second = parts.size() == 3 ? parts[2] : 0;
    if (i < tokens.size() && tokens[i].kind == Token::Kind::Word) {
        const std::string& marker = tokens[i++].text;
        bool am = equalsNoCase(marker, "am") || equalsNoCase(marker, "a");
        bool pm = equalsNoCase(marker, "pm") || equalsNoCase(marker, "p");
        // With a marker the hour must be 1 to 12, so "13:05 PM" is refused.
        if ((!am && !pm) || hour < 1 || hour > 12) {
            return std::nullopt;
        }
        // 12 AM gives 0, 12 PM gives 12 and 5 PM gives 17.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    // Leftover tokens make the text invalid, so a date cannot follow the time. The ranges are
    // tested here because fromHms would throw.
    if (i != tokens.size() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    return TimeOfDay::fromHms(hour, minute, second);
}

std::optional<Date> parseDatePart(const std::vector<Token>& tokens) {
    std::vector<Token> numbers;
    int month = 0;
    for (const Token& token : tokens) {
        switch (token.kind) {
            case Token::Kind::Number:
                numbers.push_back(token);
                break;
            case Token::Kind::Word:
                // Only the first month name is taken; a second one falls to the next test and is
                // refused. A weekday name passes only before any number or month, as in "Tue March
                // 5, 2002", and is not checked against the date.
                if (int m = monthOfWord(token.text); m != 0 && month == 0) {
                    month = m;
                } else if (!isDayWord(token.text) || !numbers.empty() || month != 0) {
                    return std::nullopt;
                }
                break;
            case Token::Kind::Separator:
                // Only the kind of separator matters, not its place, so "3 5 2002" and "3/5/2002"
                // read alike.
                if (token.text != "/" && token.text != "-" && token.text != "." &&
                    token.text != ",") {
                    return std::nullopt;
                }
                break;
        }
    }
    int year = 0, day = 0;
    if (month != 0) {
        // Day and year are both required; "March 5" is refused and no year is assumed.
        if (numbers.size() != 2) {
            return std::nullopt;
        }
        // "March 5, 2002" and "5 March 2002": the day comes first either way.
        day = number(numbers[0]);
        year = fullYear(numbers[1]);
    } else {
        if (numbers.size() != 3) {
            return std::nullopt;
        }
        if (numbers[0].text.size() >= 3) {  // year first: "2002-03-05"
            year = fullYear(numbers[0]);
            month = number(numbers[1]);
            day = number(numbers[2]);
        } else {
            // The month comes first and the order is never swapped: "13/5/2002" fails as month 13.
            // "02-03-05" also comes here, as 3 February 2005.
            month = number(numbers[0]);
            day = number(numbers[1]);
            year = fullYear(numbers[2]);
        }
    }
    if (!Date::isValidYmd(year, month, day)) {
        return std::nullopt;
    }
    return Date::fromYmd(year, month, day);
}

}  // namespace

std::string formatDate(const DateTime& value, std::string_view pattern) {
    // This name stands for no fixed pattern, since generalDate chooses its parts by the value.
    if (equalsNoCase(pattern, "General Date")) {
        return generalDate(value);
    }
    std::vector<Field> fields = parseDatePattern(namedPattern(pattern));
    bool twelveHour = false;
    // The whole pattern is searched before anything is written, because the marker usually stands
    // after the hour it affects: 13:05 in "h:nn AM/PM" gives "1:05 PM".
    for (const Field& field : fields) {
        twelveHour = twelveHour || field.letter == 'a';
    }
    std::string out;
    for (const Field& field : fields) {
        out += renderField(field, value, twelveHour);
    }
    return out;
}

std::string formatDate(Date value, std::string_view pattern) {
    return formatDate(DateTime{value, TimeOfDay{}}, pattern);
}

std::string formatTime(TimeOfDay value, std::string_view pattern) {
    // The date part is day 0, so date letters in the pattern would write 30 December 1899.
    return formatDate(DateTime{Date{}, value}, pattern);
}

std::string shortDate(Date value) {
    return std::to_string(value.month()) + "/" + std::to_string(value.day()) + "/" +
           std::to_string(value.year());
}

std::string longTime(TimeOfDay value) {
    return formatTime(value, "Long Time");
}

std::string generalDate(const DateTime& value) {
    if (value.date == Date{}) {
        return longTime(value.time);  // a bare time of day
    }
    // Midnight is not written, so a date with time 0:00:00 looks the same as a bare date.
    if (value.time.seconds() == 0) {
        return shortDate(value.date);
    }
    return shortDate(value.date) + " " + longTime(value.time);
}

std::optional<DateTime> parseDateText(std::string_view text) {
    std::vector<Token> tokens = tokenize(text);
    // A start equal to the token count means that no time was found.
    size_t timeStart = tokens.size();
    // In "3/5/2002 1:05 PM" the tokens are 3, /, 5, /, 2002, 1, :, 05 and PM, so the time starts
    // at index 5.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Kind::Number && tokens[i + 1].text == ":") {
            timeStart = i;
            break;
        }
    }
    TimeOfDay time;
    if (timeStart < tokens.size()) {
        auto parsed = parseTime(tokens, timeStart);
        if (!parsed) {
            return std::nullopt;
        }
        time = *parsed;
    }
    std::vector<Token> dateTokens(tokens.begin(), tokens.begin() + static_cast<long>(timeStart));
    if (dateTokens.empty()) {
        // Empty or blank text ends here; a time alone goes on and is put on day 0.
        if (timeStart == tokens.size()) {
            return std::nullopt;  // nothing at all
        }
        return DateTime{Date{}, time};
    }
    auto date = parseDatePart(dateTokens);
    if (!date) {
        return std::nullopt;
    }
    return DateTime{*date, time};
}

bool isDate(std::string_view text) {
    // A time without a date counts as well, so "1:05" gives true.
    return parseDateText(text).has_value();
}

}  // namespace tavora::basic

/*
 * Converts calendar dates and times of day to and from plain counts, of days from a fixed day and
 * of seconds after midnight. Year, month and day are worked out from the count on demand. The ISO
 * readers check everything before building a value, so bad text gives nullopt, while bad numbers
 * given to fromYmd or fromHms throw.
 */
#include "platform/basic/date.h"

#include <chrono>
#include <cstdio>

#include "platform/basic/error.h"

namespace tavora::basic {

namespace {

// 1 January 1900 is therefore day 2, and earlier days than this one have negative serials.
constexpr std::chrono::sys_days kEpoch = std::chrono::year{1899} / 12 / 30;

std::chrono::year_month_day civil(int serial) {
    return std::chrono::year_month_day{kEpoch + std::chrono::days{serial}};
}

// Reads exactly `width` digits at `pos`; -1 when they are not all digits.
int digits(std::string_view text, size_t pos, size_t width) {
    // -1 cannot be mistaken for a value, since digits alone never give a negative number; signs
    // and blanks are refused too.
    if (pos + width > text.size()) {
        return -1;
    }
    int value = 0;
    for (size_t i = pos; i < pos + width; ++i) {
        if (text[i] < '0' || text[i] > '9') {
            return -1;
        }
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

bool Date::isValidYmd(int year, int month, int day) {
    // The ranges are tested first because the chrono month and day types hold only small unsigned
    // values and would not keep a number such as 300. ok() below then settles the month lengths
    // and leap years: 29 February 2001 fails.
    if (month < 1 || month > 12 || day < 1 || day > 31 || year < 100 || year > 9999) {
        return false;
    }
    return std::chrono::year_month_day{std::chrono::year{year},
                                       std::chrono::month{static_cast<unsigned>(month)},
                                       std::chrono::day{static_cast<unsigned>(day)}}
        .ok();
}

Date Date::fromYmd(int year, int month, int day) {
    if (!isValidYmd(year, month, day)) {
        throw Error(err::TypeMismatch);
    }
    std::chrono::sys_days days = std::chrono::year_month_day{
        std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
        std::chrono::day{static_cast<unsigned>(day)}};
    return Date(static_cast<int>((days - kEpoch).count()));
}

std::optional<Date> Date::parseIso(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    int y = digits(text, 0, 4), m = digits(text, 5, 2), d = digits(text, 8, 2);
    // isValidYmd runs before fromYmd, so a day such as 2026-02-30 gives nullopt and not an
    // exception.
    if (y < 0 || m < 0 || d < 0 || !isValidYmd(y, m, d)) {
        return std::nullopt;
    }
    return fromYmd(y, m, d);
}

int Date::year() const {
    return static_cast<int>(civil(serial_).year());
}
int Date::month() const {
    return static_cast<int>(static_cast<unsigned>(civil(serial_).month()));
}
int Date::day() const {
    return static_cast<int>(static_cast<unsigned>(civil(serial_).day()));
}

int Date::weekday() const {
    std::chrono::weekday wd{kEpoch + std::chrono::days{serial_}};
    // c_encoding counts from Sunday = 0. Day 0 was a Saturday, so it gives 6 + 1 = 7.
    return static_cast<int>(wd.c_encoding()) + 1;
}

std::string Date::iso() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", year(), month(), day());
    return buffer;
}

Date Date::addMonths(int months) const {
    // Months are counted with January as 0, so the carry into the year is a plain division. 31
    // January 2024 plus 1 gives 24289, which is year 2024, remainder 1, so February; the day then
    // drops from 31 to 29.
    int total = year() * 12 + (month() - 1) + months;
    int y = total / 12, m = total % 12 + 1;
    int d = day();
    while (!isValidYmd(y, m, d)) {
        --d;
    }
    return fromYmd(y, m, d);
}

TimeOfDay TimeOfDay::fromHms(int hour, int minute, int second) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) {
        throw Error(err::TypeMismatch);
    }
    return TimeOfDay(hour * 3600 + minute * 60 + second);
}

std::optional<TimeOfDay> TimeOfDay::parseIso(std::string_view text) {
    // The length test comes first, so text[2] here and text[5] below can be read.
    if ((text.size() != 5 && text.size() != 8) || text[2] != ':') {
        return std::nullopt;
    }
    int h = digits(text, 0, 2), m = digits(text, 3, 2), s = 0;
    if (text.size() == 8) {
        if (text[5] != ':') {
            return std::nullopt;
        }
        s = digits(text, 6, 2);
    }
    // The tests below zero also catch the -1 that digits returns for a part that is not a number.
    if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) {
        return std::nullopt;
    }
    return TimeOfDay(h * 3600 + m * 60 + s);
}

std::string TimeOfDay::iso() const {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", hour(), minute(), second());
    return buffer;
}

std::optional<DateTime> DateTime::parseIso(std::string_view text) {
    // Text shorter than ten characters fails in Date::parseIso, so past the next length test
    // text[10] exists.
    auto date = Date::parseIso(text.substr(0, 10));
    if (!date) {
        return std::nullopt;
    }
    if (text.size() == 10) {
        return DateTime{*date, TimeOfDay{}};
    }
    if (text[10] != ' ' && text[10] != 'T') {
        return std::nullopt;
    }
    // The whole rest must be a time; a fraction of a second or a zone suffix makes the text
    // invalid.
    auto time = TimeOfDay::parseIso(text.substr(11));
    if (!time) {
        return std::nullopt;
    }
    return DateTime{*date, *time};
}

std::string DateTime::iso() const {
    return date.iso() + " " + time.iso();
}

}  // namespace tavora::basic

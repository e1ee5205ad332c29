#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace tavora::basic {

// A calendar day, counted as whole days from 30 December 1899 (day 0), the
// serial numbering stored dates were first kept in; arithmetic is on days.
class Date {
  public:
    constexpr Date() = default;
    static constexpr Date fromSerial(int serial) { return Date(serial); }
    // Throws Error 13 (type mismatch) for a day that does not exist.
    static Date fromYmd(int year, int month, int day);
    static bool isValidYmd(int year, int month, int day);
    // "2026-12-14"; nullopt for anything else.
    static std::optional<Date> parseIso(std::string_view text);

    constexpr int serial() const { return serial_; }
    int year() const;
    int month() const;
    int day() const;
    int weekday() const;  // 1 = Sunday ... 7 = Saturday
    std::string iso() const;

    constexpr Date addDays(int days) const { return Date(serial_ + days); }
    Date addMonths(int months) const;  // day clamped to the end of the month
    constexpr int operator-(Date other) const { return serial_ - other.serial_; }
    constexpr auto operator<=>(const Date&) const = default;

  private:
    constexpr explicit Date(int serial) : serial_(serial) {}
    int serial_ = 0;
};

// A time of day in whole seconds after midnight.
class TimeOfDay {
  public:
    constexpr TimeOfDay() = default;
    // Throws Error 13 for an hour, minute or second out of range.
    static TimeOfDay fromHms(int hour, int minute, int second = 0);
    static constexpr TimeOfDay fromSeconds(int seconds) { return TimeOfDay(seconds); }
    // "13:05:00" or "13:05"; nullopt for anything else.
    static std::optional<TimeOfDay> parseIso(std::string_view text);

    constexpr int seconds() const { return seconds_; }
    constexpr int hour() const { return seconds_ / 3600; }
    constexpr int minute() const { return seconds_ / 60 % 60; }
    constexpr int second() const { return seconds_ % 60; }
    std::string iso() const;
    constexpr auto operator<=>(const TimeOfDay&) const = default;

  private:
    constexpr explicit TimeOfDay(int seconds) : seconds_(seconds) {}
    int seconds_ = 0;
};

struct DateTime {
    Date date;
    TimeOfDay time;

    // "2026-12-14 13:05:00" (a "T" separator is read too); a bare date reads
    // as midnight.  nullopt for anything else.
    static std::optional<DateTime> parseIso(std::string_view text);
    std::string iso() const;
    auto operator<=>(const DateTime&) const = default;
};

}  // namespace tavora::basic

/*
 * Checks calendar days, times of day and the two joined, through their constructors, arithmetic
 * and ISO text. Values come in as parts or as text and are read back as serial numbers, weekdays
 * or text. The two ways in fail differently: parseIso answers an empty optional, while fromYmd and
 * fromHms throw Error.
 */
#include "platform/basic/date.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"

using tavora::basic::Date;
using tavora::basic::DateTime;
using tavora::basic::TimeOfDay;

TEST(Date, SerialCalendarAndWeekday) {
    struct Case {
        int y, m, d, serial, weekday;
    };
    // Weekdays count from Sunday as 1. A serial counts days from 1899-12-30, so 1 March 1900 is 1
    // + 31 + 28 + 1 = 61.
    const Case cases[] = {
        {1899, 12, 30, 0, 7},      // day zero, a Saturday
        {1900, 3, 1, 61, 5},       // no phantom 29 February 1900
        {2000, 2, 29, 36585, 3},   // leap century
        {2026, 12, 14, 46370, 2},  // a Monday
    };
    for (const auto& c : cases) {
        Date date = Date::fromYmd(c.y, c.m, c.d);
        EXPECT_EQ(date.serial(), c.serial) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(date.weekday(), c.weekday) << c.y << "-" << c.m << "-" << c.d;
        EXPECT_EQ(date.year(), c.y);
        EXPECT_EQ(date.month(), c.m);
        EXPECT_EQ(date.day(), c.d);
    }
}

TEST(Date, ArithmeticAcrossMonthsAndYears) {
    Date d = Date::fromYmd(2026, 12, 31);
    EXPECT_EQ(d.addDays(1).iso(), "2027-01-01");
    EXPECT_EQ(d.addDays(-365).iso(), "2025-12-31");
    EXPECT_EQ(Date::fromYmd(2027, 3, 1) - Date::fromYmd(2027, 2, 1), 28);
    // A day the target month lacks becomes that month's last day; it does not run on into the next
    // month.
    EXPECT_EQ(Date::fromYmd(2026, 1, 31).addMonths(1).iso(), "2026-02-28");
    EXPECT_EQ(Date::fromYmd(2024, 3, 31).addMonths(-1).iso(), "2024-02-29");
}

TEST(Date, IsoTextRoundTripAndRejects) {
    EXPECT_EQ(Date::parseIso("2026-12-14")->iso(), "2026-12-14");
    // Each text breaks one rule: two-digit month and day, hyphens as separators, digits only, a
    // day that exists.
    for (const char* bad :
         {"", "2026-2-14", "2026-02-30", "2026/12/14", "20261214", "2026-12-1x"}) {
        EXPECT_FALSE(Date::parseIso(bad).has_value()) << bad;
    }
    EXPECT_THROW(Date::fromYmd(2026, 2, 29), tavora::basic::Error);
}

TEST(DateTime, IsoTextRoundTrip) {
    EXPECT_EQ(DateTime::parseIso("2026-12-14 13:05:09")->iso(), "2026-12-14 13:05:09");
    EXPECT_EQ(DateTime::parseIso("2026-12-14T07:00")->iso(), "2026-12-14 07:00:00");
    EXPECT_EQ(DateTime::parseIso("2026-12-14")->iso(), "2026-12-14 00:00:00");
    // An hour out of range rejects the whole text; the date part is not kept.
    EXPECT_FALSE(DateTime::parseIso("2026-12-14 25:00:00").has_value());
    EXPECT_EQ(TimeOfDay::fromHms(23, 59, 59).iso(), "23:59:59");
    EXPECT_THROW(TimeOfDay::fromHms(24, 0), tavora::basic::Error);
}

/*
 * Checks how dates and times are written by pattern and read back from typed text. formatDate
 * takes a custom pattern or a named form such as "Long Date"; shortDate, longTime and formatTime
 * cover the narrower cases. parseDateText goes the other way and answers an empty optional for
 * text it cannot read, and isDate must agree with it. The last test joins both directions, so a
 * change to a written form has to keep that form readable.
 */
#include "platform/basic/date_text.h"

#include <gtest/gtest.h>

namespace basic = tavora::basic;
using basic::Date;
using basic::DateTime;
using basic::TimeOfDay;

namespace {

// The time defaults to midnight, which "General Date" leaves out when there is a day to show.
DateTime at(int y, int m, int d, int hour = 0, int minute = 0, int second = 0) {
    return DateTime{Date::fromYmd(y, m, d), TimeOfDay::fromHms(hour, minute, second)};
}

}  // namespace

TEST(DatePattern, FieldsNamesAndClock) {
    struct Case {
        DateTime value;
        const char* pattern;
        const char* expected;
    };
    // Pattern letters and form names are read without regard to case. Text in quotes, a character
    // after a backslash and signs such as # are copied as they stand. An AM/PM marker switches the
    // hour to the twelve-hour clock, so 13 becomes 1 and 0 becomes 12, and the marker's own case
    // is kept. "General Date" shows only the parts that say something: no time at midnight, no
    // date for a default Date, and 12:00:00 AM when both are empty.
    const Case cases[] = {
        {at(2002, 3, 5), "m/d/yy", "3/5/02"},
        {at(2000, 7, 3), "m/d/yy", "7/3/00"},
        {at(1999, 12, 20), "m/d/yy", "12/20/99"},
        {at(2002, 3, 5), "m/d/yyyy", "3/5/2002"},
        {at(2002, 3, 5), "mm/dd/yyyy", "03/05/2002"},
        {at(2002, 3, 5), "#m/d/yyyy#", "#3/5/2002#"},
        {at(2002, 3, 5), "mmmm d, yyyy", "March 5, 2002"},
        {at(2002, 3, 5), "mmm d", "Mar 5"},
        {at(2002, 3, 5), "dddd", "Tuesday"},
        {at(2002, 3, 5), "ddd dd", "Tue 05"},
        {at(2002, 3, 5), "MMMM D, YYYY", "March 5, 2002"},
        {at(2002, 3, 5), "Short Date", "3/5/2002"},
        {at(2002, 3, 5), "short date", "3/5/2002"},
        {at(2002, 3, 5), "Long Date", "Tuesday, March 5, 2002"},
        {at(2002, 3, 5), "Medium Date", "05-Mar-02"},
        {at(2002, 3, 5, 13, 5, 9), "hh:nn:ss", "13:05:09"},
        {at(2002, 3, 5, 13, 5, 9), "hh:mm:ss", "13:05:09"},  // mm after an hour: minutes
        {at(2002, 3, 5, 13, 5, 9), "mm:ss", "05:09"},        // mm before a second: minutes
        {at(2002, 3, 5, 13, 5), "hh:mm AM/PM", "01:05 PM"},
        {at(2002, 3, 5, 0, 5), "h:mm am/pm", "12:05 am"},
        {at(2002, 3, 5, 12, 0), "h:nn A/P", "12:00 P"},
        {at(2002, 3, 5, 9, 30), "h:nn a/p", "9:30 a"},
        {at(2002, 3, 5, 13, 5, 9), "Long Time", "1:05:09 PM"},
        {at(2002, 3, 5, 13, 5, 9), "Short Time", "13:05"},
        {at(2002, 3, 5, 13, 5, 9), "Medium Time", "01:05 PM"},
        {at(2002, 3, 5, 13, 5, 9), "General Date", "3/5/2002 1:05:09 PM"},
        {at(2002, 3, 5), "General Date", "3/5/2002"},
        {DateTime{Date{}, TimeOfDay::fromHms(6, 30, 0)}, "General Date", "6:30:00 AM"},
        {DateTime{Date{}, TimeOfDay{}}, "General Date", "12:00:00 AM"},
        {at(2002, 3, 5), "\"Day\" d\\m", "Day 5m"},
        {at(2002, 3, 5), "ddddd", "3/5/2002"},
    };
    for (const Case& c : cases) {
        // The pattern takes a date and a time together, so one table covers both kinds of field.
        EXPECT_EQ(basic::formatDate(c.value, c.pattern), c.expected)
            << c.value.iso() << " in \"" << c.pattern << '"';
    }
}

TEST(DatePattern, SystemForms) {
    EXPECT_EQ(basic::shortDate(Date::fromYmd(2026, 12, 14)), "12/14/2026");
    // Midnight is hour 12 of the morning, not hour 0.
    EXPECT_EQ(basic::longTime(TimeOfDay::fromHms(0, 0, 0)), "12:00:00 AM");
    EXPECT_EQ(basic::longTime(TimeOfDay::fromHms(23, 59, 59)), "11:59:59 PM");
    // A Date alone is accepted as well as a DateTime.
    EXPECT_EQ(basic::formatDate(Date::fromYmd(2026, 1, 2), "mmmm d, yyyy"), "January 2, 2026");
    EXPECT_EQ(basic::formatTime(TimeOfDay::fromHms(7, 8, 9), "hh:nn:ss"), "07:08:09");
}

TEST(DateText, ReadsTheFormsItIsWrittenIn) {
    struct Case {
        const char* text;
        // Empty when the text must be refused.
        std::optional<DateTime> expected;
    };
    // Two-digit years up to 29 belong to the 2000s and those from 30 to the 1900s. The month comes
    // first unless the year leads or the month is named; 13/5/2002 is refused, not read as 13 May.
    // A time alone goes with a default Date, but a date without a year is no date. Anything left
    // unread, such as the trailing x, spoils the whole text, and so does hour 13 with PM. The
    // eleven-digit month is more than a 32-bit int holds and must still be refused quietly.
    const Case cases[] = {
        {"3/5/2002", at(2002, 3, 5)},
        {"3/5/02", at(2002, 3, 5)},
        {"12/20/99", at(1999, 12, 20)},
        {"7/3/00", at(2000, 7, 3)},
        {"1/1/29", at(2029, 1, 1)},
        {"1/1/30", at(1930, 1, 1)},
        {"03/05/2002", at(2002, 3, 5)},
        {"3-5-2002", at(2002, 3, 5)},
        {" 3/5/2002 ", at(2002, 3, 5)},
        {"2002-03-05", at(2002, 3, 5)},
        {"2002/3/5", at(2002, 3, 5)},
        {"March 5, 2002", at(2002, 3, 5)},
        {"mar 5 2002", at(2002, 3, 5)},
        {"5 March 2002", at(2002, 3, 5)},
        {"05-Mar-02", at(2002, 3, 5)},
        {"Tuesday, March 5, 2002", at(2002, 3, 5)},
        {"3/5/2002 1:05:09 PM", at(2002, 3, 5, 13, 5, 9)},
        {"3/5/2002 12:05 am", at(2002, 3, 5, 0, 5)},
        {"2002-03-05 13:05:00", at(2002, 3, 5, 13, 5)},
        {"13:05", DateTime{Date{}, TimeOfDay::fromHms(13, 5)}},
        {"2/29/2004", at(2004, 2, 29)},
        {"2/29/2003", std::nullopt},
        {"13/5/2002", std::nullopt},
        {"3/32/2002", std::nullopt},
        {"3/5", std::nullopt},
        {"", std::nullopt},
        {"abc", std::nullopt},
        {"3/5/2002 25:00", std::nullopt},
        {"3/5/2002 13:05 PM", std::nullopt},
        {"3/5/2002 x", std::nullopt},
        {"Smarch 5, 2002", std::nullopt},
        {"12345678901/1/2002", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(basic::parseDateText(c.text), c.expected) << '"' << c.text << '"';
        // isDate has to accept exactly the texts that parseDateText reads.
        EXPECT_EQ(basic::isDate(c.text), c.expected.has_value()) << '"' << c.text << '"';
    }
}

TEST(DateText, ShortFormsReadBackToTheSameDay) {
    for (Date d :
         {Date::fromYmd(1999, 12, 31), Date::fromYmd(2000, 1, 1), Date::fromYmd(2026, 2, 28)}) {
        EXPECT_EQ(basic::parseDateText(basic::shortDate(d))->date, d);
        // The two-digit year survives only because these years lie between 1930 and 2029: 1999 is
        // written 99 and read as 1999, while 1929 would come back as 2029.
        EXPECT_EQ(basic::parseDateText(basic::formatDate(d, "m/d/yy"))->date, d);
        EXPECT_EQ(basic::parseDateText(basic::formatDate(d, "Long Date"))->date, d);
    }
}

/*
 * Runs one table of values through f_SqlDate and f_ShortDate, then checks the numbers that
 * subInitgUSRDI writes into gUSRDI. In the date table both texts are filled for a date and both
 * are empty for anything else. gUSRDI is shared state, so its test zeroes the array before filling
 * it.
 */
#include <gtest/gtest.h>

#include "shell/module1_dates.h"
#include "shell/module1_usrdi.h"

namespace tavora::shell::Module1 {
namespace {

using basic::Date;
using basic::DateTime;
using basic::TimeOfDay;
using basic::Variant;

struct DateCase {
    Variant value;
    std::string sqlDate;
    std::string shortDate;
};

TEST(Module1Dates, LiteralAndShortTextOfDatesAndNonDates) {
    // A DateTime loses its time in both texts, and date text may have blanks around it or put the
    // year first. A day that does not exist, a date without a year and the plain number 37000 give
    // empty strings, not an error.
    const DateCase cases[] = {
        {Variant(Date::fromYmd(2002, 3, 5)), "#3/5/2002#", "3/5/02"},
        {Variant(DateTime{Date::fromYmd(2003, 1, 1), TimeOfDay::fromHms(14, 30)}), "#1/1/2003#",
         "1/1/03"},
        {Variant("12/31/2001"), "#12/31/2001#", "12/31/01"},
        {Variant(Date::fromYmd(1999, 12, 20)), "#12/20/1999#", "12/20/99"},
        {Variant(Date::fromYmd(2000, 7, 3)), "#7/3/2000#", "7/3/00"},
        {Variant("7/3/00"), "#7/3/2000#", "7/3/00"},
        {Variant("2026-12-14"), "#12/14/2026#", "12/14/26"},
        {Variant(" 2/29/2004 "), "#2/29/2004#", "2/29/04"},
        {Variant("2/30/2004"), "", ""},
        {Variant("13/1/2004"), "", ""},
        {Variant("no date"), "", ""},
        {Variant(""), "", ""},
        {Variant("1/2"), "", ""},
        {Variant(), "", ""},
        {Variant(37000), "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(f_SqlDate(c.value), c.sqlDate) << c.value.toTextOrEmpty();
        EXPECT_EQ(f_ShortDate(c.value), c.shortDate) << c.value.toTextOrEmpty();
    }
}

TEST(Module1Usrdi, FillsNineteenEntriesAndLeavesTheRestZero) {
    gUSRDI.fill(0.0f);
    subInitgUSRDI();
    const float expected[] = {30,    240, 350,  1.15f, 500,  6,   100, 1.8f, 3,   0.15f,
                              0.17f, 2,   0.2f, 0.04f, 0.6f, 100, 40,  1.5f, 0.2f};
    // The entries count from 1: expected[0], 30, belongs in gUSRDI[1], and the last value, 0.2, in
    // gUSRDI[19].
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(gUSRDI[i + 1], expected[i]) << "entry " << i + 1;
    }
    for (std::size_t i = 20; i <= 25; ++i) {
        EXPECT_EQ(gUSRDI[i], 0.0f) << "entry " << i;
    }
}

}  // namespace
}  // namespace tavora::shell::Module1

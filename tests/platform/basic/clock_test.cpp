/*
 * Checks that an override replaces the time the clock functions report, that overrides nest and
 * give way in turn, and that without one the local date is read.
 */
#include "platform/basic/clock.h"

#include <gtest/gtest.h>

#include <ctime>

namespace basic = tavora::basic;
using basic::Date;
using basic::DateTime;
using basic::TimeOfDay;

TEST(Clock, OverridesFixNowAndNestAndRestore) {
    const DateTime outer{Date::fromYmd(2002, 3, 5), TimeOfDay::fromHms(13, 5)};
    const DateTime inner{Date::fromYmd(1999, 12, 31), TimeOfDay::fromHms(23, 59, 59)};
    {
        basic::ClockOverride fixed(outer);
        EXPECT_EQ(basic::now(), outer);
        EXPECT_EQ(basic::today(), outer.date);
        EXPECT_EQ(basic::timeOfDay(), outer.time);
        {
            int calls = 0;
            // The function runs again for each reading, so the two calls to today() below see 1
            // and then 2 January 2000.
            basic::ClockOverride ticking([&] {
                ++calls;
                return DateTime{inner.date.addDays(calls), inner.time};
            });
            EXPECT_EQ(basic::today(), inner.date.addDays(1));
            EXPECT_EQ(basic::today(), inner.date.addDays(2));
        }
        // The inner override ended with its block, so the outer time is back.
        EXPECT_EQ(basic::now(), outer);
    }
    EXPECT_NE(basic::today(), outer.date);
}

TEST(Clock, DefaultReadsTheLocalTime) {
    std::time_t seconds = std::time(nullptr);
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
    Date expected = Date::fromYmd(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
    Date seen = basic::today();
    // The day may turn between the two readings.
    EXPECT_TRUE(seen == expected || seen == expected.addDays(1)) << seen.iso();
}

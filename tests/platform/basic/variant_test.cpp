/*
 * Checks how a Variant turns what it holds into an integer, a double, text or a date. The
 * conversions follow the rules of the plain functions for rounding and whole-text numbers. Those
 * that cannot succeed raise Error with a number that tells the causes apart: 94 for null, 13 for
 * text that does not fit and 6 for a number out of range.
 */
#include "platform/basic/variant.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"

using tavora::basic::Date;
using tavora::basic::Error;
using tavora::basic::Variant;

namespace {
// Answers 0 when the action raises no Error.
int errorNumberOf(const auto& action) {
    try {
        action();
    } catch (const Error& e) {
        return e.number();
    }
    return 0;
}
}  // namespace

TEST(Variant, NullRaisesInvalidUseOfNullExceptAsEmptyText) {
    // A Variant made without a value is null.
    Variant null;
    EXPECT_TRUE(null.isNull());
    EXPECT_EQ(errorNumberOf([&] { (void)null.toInteger(); }), 94);
    EXPECT_EQ(errorNumberOf([&] { (void)null.toDouble(); }), 94);
    EXPECT_EQ(errorNumberOf([&] { (void)null.toText(); }), 94);
    EXPECT_EQ(errorNumberOf([&] { (void)null.toDate(); }), 94);
    // This is the one text conversion that accepts null; toText raises an error instead.
    EXPECT_EQ(null.toTextOrEmpty(), "");
}

TEST(Variant, Conversions) {
    EXPECT_EQ(Variant(2.5).toInteger(), 2);  // half to even
    EXPECT_EQ(Variant(3.5).toInteger(), 4);
    EXPECT_EQ(Variant(" 42 ").toInteger(), 42);
    EXPECT_DOUBLE_EQ(Variant("0.25").toDouble(), 0.25);
    EXPECT_EQ(Variant(7).toText(), "7");
    EXPECT_EQ(Variant(0.5).toText(), "0.5");
    EXPECT_EQ(Variant("2026-12-14").toDate(), Date::fromYmd(2026, 12, 14));
    // A date turns into ISO text, the same form toDate reads in the line before.
    EXPECT_EQ(Variant(Date::fromYmd(2026, 12, 14)).toText(), "2026-12-14");
    EXPECT_EQ(errorNumberOf([] { (void)Variant("abc").toDouble(); }), 13);
    // Digits at the start are not enough, because the whole text must be a number.
    EXPECT_EQ(errorNumberOf([] { (void)Variant("12abc").toInteger(); }), 13);
    EXPECT_EQ(errorNumberOf([] { (void)Variant(1e300).toInteger(); }), 6);
    EXPECT_EQ(errorNumberOf([] { (void)Variant("tomorrow").toDate(); }), 13);
}

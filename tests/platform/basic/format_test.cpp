/*
 * Checks how numbers become text, first in the general form and then by pattern. cStr, str and
 * printed share the same digits and differ only in the blanks and the zero around them; cStrSingle
 * does the same work with fewer digits. format lays a number out by a pattern, and given a Variant
 * it first chooses by content: null, number, numeric text, other text or date.
 */
#include "platform/basic/format.h"

#include <gtest/gtest.h>

#include "platform/basic/variant.h"

namespace basic = tavora::basic;

TEST(GeneralForm, NumbersAsTextAndAsPrinted) {
    struct Case {
        double value;
        const char* general;   // cStr
        const char* withSign;  // str
        const char* printed;
    };
    // str keeps a place for the sign, a blank unless negative, and drops the zero before the
    // point: 0.5 gives " .5". printed keeps that zero and adds a blank at the end. Fifteen
    // significant digits are shown, which hides the binary remainder of 0.1 + 0.2. The exponent
    // form starts at 1E+15 and is used for 0.000015 but not for 0.0001. Negative zero shows no
    // sign.
    const Case cases[] = {
        {0, "0", " 0", " 0 "},
        {12, "12", " 12", " 12 "},
        {-3.5, "-3.5", "-3.5", "-3.5 "},
        {0.5, "0.5", " .5", " 0.5 "},
        {-0.25, "-0.25", "-.25", "-0.25 "},
        {2520, "2520", " 2520", " 2520 "},
        {2346.5, "2346.5", " 2346.5", " 2346.5 "},
        {1.0 / 3, "0.333333333333333", " .333333333333333", " 0.333333333333333 "},
        {0.1 + 0.2, "0.3", " .3", " 0.3 "},
        {123456789012345, "123456789012345", " 123456789012345", " 123456789012345 "},
        {1e15, "1E+15", " 1E+15", " 1E+15 "},
        {-1.5e20, "-1.5E+20", "-1.5E+20", "-1.5E+20 "},
        {0.0001, "0.0001", " .0001", " 0.0001 "},
        {0.000015, "1.5E-05", " 1.5E-05", " 1.5E-05 "},
        {-0.0, "0", " 0", " 0 "},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(basic::cStr(c.value), c.general) << c.value;
        EXPECT_EQ(basic::str(c.value), c.withSign) << c.value;
        EXPECT_EQ(basic::printed(c.value), c.printed) << c.value;
    }
}

TEST(GeneralForm, SinglePrecisionShowsSevenDigits) {
    EXPECT_EQ(basic::cStrSingle(0.1f), "0.1");
    EXPECT_EQ(basic::cStrSingle(1.0f / 3), "0.3333333");
    EXPECT_EQ(basic::cStrSingle(1234567.0f), "1234567");
    // Eight digits do not fit in seven, so the value is rounded and goes to the exponent form:
    // 1.2345678 becomes 1.234568.
    EXPECT_EQ(basic::cStrSingle(12345678.0f), "1.234568E+07");
}

TEST(NumberPattern, PatternsOfTheScreensAndReports) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    // A 0 forces a digit and a # shows one only where the value has it, but the point stays: 25 in
    // "##0.##" is "25.". Whole digits beyond the pattern are never cut. A bare % multiplies by
    // 100, so 0.5 gives 50%, while an escaped one is only text, so 45 stays 45%. A value that
    // rounds to zero loses its minus sign, as -0.001 does in "##0.00".
    const Case cases[] = {
        // whole numbers without leading zeros; nothing for 0
        {"###", 0, ""},
        {"###", 0.4, ""},
        {"###", 0.5, "1"},
        {"###", 12.4, "12"},
        {"###", 2.5, "3"},  // display rounding sends halves away from zero
        {"###", 12345, "12345"},
        {"####", 1234.5, "1235"},
        {"###0", 0, "0"},
        {"###0", 19.5, "20"},
        {"#####0", 6, "6"},
        {"##0", 0.2, "0"},
        // decimals
        {"###.00", 0.5, ".50"},
        {"###.00", 0, ".00"},
        {"###.00", 12.345, "12.35"},
        {"##0.00", 0.5, "0.50"},
        {"##0.00", 22.857, "22.86"},
        {"###.0", 0.5, ".5"},
        {"###.0", 2, "2.0"},
        {"####.0", 0.5, ".5"},
        {"####.0", 2, "2.0"},
        {"#####.#", 0, "."},
        {"#####.#", 12, "12."},
        {"#####.#", 12.34, "12.3"},
        {"#####.#", 0.05, ".1"},
        {"####.#", 0, "."},
        {"#0.0", 0, "0.0"},
        {"#0.0", 33.333, "33.3"},
        {"##0.0", 2.25, "2.3"},
        {"###0.0", 0.04, "0.0"},
        {"0.0", 7.96, "8.0"},
        {"##0.##", 25.5, "25.5"},
        {"##0.##", 25, "25."},
        {"##0.##", 24.996, "25."},
        {"##0.##", 0.125, "0.13"},
        {"###.##", 0.5, ".5"},
        // thousands separators
        {"###,##0", 0, "0"},
        {"###,##0", 1234.5, "1,235"},
        {"###,##0", 999.5, "1,000"},
        {"###,##0", 1234567, "1,234,567"},
        {"###,##0", 12, "12"},
        // percent and literals
        {"###\\%", 45, "45%"},
        {"0%", 0.5, "50%"},
        {"##0.0%", 0.1234, "12.3%"},
        {"###.#\\\"", 12.34, "12.3\""},  // ###.#\" : an escaped inch mark
        {"$#0.00", 3.5, "$3.50"},
        {"\"x\"#", 4, "x4"},
        // decimals as they read, not as they are stored in binary
        {"#.00", 2.675, "2.68"},
        {"#.00", 1.005, "1.01"},
        {"0.0", 0.05, "0.1"},
        // rounding that carries into a new digit
        {"#0.0", 9.96, "10.0"},
        {"###", 999.5, "1000"},
        // negative values
        {"###", -12.5, "-13"},
        {"##0.00", -0.5, "-0.50"},
        {"##0.00", -0.001, "0.00"},
        {"###,##0", -1234, "-1,234"},
        // digits without whole places stand before the point
        {".00", 5.5, "5.50"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(basic::format(c.value, c.pattern), c.expected)
            << c.value << " in \"" << c.pattern << '"';
    }
}

TEST(NumberPattern, ValuesOfFields) {
    using basic::Variant;
    // Null gives empty text and raises no error, so an empty field can be shown directly.
    EXPECT_EQ(basic::format(Variant::null(), "###"), "");
    EXPECT_EQ(basic::format(Variant(250), "###,##0"), "250");
    EXPECT_EQ(basic::format(Variant(0.5), "###.00"), ".50");
    // Text that reads as a number is formatted as one; the next line shows that other text comes
    // through unchanged, whatever the pattern.
    EXPECT_EQ(basic::format(Variant("113.4"), "###"), "113");
    EXPECT_EQ(basic::format(Variant("1 cup"), "###"), "1 cup");
    // A date in the Variant makes the pattern a date pattern, where m and d are fields.
    EXPECT_EQ(basic::format(Variant(basic::Date::fromYmd(2002, 3, 5)), "m/d/yy"), "3/5/02");
    // Yes/no fields, kept as 0 and 1.
    EXPECT_EQ(basic::format(Variant(1), "Yes/No"), "Yes");
    EXPECT_EQ(basic::format(Variant(0), "Yes/No"), "No");
    // Yes is not tied to the value 1: -1 reads as Yes too.
    EXPECT_EQ(basic::format(Variant(-1), "Yes/No"), "Yes");
    EXPECT_EQ(basic::format(Variant::null(), "Yes/No"), "");
}

/*
 * Checks the conversions between text and numbers and the rounding to whole numbers. val reads as
 * much of a text as makes a number and ignores the rest, while toNumber, isNumeric and the
 * c-conversions want the whole text to be one. A failed conversion raises Error with TypeMismatch
 * for text that is no number and Overflow for a value too large. The rounding tests share one
 * rule, halves to the even neighbour, and check the range only after it.
 */
#include "platform/basic/numeric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/basic/error.h"

namespace basic = tavora::basic;
namespace err = tavora::basic::err;

namespace {

// Gives the number of the Error that the action raises, or 0 when it raises none. Exceptions of
// other types pass through and fail the test.
int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const basic::Error& e) {
        return e.number();
    }
    return 0;
}

}  // namespace

TEST(Val, ReadsTheNumberATextBeginsWith) {
    struct Case {
        const char* text;
        double expected;
    };
    // Blanks are skipped even between digits, so "120 1/2" reads as 1201 and stops at the slash. A
    // comma ends the number. D marks an exponent as E does, and an exponent without digits is
    // dropped: "1e+" is 1. Text with no number at its start gives 0, not an error.
    const Case cases[] = {
        {"1,5", 1},       {"1/2", 1},     {" 2", 2},       {"abc", 0},        {"", 0},
        {".", 0},         {"-", 0},       {".5", 0.5},     {"-.5", -0.5},     {"+7", 7},
        {"12.5g.", 12.5}, {"1.2.3", 1.2}, {"1E3", 1000},   {"1e-2", 0.01},    {"2D2", 200},
        {"1e", 1},        {"1e+", 1},     {"3x4", 3},      {"\t\n 42", 42},   {"1 2 3", 123},
        {"- 5", -5},      {"--5", 0},     {"0.50g.", 0.5}, {"120 1/2", 1201}, {"007", 7},
        {"1e-400", 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(basic::val(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(Val, TooLargeANumberOverflowsAndTooSmallReadsAsZero) {
    // The value is 1e400, beyond what a double holds, without any exponent in the text.
    const std::string longWhole = "1" + std::string(400, '0');
    // The value is 1e-401, too small for a double.
    const std::string longFraction = "0." + std::string(400, '0') + "1";
    struct Case {
        std::string text;
        bool overflows;  // otherwise it reads as 0
    };
    // The size is judged from digits and exponent together: 1e-401 with e800 is 1e399 and
    // overflows, while 1e400 with e-800 is 1e-400 and reads as 0. Adding the shift of the decimal
    // point to an exponent at the edge of 64 bits would leave that range, and the result must
    // still fall on the right side.
    const Case cases[] = {
        {"1e400", true},
        {"-1e400", true},
        {longWhole, true},
        {longFraction + "e800", true},
        {"1e99999999999999999999", true},
        // exponents at and beyond the range of a 64-bit whole number
        {"1e9223372036854775807", true},
        {"-1e9223372036854775807", true},
        {"1e+9223372036854775807", true},
        {"0.001e9223372036854775807", true},
        {"1e18446744073709551616", true},
        {"1e-400", false},
        {longFraction, false},
        {longWhole + "e-800", false},
        {"1e-99999999999999999999", false},
        {"1e-9223372036854775808", false},
        {"-1e-9223372036854775808", false},
        {"0.001e-9223372036854775808", false},
        {longWhole + "e-9223372036854775808", false},
        {longFraction + "e+5", false},
        {longFraction + "e+9223372036854775807", true},
    };
    for (const Case& c : cases) {
        // Long texts are cut so that a failure message stays readable.
        const std::string shown = c.text.substr(0, 24);
        if (c.overflows) {
            EXPECT_EQ(errorNumberOf([&] { basic::val(c.text); }), err::Overflow) << shown;
            EXPECT_EQ(errorNumberOf([&] { basic::cDbl(c.text); }), err::Overflow) << shown;
        } else {
            EXPECT_EQ(basic::val(c.text), 0) << shown;
            EXPECT_EQ(basic::cDbl(c.text), 0) << shown;
        }
    }
}

TEST(ToNumber, AcceptsOnlyTextThatIsWhollyANumber) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // Commas between digits are dropped without checking groups of three, so "1,5" is 15 here
    // although val reads 1. A comma at either end is refused. Blanks and tabs may surround the
    // number but not split it.
    const Case cases[] = {
        {"12", 12},
        {" 12 ", 12},
        {"-3.5", -3.5},
        {"+4", 4},
        {"0.", 0},
        {".5", 0.5},
        {"1,000", 1000},
        {"1,234.5", 1234.5},
        {"1e3", 1000},
        {"2.5E-1", 0.25},
        {"", std::nullopt},
        {".", std::nullopt},
        {"-", std::nullopt},
        {"2x", std::nullopt},
        {"1,5", 15},
        {",5", std::nullopt},
        {"5,", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1e", std::nullopt},
        {"1 2", std::nullopt},
        {"abc", std::nullopt},
        {"-.", std::nullopt},
        {"--1", std::nullopt},
        {"\t7\t", 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(basic::toNumber(c.text), c.expected) << '"' << c.text << '"';
        EXPECT_EQ(basic::isNumeric(c.text), c.expected.has_value()) << '"' << c.text << '"';
    }
}

TEST(ToNumber, ConversionOfNonNumbersIsATypeMismatch) {
    EXPECT_DOUBLE_EQ(basic::cDbl(" 2.5 "), 2.5);
    EXPECT_EQ(errorNumberOf([] { basic::cDbl("2x"); }), err::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { basic::cDbl(""); }), err::TypeMismatch);
    // The text is well formed but too large. isNumeric says no, while cDbl raises Overflow for the
    // same text, not TypeMismatch.
    EXPECT_FALSE(basic::isNumeric("1e400"));
}

TEST(WholeNumbers, RoundHalvesToEven) {
    struct Case {
        double value;
        int expected;
    };
    // Only exact halves go to the even neighbour: 2.5 gives 2, but 2.5001 gives 3. The last two
    // values fit cInt only once rounded.
    const Case cases[] = {
        {2.5, 2},    {3.5, 4},    {-2.5, -2}, {-3.5, -4},       {0.5, 0},           {1.5, 2},
        {2.4999, 2}, {2.5001, 3}, {-0.4, 0},  {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(basic::cInt(c.value), c.expected) << c.value;
        EXPECT_EQ(basic::cLng(c.value), c.expected) << c.value;
        EXPECT_DOUBLE_EQ(basic::roundHalfEven(c.value), c.expected) << c.value;
    }
}

TEST(WholeNumbers, OverflowBeyondTheirWidth) {
    struct Case {
        double value;
        bool fitsInt;
        bool fitsLong;
    };
    // The range applies to the rounded value: 2147483647.5 becomes 2147483648 and no longer fits.
    // Infinity and NaN count as overflow too.
    const Case cases[] = {
        {32767, true, true},
        {32767.5, false, true},  // rounds to 32768
        {-32768, true, true},
        {-32768.6, false, true},
        {2147483647, false, true},
        {2147483647.5, false, false},
        {-2147483648.0, false, true},
        {-2147483649.0, false, false},
        {std::numeric_limits<double>::infinity(), false, false},
        {std::nan(""), false, false},
    };
    for (const Case& c : cases) {
        // An expected 0 stands for no error, as errorNumberOf reports it.
        EXPECT_EQ(errorNumberOf([&] { basic::cInt(c.value); }), c.fitsInt ? 0 : err::Overflow)
            << c.value;
        EXPECT_EQ(errorNumberOf([&] { basic::cLng(c.value); }), c.fitsLong ? 0 : err::Overflow)
            << c.value;
    }
}

TEST(WholeNumbers, FromTextConvertTheWholeText) {
    EXPECT_EQ(basic::cInt(" 2.5 "), 2);
    EXPECT_EQ(basic::cLng("1,000"), 1000);
    EXPECT_EQ(errorNumberOf([] { basic::cInt("12a"); }), err::TypeMismatch);
    EXPECT_EQ(errorNumberOf([] { basic::cLng(""); }), err::TypeMismatch);
    // This is a proper number that is too large for cInt, so the error is Overflow, not
    // TypeMismatch.
    EXPECT_EQ(errorNumberOf([] { basic::cInt("40000"); }), err::Overflow);
}

TEST(WholeParts, IntRoundsDownAndFixTowardZero) {
    struct Case {
        double value, intPart, fixPart;
    };
    // The two differ only for negative values with a fraction: -2.7 goes down to -3 but is cut to
    // -2.
    const Case cases[] = {
        {2.7, 2, 2}, {-2.7, -3, -2}, {-2.5, -3, -2}, {3, 3, 3}, {-0.1, -1, 0}, {0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ(basic::intFloor(c.value), c.intPart) << c.value;
        EXPECT_DOUBLE_EQ(basic::fix(c.value), c.fixPart) << c.value;
    }
}

TEST(Single, KeepsSinglePrecisionAndOverflowsBeyondIt) {
    EXPECT_EQ(basic::cSng(0.1), 0.1f);
    // Widening back to double does not restore the digits lost, so the result differs from 0.1.
    EXPECT_NE(static_cast<double>(basic::cSng(0.1)), 0.1);
    EXPECT_EQ(basic::cSng(-2.5), -2.5f);
    // The largest single is about 3.4e38.
    EXPECT_EQ(errorNumberOf([] { basic::cSng(1e39); }), err::Overflow);
}

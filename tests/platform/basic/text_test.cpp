/*
 * Checks the text functions: trimming, case, cutting by position, padding, searching and
 * splitting. Positions count from 1, and inStr answers 0 for not found. A length or position past
 * the end is cut to what is there, whereas a negative length or a position of 0 raises Error.
 */
#include "platform/basic/text.h"

#include <gtest/gtest.h>

#include "platform/basic/error.h"

namespace basic = tavora::basic;

TEST(Text, TrimRemovesBlanksOnly) {
    struct Case {
        const char* text;
        const char* both;
        const char* leading;
        const char* trailing;
    };
    // Only the space character is trimmed; tabs stay, unlike in the number conversions, which skip
    // them.
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"}, {"", "", "", ""},     {"   ", "", "", ""},
        {"\tx\t", "\tx\t", "\tx\t", "\tx\t"}, {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(basic::trim(c.text), c.both) << '"' << c.text << '"';
        EXPECT_EQ(basic::ltrim(c.text), c.leading) << '"' << c.text << '"';
        EXPECT_EQ(basic::rtrim(c.text), c.trailing) << '"' << c.text << '"';
    }
}

TEST(Text, CaseOfAsciiLettersOnly) {
    EXPECT_EQ(basic::ucase("True 4b"), "TRUE 4B");
    EXPECT_EQ(basic::lcase("FALSE"), "false");
    EXPECT_EQ(basic::ucase("caf\xc3\xa9"), "CAF\xc3\xa9");  // bytes beyond ASCII pass unchanged
    struct Case {
        const char* a;
        const char* b;
        int sign;
    };
    // A text that begins another sorts before it. The "[" case fixes the direction of folding: it
    // lies between the upper-case and lower-case letters, so folding to lower case would reverse
    // the result.
    const Case cases[] = {
        {"Bars", "BARS", 0}, {"a", "B", -1},   {"b", "A", 1}, {"ab", "AB c", -1},
        {"", "", 0},         {"abc", "ab", 1}, {"[", "a", 1},  // compared upper-cased: "[" comes
                                                               // after "A"
    };
    for (const Case& c : cases) {
        int result = basic::compareNoCase(c.a, c.b);
        // Only the sign of the result is promised, so it is reduced to -1, 0 or 1 before
        // comparing.
        EXPECT_EQ((result > 0) - (result < 0), c.sign) << c.a << " vs " << c.b;
        EXPECT_EQ(basic::equalsNoCase(c.a, c.b), c.sign == 0) << c.a << " vs " << c.b;
    }
}

TEST(Text, PiecesByOneBasedPosition) {
    EXPECT_EQ(basic::left("Larkwell", 4), "Lark");
    EXPECT_EQ(basic::left("ab", 5), "ab");
    EXPECT_EQ(basic::right("Larkwell", 4), "well");
    EXPECT_EQ(basic::right("ab", 5), "ab");
    EXPECT_EQ(basic::right("ab", 0), "");
    EXPECT_EQ(basic::mid("Larkwell", 5), "well");
    EXPECT_EQ(basic::mid("Larkwell", 2, 3), "ark");
    EXPECT_EQ(basic::mid("Larkwell", 8, 5), "l");
    // A start just past the end gives empty text, not an error.
    EXPECT_EQ(basic::mid("Larkwell", 9), "");
    // The plus sign turns each lambda into a plain function pointer; without it the list would
    // hold four different types and not compile.
    for (auto bad : {+[] { basic::mid("a", 0); }, +[] { basic::left("a", -1); },
                     +[] { basic::right("a", -1); }, +[] { basic::inStr("a", "a", 0); }}) {
        try {
            bad();
            // Reached only when the call raised nothing.
            ADD_FAILURE() << "no error";
        } catch (const basic::Error& e) {
            EXPECT_EQ(e.number(), basic::err::InvalidProcedureCall);
        }
    }
}

TEST(Text, FixedWidthFieldsAreCutOrPadded) {
    EXPECT_EQ(basic::fixedWidth("Protein", 10), "Protein   ");
    EXPECT_EQ(basic::fixedWidth("Carbohydrate", 5), "Carbo");
    EXPECT_EQ(basic::fixedWidth("", 3), "   ");
    EXPECT_EQ(basic::fixedWidth("g", 0), "");
}

TEST(Text, SearchReplaceAndSplit) {
    struct Find {
        const char* text;
        const char* find;
        int start;
        bool ignoreCase;
        int expected;
    };
    // The result counts from the beginning of the text, not from the start position: a search from
    // 3 finds the second quote at 8. Empty search text is found at the start position itself,
    // unless that lies beyond the text, as 5 does in "abc".
    const Find finds[] = {
        {"O'Brien's", "'", 1, false, 2}, {"O'Brien's", "'", 3, false, 8}, {"abc", "d", 1, false, 0},
        {"abc", "", 2, false, 2},        {"abc", "b", 4, false, 0},       {"abc", "", 5, false, 0},
        {"Apple", "PP", 1, true, 2},     {"Apple", "PP", 1, false, 0},
    };
    for (const Find& f : finds) {
        EXPECT_EQ(basic::inStr(f.text, f.find, f.start, f.ignoreCase), f.expected)
            << f.text << " / " << f.find;
    }
    EXPECT_EQ(basic::replace("O'Brien's", "'", "''"), "O''Brien''s");
    // Matches do not overlap and the search goes on behind each one: the first two letters become
    // b and the third stays.
    EXPECT_EQ(basic::replace("aaa", "aa", "b"), "ba");
    // Empty search text changes nothing.
    EXPECT_EQ(basic::replace("abc", "", "x"), "abc");
    EXPECT_EQ(basic::split("a,b,,c", ","), (std::vector<std::string>{"a", "b", "", "c"}));
    // Splitting empty text gives one empty piece, so the result is not an empty list.
    EXPECT_EQ(basic::split("", ","), (std::vector<std::string>{""}));
    // A separator at the end leaves an empty last piece.
    EXPECT_EQ(basic::split("C:\\Larkwell\\", "\\"),
              (std::vector<std::string>{"C:", "Larkwell", ""}));
    EXPECT_EQ(basic::split("a--b", "--"), (std::vector<std::string>{"a", "b"}));
}

/*
 * Feeds short texts to parseCsv and checks the table it returns: header names, rows of optional
 * strings in which an empty field is null, and column lookup by name. Malformed rows must raise
 * basic::Error 3075, and an unknown column name must raise a basic::Error too.
 */
#include <gtest/gtest.h>

#include "platform/basic/error.h"
#include "shell/schema/csv.h"

namespace tavora::schema {
namespace {

using Row = std::vector<std::optional<std::string>>;

TEST(Csv, FieldsAreSplitUnquotedAndEmptyFieldsAreNull) {
    struct Case {
        std::string line;
        Row expected;
    };
    // In the third case a doubled quote stands for one quote, and the trailing comma opens a last,
    // null field, which makes up the three the header asks for.
    const std::vector<Case> cases{
        {"1,Apple,95", {"1", "Apple", "95"}},
        {"2,\"Bicycling, 12-14 mph\",323", {"2", "Bicycling, 12-14 mph", "323"}},
        {"3,\"say \"\"hi\"\"\",", {"3", "say \"hi\"", std::nullopt}},
        {",,", {std::nullopt, std::nullopt, std::nullopt}},
        {"4,\"\",x", {"4", std::nullopt, "x"}},
        {"5,a b ,c\r", {"5", "a b ", "c"}},
    };
    for (const auto& c : cases) {
        const auto table = parseCsv("a,b,c\n" + c.line + "\n");
        ASSERT_EQ(table.rows.size(), 1u) << c.line;
        EXPECT_EQ(table.rows[0], c.expected) << c.line;
    }
}

TEST(Csv, CommentLinesAndBlankLinesAreSkipped) {
    const auto table =
        parseCsv("# where the rows come from\nMealID,MealDesc\r\n\n1,Breakfast\n# note\n2,Lunch");
    EXPECT_EQ(table.header, (std::vector<std::string>{"MealID", "MealDesc"}));
    ASSERT_EQ(table.rows.size(), 2u);
    EXPECT_EQ(table.rows[1][1], "Lunch");
    EXPECT_EQ(table.column("MealDesc"), 1u);
}

TEST(Csv, MalformedDataIsRefused) {
    // One field too many, one too few, and a quote still open at the end.
    for (const auto* text : {"a,b\n1,2,3\n", "a,b\n1\n", "a,b\n1,\"open\n"}) {
        try {
            parseCsv(text);
            ADD_FAILURE() << text;
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), 3075) << text;
        }
    }
    EXPECT_THROW(parseCsv("a,b\n").column("c"), basic::Error);
}

}  // namespace
}  // namespace tavora::schema

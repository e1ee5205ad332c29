#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/db/repair/utf8_statements.h"

// A statement text is UTF-8 when SQLite reads it back byte for byte: any
// byte that starts no sequence, or a sequence cut short, is told.
namespace tavora::db {
namespace {

TEST(Utf8Statements, TellsTextThatIsNotUtf8) {
    struct Case {
        std::string what;
        std::string text;
        bool utf8;
    };
    const std::vector<Case> cases = {
        {"ASCII", "CREATE TABLE P (id, note)", true},
        {"empty", "", true},
        {"two-byte letters", "CREATE TABLE P (caf\xC3\xA9, na\xC3\xAFve)", true},
        {"a three-byte sign", "CREATE VIEW V AS SELECT '\xE2\x82\xAC'", true},
        {"a four-byte sign", "CREATE TABLE P (\"\xF0\x9F\x8D\x8E\")", true},
        {"a lone continuation byte", "CREATE VIRTUAL TABLE R USING rtree(i\xBF, a, b)", false},
        {"a lead byte before ASCII", "CREATE VIRTUAL TABLE R USING rtree(\xD0" "d, a, b)", false},
        {"a lead byte at the end", "CREATE TABLE P (a)\xE2", false},
        {"a three-byte sign cut short", "CREATE TABLE P (\xE2\x82 a)", false},
        {"an overlong slash", "CREATE TABLE P (\xC0\xAF)", false},
        {"a byte no sequence holds", "CREATE TABLE P (a\xFF)", false},
        {"a surrogate", "CREATE TABLE P (\xED\xA0\x80)", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readsAsUtf8(c.text), c.utf8) << c.what;
}

}  // namespace
}  // namespace tavora::db

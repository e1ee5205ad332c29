/*
 * Checks LIKE conditions built from user text and from Jet patterns by the rows they pick, and Jet
 * SQL by its rewritten text and by running it. The fixture fills an in-memory table, and its query
 * helper joins a condition's SQL into a SELECT and binds the condition's parameters, so both
 * halves must agree for a test to pass. The translation tests do without the fixture: one compares
 * strings exactly, the other runs the result on its own database.
 */
#include <gtest/gtest.h>

#include "db_test_support.h"
#include "platform/db/database.h"
#include "platform/db/jet_sql.h"
#include "platform/db/like_builder.h"
#include "platform/db/result_codes.h"

namespace tavora::db {
namespace {

using testing::errorNumberOf;

class LikeTest : public ::testing::Test {
  protected:
    // FoodCode is left out, so SQLite numbers the rows in list order and ORDER BY FoodCode gives
    // that order back. Several names hold a character that is special in LIKE, in Jet patterns or
    // in SQL quoting; adding or changing a name alters the expected lists and the counts of 10.
    void SetUp() override {
        db.execute("CREATE TABLE HopDes (FoodCode INTEGER PRIMARY KEY, FoodName TEXT)");
        for (const char* name :
             {"Apple pie", "Apples, raw", "Joe's pizza", "100% juice", "Low_fat milk", "Star*fruit",
              "[Bracketed] cake", "Pineapple", "Back\\slash bread", "Tea 2 cups"})
            db.execute("INSERT INTO HopDes (FoodName) VALUES (?)", {name});
    }

    std::vector<std::string> namesWhere(const SqlCondition& condition) {
        auto rs = db.openRecordset(
            "SELECT FoodName FROM HopDes WHERE " + condition.sql + " ORDER BY FoodCode",
            RecordsetType::Snapshot, condition.params);
        std::vector<std::string> names;
        for (; !rs.eof(); rs.moveNext())
            names.push_back(rs[0].toText());
        return names;
    }

    // GoogleTest builds a new fixture for each test, so no test sees rows another one changed.
    Database db = Database::openInMemory();
};

TEST_F(LikeTest, UserTextMatchesOnlyItselfWhateverItHolds) {
    using Names = std::vector<std::string>;
    struct Case {
        const char* text;
        LikeMatch match;
        Names expected;
    };
    // `?` and `#` occur in no name, so as plain text they find nothing; read as Jet wildcards, `#`
    // would find "100% juice" and "Tea 2 cups".
    const Case cases[] = {
        {"APPLE", LikeMatch::Contains, {"Apple pie", "Apples, raw", "Pineapple"}},
        {"apple", LikeMatch::BeginsWith, {"Apple pie", "Apples, raw"}},
        {"APPLE", LikeMatch::EndsWith, {"Pineapple"}},
        {"apple pie", LikeMatch::Equals, {"Apple pie"}},
        {"'", LikeMatch::Contains, {"Joe's pizza"}},
        {"%", LikeMatch::Contains, {"100% juice"}},
        {"_", LikeMatch::Contains, {"Low_fat milk"}},
        {"*", LikeMatch::Contains, {"Star*fruit"}},
        {"[", LikeMatch::Contains, {"[Bracketed] cake"}},
        {"\\", LikeMatch::Contains, {"Back\\slash bread"}},
        {"?", LikeMatch::Contains, {}},
        {"#", LikeMatch::Contains, {}},
        {"'; DROP TABLE HopDes; --", LikeMatch::Contains, {}},
        {"' OR '1'='1", LikeMatch::Equals, {}},
    };
    for (const auto& c : cases) {
        const auto condition = likeCondition("FoodName", c.text, c.match);
        // A single character such as `'` or `%` may belong to the condition's own SQL, so only
        // longer texts can prove that the user's text stays out of it.
        if (std::string_view(c.text).size() > 1) {
            EXPECT_EQ(condition.sql.find(c.text), std::string::npos) << "inlined: " << c.text;
        }
        EXPECT_EQ(namesWhere(condition), c.expected) << c.text;
    }
    EXPECT_EQ(db.scalar("SELECT count(*) FROM HopDes").toInteger(), 10);
}

TEST_F(LikeTest, EveryWordMustOccur) {
    // Extra spaces make no empty words, and word order is free: "Apples, raw" and "Pineapple" drop
    // out because neither holds "pie".
    EXPECT_EQ(namesWhere(likeAllWords("FoodName", "  pie  apple ")),
              std::vector<std::string>{"Apple pie"});
    EXPECT_EQ(namesWhere(likeAllWords("HopDes.FoodName", "apple '%")), std::vector<std::string>{});
    // Text without words sets no condition, so all ten rows come back.
    EXPECT_EQ(namesWhere(likeAllWords("FoodName", "   ")).size(), 10u);
}

TEST_F(LikeTest, OldStylePatternsMatchAsTheyUsedTo) {
    struct Case {
        const char* value;
        const char* pattern;
        bool matches;
    };
    // A pattern must cover the whole value, so "a?ple" fails on "Apple pie". A star may take
    // nothing, as in "*a*b*" on "ab"; `?` takes the accented è as one character; an unclosed
    // bracket stands for itself.
    const Case cases[] = {
        {"Apple pie", "apple*", true},
        {"Apple pie", "*PIE", true},
        {"Apple pie", "a?ple pie", true},
        {"Apple pie", "a?ple", false},
        {"Tea 2 cups", "tea # cups", true},
        {"Tea x cups", "tea # cups", false},
        {"Bread", "[a-c]read", true},
        {"Dread", "[a-c]read", false},
        {"Dread", "[!a-c]read", true},
        {"Star*fruit", "star[*]fruit", true},
        {"Starxfruit", "star[*]fruit", false},
        {"100% juice", "100%*", true},
        {"100 juice", "100%*", false},
        {"", "*", true},
        {"ab", "*a*b*", true},
        {"Crème brûlée", "CRèME*", true},
        {"Crème", "Cr?me", true},
        {"[x", "[x", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(jetLikeMatches(c.value, c.pattern), c.matches) << c.value << " ~ " << c.pattern;

    EXPECT_EQ(namesWhere(jetPatternCondition("FoodName", "*[0-9]*")),
              (std::vector<std::string>{"100% juice", "Tea 2 cups"}));
}

TEST(JetSql, RewritesOldHabitsAndLeavesTheRestAlone) {
    struct Case {
        const char* jet;
        const char* sqlite;
    };
    // In '5%_?' the `%` and `_` are literal to Jet and gain a backslash, while `?` becomes `_`.
    // LIKE has no digit wildcard, so a `#` pattern turns into a jet_like call with NOT moved in
    // front. Dates are read month first, and quoted strings stay untouched.
    const Case cases[] = {
        {"DELETE * FROM FairCompare WHERE FoodCode = ?",
         "DELETE FROM FairCompare WHERE FoodCode = ?"},
        {"SELECT [Serving Size] FROM UserRecorder", "SELECT \"Serving Size\" FROM UserRecorder"},
        {"SELECT * FROM HopDes WHERE FoodName LIKE '*pie*'",
         "SELECT * FROM HopDes WHERE FoodName LIKE '%pie%' ESCAPE '\\'"},
        {"SELECT * FROM t WHERE a LIKE '5%_?'",
         "SELECT * FROM t WHERE a LIKE '5\\%\\__' ESCAPE '\\'"},
        {"SELECT * FROM t WHERE t.a NOT LIKE 'x#'",
         "SELECT * FROM t WHERE NOT jet_like(t.a, 'x#')"},
        {"SELECT * FROM t WHERE a = '[DELETE * FROM] it''s *'",
         "SELECT * FROM t WHERE a = '[DELETE * FROM] it''s *'"},
        {"SELECT * FROM t WHERE a LIKE 'plain'", "SELECT * FROM t WHERE a LIKE 'plain'"},
        {"SELECT * FROM t WHERE ConDate BETWEEN #3/5/2002# AND #12/31/2002# ORDER BY 1",
         "SELECT * FROM t WHERE ConDate BETWEEN '2002-03-05' AND '2002-12-31' ORDER BY 1"},
        {"SELECT * FROM t WHERE a = '#3/5/2002#'", "SELECT * FROM t WHERE a = '#3/5/2002#'"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(translateJetSql(c.jet), c.sqlite) << c.jet;
    // A parenthesised operand before a `#` pattern is refused with an error, unlike the plain
    // `t.a` above.
    EXPECT_EQ(errorNumberOf([] { translateJetSql("SELECT * FROM t WHERE (a) LIKE '#'"); }),
              err::SyntaxError);
    // 30 February is no date, so translation fails instead of yielding a string that would compare
    // wrongly.
    EXPECT_EQ(errorNumberOf([] { translateJetSql("SELECT * FROM t WHERE d = #2/30/2002#"); }),
              err::SyntaxError);
}

TEST(JetSql, TranslatedStatementsRun) {
    auto db = Database::openInMemory();
    db.execute("CREATE TABLE UserRecorder (\"Serving Size\" TEXT, Notes TEXT)");
    db.execute("INSERT INTO UserRecorder VALUES ('1 cup', 'Tea 2'), ('2 cups', 'Tea x')");
    // The `#` makes this run through jet_like, so the opened connection must know that function;
    // "Tea 2" matches and "Tea x" does not.
    EXPECT_EQ(db.scalar(translateJetSql(
                            "SELECT [Serving Size] FROM UserRecorder WHERE Notes LIKE 'tea #'"))
                  .toText(),
              "1 cup");
    // '2*' removes only the "2 cups" row, which leaves one.
    db.execute(translateJetSql("DELETE * FROM UserRecorder WHERE [Serving Size] LIKE '2*'"));
    EXPECT_EQ(db.scalar("SELECT count(*) FROM UserRecorder").toInteger(), 1);
}

}  // namespace
}  // namespace tavora::db

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db_test_support.h"
#include "platform/db/repair/statement_gate.h"

// The one door for a file's statement text: its first statement, cut as
// SQLite cuts it, run alone where it can attach nothing, and taken only when
// it makes the entry's object.
namespace tavora::db {
namespace {

// The cut SQLite itself gives: the shortest prefix ending in ";" that
// sqlite3_complete() calls complete, else the whole text.
std::string completeCut(const std::string& text) {
    // Only prefixes ending in ";" are tried, shortest first. A ";" inside a literal, a comment or
    // a trigger's body leaves the prefix incomplete, so the loop goes on: for "SELECT 'a;b'; x" it
    // passes the first ";" and returns "SELECT 'a;b';".
    for (std::size_t end = 1; end <= text.size(); ++end)
        if (text[end - 1] == ';' && sqlite3_complete(text.substr(0, end).c_str()))
            return text.substr(0, end);
    return text;
}

TEST(FirstStatement, CutsWhereSqliteCallsTheStatementComplete) {
    // The pieces mix the words that open and close a trigger, whose body may hold ";", with a ";"
    // inside each kind of quote and comment, and with quotes and comments left open. They are
    // joined without a separator, so "CREATE" can also fuse with the word before it.
    const std::vector<std::string> pieces = {
        "CREATE", " TABLE", " TRIGGER", " TEMP", " temporary", " END", " end", " BEGIN",
        " EXPLAIN", " create", ";", " ", "\n", " 'a;b'", " \"x;\"", " [y;]", " `z;`",
        " -- c;\n", " /* d; */", " x", "(", ")", " SELECT 1", " 'it''s;'", " trigger",
        " ENDING", " END;", "/* open", " 'open", "--tail;",
    };
    // The fixed seed gives the same 20,000 texts on each run, so a failure can be repeated.
    std::mt19937 random(69);
    for (int text = 0; text < 20000; ++text) {
        std::string sql;
        // The remainder is 0 to 13, so a text has 1 to 14 pieces and is never empty.
        const int count = 1 + static_cast<int>(random() % 14);
        for (int i = 0; i < count; ++i)
            sql += pieces[random() % pieces.size()];
        EXPECT_EQ(firstStatementOf(sql).text, completeCut(sql)) << sql;
    }
}

TEST(FirstStatement, TellsWhetherAnotherStatementFollows) {
    struct Case {
        std::string sql;
        std::string first;
        bool moreFollows;
    };
    // Spaces, comments and lone ";" after the first statement do not count as more, and they are
    // left out of its text. A trigger ends at the ";" after END, not at those in its body. With no
    // closing ";" the whole text is the first statement.
    const std::vector<Case> cases = {
        {"CREATE TABLE P (x)", "CREATE TABLE P (x)", false},
        {"CREATE TABLE P (x);", "CREATE TABLE P (x);", false},
        {"CREATE TABLE P (x); ;; -- a note\n /* and; another */ ", "CREATE TABLE P (x);", false},
        {"CREATE TABLE P (x); ATTACH 'x' AS y", "CREATE TABLE P (x);", true},
        {"CREATE TABLE P (x /* ; */, y DEFAULT ';'); DROP TABLE Q",
         "CREATE TABLE P (x /* ; */, y DEFAULT ';');", true},
        {"CREATE TRIGGER T AFTER INSERT ON P BEGIN SELECT 1; SELECT 2; END; CREATE TABLE Q (a)",
         "CREATE TRIGGER T AFTER INSERT ON P BEGIN SELECT 1; SELECT 2; END;", true},
        {"CREATE TEMP TRIGGER T AFTER INSERT ON P BEGIN SELECT 1; END",
         "CREATE TEMP TRIGGER T AFTER INSERT ON P BEGIN SELECT 1; END", false},
    };
    for (const auto& c : cases) {
        const auto first = firstStatementOf(c.sql);
        EXPECT_EQ(first.text, c.first) << c.sql;
        EXPECT_EQ(first.moreFollows, c.moreFollows) << c.sql;
    }
}

TEST(StatementGate, TakesTheFirstStatementOnlyWhenItMakesTheEntry) {
    // The recursion has no end condition, so this statement would never finish if it were run to
    // its end; its case expects a refusal.
    const std::string recursive =
        "CREATE TABLE P AS WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM c) "
        "SELECT n FROM c";
    const StandInNames none;
    // Functions come first and collations second: myf is called by an index case, and rev orders a
    // key and an index.
    const StandInNames lacking{{"myf"}, {"rev"}};
    struct Case {
        std::string what;
        // The values follow the columns of sqlite_master: type, name, table, root page and SQL.
        // Views, triggers and virtual tables have root page 0, as they have no tree of their own.
        SchemaEntry entry;
        // Given for indexes and triggers, which SQLite can create only on a table that exists;
        // empty for tables and views.
        std::string tableSql;
        // A reference, so the names it is bound to must outlive the cases; none and lacking are
        // declared before them.
        const StandInNames& standIns;
        std::string taken;  // empty: refused
        bool heldMore = false;
    };
    // The leading ";" closes the statement before it, which is why the SQL taken in these cases
    // ends in ";". If the rest ran, creating x.t would write gate-outside.db.
    const std::string tail = "; ATTACH DATABASE 'gate-outside.db' AS x; CREATE TABLE x.t (a)";
    const std::vector<Case> cases = {
        {"a table", {"table", "P", "P", 2, "CREATE TABLE P (x)"}, "", none, "CREATE TABLE P (x)"},
        {"a table with more", {"table", "P", "P", 2, "CREATE TABLE P (x)" + tail}, "", none,
         "CREATE TABLE P (x);", true},
        {"IF NOT EXISTS, a quoted name in other case, main.",
         {"table", "P", "P", 2, "CREATE TABLE IF NOT EXISTS main.\"p\" (x)"}, "", none,
         "CREATE TABLE IF NOT EXISTS main.\"p\" (x)"},
        {"AUTOINCREMENT and UNIQUE",
         {"table", "P", "P", 2, "CREATE TABLE P (id INTEGER PRIMARY KEY AUTOINCREMENT, u UNIQUE)"},
         "", none, "CREATE TABLE P (id INTEGER PRIMARY KEY AUTOINCREMENT, u UNIQUE)"},
        {"a key in a collation this SQLite lacks, stood in",
         {"table", "P", "P", 2, "CREATE TABLE P (k TEXT UNIQUE COLLATE rev)"}, "", lacking,
         "CREATE TABLE P (k TEXT UNIQUE COLLATE rev)"},
        {"an index in a collation this SQLite lacks, stood in",
         {"index", "P_k", "P", 3, "CREATE INDEX P_k ON P (k COLLATE rev)"}, "CREATE TABLE P (k)",
         lacking, "CREATE INDEX P_k ON P (k COLLATE rev)"},
        {"another table's name", {"table", "P", "P", 2, "CREATE TABLE Q (x)"}, "", none, ""},
        {"a temporary table", {"table", "P", "P", 2, "CREATE TEMP TABLE P (x)"}, "", none, ""},
        {"a table made from a query", {"table", "P", "P", 2, recursive}, "", none, ""},
        {"an attach first", {"table", "P", "P", 2, "ATTACH 'gate-outside.db' AS x"}, "", none, ""},
        {"a unique index with more",
         {"index", "P_x", "P", 3, "CREATE UNIQUE INDEX P_x ON P (x)" + tail},
         "CREATE TABLE P (x)", none, "CREATE UNIQUE INDEX P_x ON P (x);", true},
        {"an index on a function this SQLite lacks",
         {"index", "P_x", "P", 3, "CREATE INDEX P_x ON P (myf(x))"}, "CREATE TABLE P (x)",
         lacking, "CREATE INDEX P_x ON P (myf(x))"},
        {"an index of another name", {"index", "P_x", "P", 3, "CREATE INDEX P_y ON P (x)"},
         "CREATE TABLE P (x)", none, ""},
        {"an index as a view", {"index", "P_x", "P", 3, "CREATE VIEW P_x AS SELECT 1"},
         "CREATE TABLE P (x)", none, ""},
        {"a view with more", {"view", "V", "V", 0, "CREATE VIEW V AS SELECT x FROM P" + tail}, "",
         none, "CREATE VIEW V AS SELECT x FROM P;", true},
        {"a trigger with ; in its body, and more",
         {"trigger", "T", "P", 0,
          "CREATE TRIGGER T AFTER INSERT ON P BEGIN SELECT 1; SELECT 2; END" + tail},
         "CREATE TABLE P (x)", none,
         "CREATE TRIGGER T AFTER INSERT ON P BEGIN SELECT 1; SELECT 2; END;", true},
        {"a virtual table", {"table", "F", "F", 0, "CREATE VIRTUAL TABLE F USING fts5(a)" + tail},
         "", none, "CREATE VIRTUAL TABLE F USING fts5(a);", true},
        {"a virtual table of a module this SQLite lacks",
         {"table", "F", "F", 0, "CREATE VIRTUAL TABLE IF NOT EXISTS main.f USING nosuch(a)"}, "",
         none, "CREATE VIRTUAL TABLE IF NOT EXISTS main.f USING nosuch(a)"},
        {"a virtual table that does not parse",
         {"table", "F", "F", 0, "CREATE VIRTUAL TABLE F USING fts5(a, b"}, "", none, ""},
        {"a virtual table of another name",
         {"table", "F", "F", 0, "CREATE VIRTUAL TABLE G USING fts5(a)"}, "", none, ""},
        {"SQLite's own", {"table", "sqlite_stat1", "sqlite_stat1", 4, "CREATE TABLE sqlite_stat1(tbl,idx,stat)"},
         "", none, "CREATE TABLE sqlite_stat1(tbl,idx,stat)"},
    };
    for (const auto& c : cases) {
        const GatedEntry gated = gateEntry(c.entry, c.tableSql, c.standIns);
        // An empty taken stands for a refusal, so a reason must be present exactly then; the next
        // check also wants the SQL of a refused entry to be empty.
        EXPECT_EQ(gated.refused.has_value(), c.taken.empty())
            << c.what << ": " << gated.refused.value_or("taken");
        EXPECT_EQ(gated.sql, c.taken) << c.what;
        EXPECT_EQ(gated.heldMore, c.heldMore) << c.what;
    }
    // Checked once after all cases, so it covers the tails that were cut off as well as the entry
    // whose first statement is itself an ATTACH.
    EXPECT_FALSE(std::filesystem::exists("gate-outside.db"));
}

}  // namespace
}  // namespace tavora::db

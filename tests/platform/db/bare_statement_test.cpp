#include <gtest/gtest.h>

#include <string>

#include "platform/db/repair/stand_in_statement.h"

// The bare statement within a CREATE TABLE statement SQLite cannot parse:
// the columns the records hold, with their names, types and keys, and
// nothing SQLite might not read.
namespace tavora::db::bare_statement_test {
namespace {

TEST(BareStatement, KeepsEachStoredColumnsNameTypeAndKeyOnly) {
    struct Case {
        const char* sql;
        const char* bare;
    };
    const Case cases[] = {
        {"CREATE TABLE T (a INTEGER DEFAULT 1_000, b TEXT)", "CREATE TABLE T (a INTEGER, b TEXT)"},
        {"CREATE TABLE T (a INTEGER, b TEXT, CHECK (a > max(a ORDER BY b)))",
         "CREATE TABLE T (a INTEGER, b TEXT)"},
        {"CREATE TABLE \"my t\" (id INTEGER PRIMARY KEY DESC, \"v, w\" DECIMAL(10, 2) NOT NULL "
         "COLLATE later, g AS (v ->> '$.x') VIRTUAL, s TEXT AS (newer(v)) STORED)",
         "CREATE TABLE \"my t\" (id INTEGER PRIMARY KEY DESC, \"v, w\" DECIMAL(10, 2), s TEXT)"},
        {"CREATE TABLE W (k TEXT, j INT, v ANY, PRIMARY KEY (k, j), UNIQUE (v)) WITHOUT ROWID, "
         "STRICT",
         "CREATE TABLE W (k TEXT, j INT, v ANY, PRIMARY KEY (k, j)) WITHOUT ROWID"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bareStatement(c.sql), c.bare) << c.sql;
}

}  // namespace
}  // namespace tavora::db::bare_statement_test

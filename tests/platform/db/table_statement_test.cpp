#include <gtest/gtest.h>

#include <string>

#include "platform/db/repair/table_statement.h"

// The column list of a CREATE TABLE statement read from its text: each
// column's name, type and definition, and where ALTER TABLE writes a column
// added at its end.
namespace tavora::db::table_statement_test {
namespace {

// The columns read, "name:type:text" with "+v" or "+s" for a VIRTUAL or
// STORED generated column, then "|" and the text from where a column
// added at the end goes.
std::string described(const std::string& sql) {
    const auto statement = readTableStatement(sql);
    if (!statement)
        return "none";
    std::string text;
    for (const auto& column : statement->columns) {
        text += column.name + ":" + column.type + ":" + column.text;
        if (column.generated)
            text += column.stored ? "+s" : "+v";
        text += sql.substr(column.begin, column.text.size()) == column.text ? ";" : "(misplaced);";
    }
    return text + "|" + sql.substr(statement->addedColumnsAt);
}

TEST(TableStatement, ReadsEachColumnsDefinitionAndWhereAnAddedOneGoes) {
    struct Case {
        const char* sql;
        const char* read;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a INTEGER NOT NULL, b TEXT DEFAULT 'x, y' CHECK (b <> 'z'))",
         "a:INTEGER:a INTEGER NOT NULL;b:TEXT:b TEXT DEFAULT 'x, y' CHECK (b <> 'z');|)"},
        {"CREATE TABLE t (\"a, b\" VARCHAR(10, 2) COLLATE NOCASE, c)",
         "a, b:VARCHAR(10, 2):\"a, b\" VARCHAR(10, 2) COLLATE NOCASE;c::c;|)"},
        {"CREATE TABLE t (id INTEGER(10) PRIMARY KEY, v UNSIGNED BIG INT, PRIMARY KEY (id), "
         "UNIQUE (v))",
         "id:INTEGER(10):id INTEGER(10) PRIMARY KEY;v:UNSIGNED BIG INT:v UNSIGNED BIG INT;|, "
         "PRIMARY KEY (id), UNIQUE (v))"},
        {"CREATE TABLE t (a TEXT, u TEXT GENERATED ALWAYS AS (upper(a)) VIRTUAL, s AS (a || "
         "'x') STORED, w AS (CAST(a AS INT)))",
         "a:TEXT:a TEXT;u:TEXT:u TEXT GENERATED ALWAYS AS (upper(a)) VIRTUAL+v;s::s AS (a || "
         "'x') STORED+s;w::w AS (CAST(a AS INT))+v;|)"},
        {"CREATE TABLE t (a INT, -- the count, of it\n b TEXT /* a, b */, c REAL\n)",
         "a:INT:a INT;b:TEXT:b TEXT;c:REAL:c REAL;|)"},
        {"CREATE TABLE t (a INT\n, Mood TEXT NOT NULL DEFAULT 'ok')",
         "a:INT:a INT;Mood:TEXT:Mood TEXT NOT NULL DEFAULT 'ok';|)"},
        {"CREATE TABLE t AS SELECT 1", "none"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(described(c.sql), c.read) << c.sql;
}

}  // namespace
}  // namespace tavora::db::table_statement_test

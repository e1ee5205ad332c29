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

// The table's constraints after its columns, each as written, and the
// text from where the list closes.
TEST(TableStatement, ReadsEachTableConstraint) {
    struct Case {
        const char* sql;
        const char* read;
    };
    const Case cases[] = {
        {"CREATE TABLE t (a INT CHECK (a > 0), b TEXT)", "|)"},
        {"CREATE TABLE t (a INT, b TEXT, PRIMARY KEY (a), UNIQUE (b, a) ON CONFLICT IGNORE, "
         "CONSTRAINT c CHECK (myf(b, ',') IS NOT NULL),\n FOREIGN KEY (a) REFERENCES p (id))",
         "PRIMARY KEY (a);UNIQUE (b, a) ON CONFLICT IGNORE;CONSTRAINT c CHECK (myf(b, ',') IS "
         "NOT NULL);FOREIGN KEY (a) REFERENCES p (id);|)"},
    };
    for (const auto& c : cases) {
        const auto statement = readTableStatement(c.sql);
        ASSERT_TRUE(statement) << c.sql;
        std::string read;
        for (const auto& constraint : statement->constraints)
            read += constraint.text + ";";
        EXPECT_EQ(read + "|" + std::string(c.sql).substr(statement->closesAt), c.read) << c.sql;
    }
    // The same constraint however it is spaced or cased; a literal's case
    // counts.
    const auto spaced = readTableStatement("CREATE TABLE t (a, check(A>0), CHECK (a <> 'x'))");
    const auto plain = readTableStatement("CREATE TABLE t (a, CHECK (a > 0), CHECK (a <> 'X'))");
    ASSERT_TRUE(spaced && plain);
    EXPECT_EQ(spaced->constraints[0].words, plain->constraints[0].words);
    EXPECT_NE(spaced->constraints[1].words, plain->constraints[1].words);
}

}  // namespace
}  // namespace tavora::db::table_statement_test

#pragma once

#include <string>
#include <string_view>

struct sqlite3;

namespace tavora::db {

// Whether SQLite on `db` knows the collation `name` (its own three, or one
// given to the connection).
bool knowsCollation(sqlite3* db, const std::string& name);

// A CREATE TABLE statement that SQLite on `db` takes in place of `createTable`,
// which it refuses for a function or collation it lacks: the same columns in
// the same order, with their declared types, keys, NOT NULL, DEFAULT and
// UNIQUE, but without any CHECK, any GENERATED clause (a STORED column becomes
// a plain one, a VIRTUAL one is left out) and any COLLATE of a collation `db`
// does not know.  A row of the file's records fits it field for field, and
// its pages are those the file's statement reads.
// Built from the first statement of the text alone (firstStatementOf).
std::string standInStatement(std::string_view createTable, sqlite3* db);

// The bare CREATE TABLE statement within `createTable`, which SQLite cannot
// parse at all (a newer SQLite's syntax): each column's name and declared
// type, its PRIMARY KEY, a table's PRIMARY KEY constraint and WITHOUT ROWID,
// as far as the tokens read, or where `withoutRowid` tells that the table
// has none (its tree is of an index's kind); nothing else.  A row of the
// file's records fits it field for field, where the columns the tokens read
// are the table's.  Built from the first statement of the text alone.
std::string bareStatement(std::string_view createTable, bool withoutRowid = false);

}  // namespace tavora::db

#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavora::db {

// A column's definition as a CREATE TABLE statement writes it.
struct ColumnDefinition {
    std::string name;         // without its quotes
    std::string writtenName;  // as written, with them
    std::string text;      // the whole definition: name, type and constraints
    std::string type;      // the declared type, as written; empty when none
    std::size_t begin = 0;  // where `text` stands in the statement
    bool generated = false;
    bool stored = true;  // a generated column's value is held in the record
};

// A table's constraint as a CREATE TABLE statement writes it (CHECK,
// UNIQUE, PRIMARY KEY or FOREIGN KEY, with any CONSTRAINT name before it):
// its text, and its tokens' texts in capitals, by which two are the same
// constraint however they are spaced or cased.
struct TableConstraint {
    std::string text;
    std::string words;
};

// The column list of a CREATE TABLE statement read from its text: the
// definitions in their order, and where a column added at the end goes (the
// comma before the table's constraints, or the closing parenthesis), as
// ALTER TABLE ... ADD COLUMN writes it; the table's constraints, and where
// the list closes.  None when the text holds no list.
struct TableStatement {
    std::vector<ColumnDefinition> columns;
    std::size_t addedColumnsAt = 0;
    std::vector<TableConstraint> constraints;
    std::size_t closesAt = 0;
};

std::optional<TableStatement> readTableStatement(const std::string& sql);

}  // namespace tavora::db

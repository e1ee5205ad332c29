#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavora::db::detail {

// A token of SQL text: a word, a quoted name ("x", [x], `x`), a string
// literal ('x'), a number or one punctuation character.
struct SqlToken {
    enum class Kind { Word, QuotedName, Literal, Number, Punctuation };
    Kind kind;
    std::size_t begin;
    std::size_t end;
    std::string text;  // a quoted name without its quotes; a literal with its quotes
    int depth;         // parenthesis depth
    bool isWord(std::string_view word) const;  // letter case ignored
    bool isName() const { return kind == Kind::Word || kind == Kind::QuotedName; }
    bool isPunctuation(char c) const { return kind == Kind::Punctuation && text[0] == c; }
};

// The tokens of `sql`, its comments (-- and /* */) left out.
std::vector<SqlToken> tokenizeSql(std::string_view sql);

// A table named in the FROM clause of a simple SELECT, with the name that
// qualifies its columns (its alias, or its own name).
struct TableReference {
    std::string schema;
    std::string table;
    std::string qualifier;
};

// The shape of a plain "SELECT ... FROM tables ..." statement: where the
// column list ends (the FROM keyword) and the tables it reads.  Empty for compound, grouped,
// DISTINCT or WITH queries and for subqueries in FROM, whose rows cannot be
// traced back to one row of a table.
struct SelectShape {
    std::size_t columnListEnd;
    std::vector<TableReference> tables;
};
std::optional<SelectShape> scanSelect(std::string_view sql);

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace tavora::db::detail

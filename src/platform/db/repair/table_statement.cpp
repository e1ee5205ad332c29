/*
 * Splits the parenthesised list of a CREATE TABLE text into column definitions and table
 * constraints. The text is tokenized once, and a single pass finds where each item ends by nesting
 * depth, so commas inside a type or an expression split nothing. Each finished item goes to one of
 * two helpers, which cut its text from the original SQL by the tokens' offsets and so keep spacing
 * and quotes. The pass ends at the list's closing parenthesis and reads nothing after it.
 */
#include "platform/db/repair/table_statement.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

using detail::SqlToken;

template <std::size_t N>
bool isKeywordOf(const SqlToken& token, const std::array<const char*, N>& words) {
    return std::any_of(words.begin(), words.end(),
                       [&](const char* word) { return token.isWord(word); });
}

// The words that begin a table's constraint rather than a column.
constexpr std::array kTableConstraint{"CONSTRAINT", "PRIMARY", "UNIQUE", "CHECK", "FOREIGN"};
// The words that end a column's type: its first constraint.
constexpr std::array kColumnConstraint{"CONSTRAINT", "PRIMARY",    "NOT",       "NULL",
                                       "UNIQUE",     "CHECK",      "DEFAULT",   "COLLATE",
                                       "REFERENCES", "GENERATED",  "AS"};

// The definition of the tokens [first, last] of a column list.
ColumnDefinition definitionOf(const std::string& sql, const std::vector<SqlToken>& tokens,
                              std::size_t first, std::size_t last) {
    const int depth = tokens[first].depth;
    ColumnDefinition column;
    column.name = tokens[first].text;
    column.begin = tokens[first].begin;
    column.writtenName = sql.substr(column.begin, tokens[first].end - column.begin);
    column.text = sql.substr(column.begin, tokens[last].end - column.begin);
    std::size_t typeEnd = first + 1;
    // A nested parenthesis carries the depth of the column itself and only its contents lie
    // deeper, so both tests are needed. For `price DECIMAL(10, 2) NOT NULL` the type runs on
    // through `(10, 2)` and stops at NOT, giving `DECIMAL(10, 2)`.
    while (typeEnd <= last &&
           (tokens[typeEnd].depth > depth ||
            (tokens[typeEnd].isName() && !isKeywordOf(tokens[typeEnd], kColumnConstraint)) ||
            tokens[typeEnd].text == "(" || tokens[typeEnd].text == ")"))
        ++typeEnd;
    if (typeEnd > first + 1)
        column.type = sql.substr(tokens[first + 1].begin,
                                 tokens[typeEnd - 1].end - tokens[first + 1].begin);
    // Looks only at the column's own depth, past its type: the AS of a CAST inside a DEFAULT or
    // CHECK expression lies deeper and does not make the column generated.
    auto atDepth = [&](const char* word) {
        return std::any_of(tokens.begin() + static_cast<std::ptrdiff_t>(typeEnd),
                           tokens.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                           [&](const SqlToken& token) {
                               return token.depth == depth && token.isWord(word);
                           });
    };
    // A generated column is VIRTUAL unless it says STORED.
    column.generated = atDepth("AS");
    column.stored = !column.generated || atDepth("STORED");
    return column;
}

// The table's constraint of the tokens [first, last] of a column list.
TableConstraint constraintOf(const std::string& sql, const std::vector<SqlToken>& tokens,
                             std::size_t first, std::size_t last) {
    TableConstraint constraint;
    constraint.text = sql.substr(tokens[first].begin, tokens[last].end - tokens[first].begin);
    // Literals keep their case, since 'a' and 'A' are different values. `unique (a)` and
    // `UNIQUE(A)` both become `UNIQUE ( A ) `.
    for (std::size_t i = first; i <= last; ++i) {
        std::string word = tokens[i].text;
        if (tokens[i].kind != SqlToken::Kind::Literal)
            std::transform(word.begin(), word.end(), word.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        constraint.words += word + " ";
    }
    return constraint;
}

}  // namespace

std::optional<TableStatement> readTableStatement(const std::string& sql) {
    const auto tokens = detail::tokenizeSql(sql);
    const auto open = std::find_if(tokens.begin(), tokens.end(), [](const SqlToken& token) {
        return token.depth == 0 && token.text == "(";
    });
    if (open == tokens.end())
        return std::nullopt;
    TableStatement statement;
    auto first = static_cast<std::size_t>(open - tokens.begin()) + 1;
    for (std::size_t i = first; i < tokens.size(); ++i) {
        const SqlToken& token = tokens[i];
        const bool ends = token.depth == 0 && token.text == ")";
        if (!ends && !(token.depth == 1 && token.text == ","))
            continue;
        // An item without tokens, as in `()` or between two commas, or one that does not start
        // with a name makes the whole text unreadable rather than being skipped.
        if (i == first || !tokens[first].isName())
            return std::nullopt;
        // Once one constraint is found, each later item is taken as a constraint too, so
        // addedColumnsAt is set once, at the first.
        if (!statement.constraints.empty() || isKeywordOf(tokens[first], kTableConstraint)) {
            if (statement.constraints.empty())
                statement.addedColumnsAt = tokens[first - 1].begin;  // the comma before it
            statement.constraints.push_back(constraintOf(sql, tokens, first, i - 1));
        } else {
            statement.columns.push_back(definitionOf(sql, tokens, first, i - 1));
        }
        if (ends) {
            if (statement.constraints.empty())
                statement.addedColumnsAt = token.begin;
            statement.closesAt = token.begin;
            return statement.columns.empty() ? std::nullopt : std::optional(statement);
        }
        first = i + 1;
    }
    // A list cut short among the table's constraints still gives its
    // columns.
    if (statement.constraints.empty())
        return std::nullopt;
    // The unfinished last item is dropped: `t(a INT, UNIQUE (a), CHECK (a` gives column a and the
    // UNIQUE alone. Without a finished constraint the cut might have fallen among the columns, and
    // some could be lacking.
    statement.closesAt = sql.size();
    return statement;
}

}  // namespace tavora::db

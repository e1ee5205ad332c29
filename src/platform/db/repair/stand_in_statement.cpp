#include "platform/db/repair/stand_in_statement.h"

#include <sqlite3.h>

#include <functional>
#include <vector>

#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/table_statement.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

using detail::SqlToken;
using Tokens = std::vector<SqlToken>;

// The token that closes the parenthesis `open` opens; past the end when
// none does.
std::size_t closingOf(const Tokens& tokens, std::size_t open) {
    for (std::size_t i = open + 1; i < tokens.size(); ++i)
        if (tokens[i].isPunctuation(')') && tokens[i].depth == tokens[open].depth)
            return i;
    return tokens.size();
}

// The tokens a stand-in leaves out of a statement.
class Cuts {
  public:
    Cuts(const Tokens& tokens, sqlite3* db) : tokens_(tokens), db_(db), out_(tokens.size()) {}

    // Leaves out the tokens from `first` to `last`, and a CONSTRAINT name
    // just before them (`from`: where their column or constraint begins).
    void cut(std::size_t from, std::size_t first, std::size_t last) {
        if (first >= from + 2 && tokens_[first - 2].isWord("CONSTRAINT"))
            first -= 2;
        for (std::size_t i = first; i <= last && i < out_.size(); ++i)
            out_[i] = true;
    }

    // Every COLLATE of a collation the connection lacks, within the tokens
    // from `from` up to `to`.
    void cutUnknownCollations(std::size_t from, std::size_t to) {
        for (std::size_t i = from; i + 1 < to; ++i)
            if (tokens_[i].isWord("COLLATE") && tokens_[i + 1].isName() &&
                !knowsCollation(db_, tokens_[i + 1].text))
                cut(from, i, i + 1);
    }

    // Leaves out a column's CHECK and GENERATED clauses; true when the
    // column is a VIRTUAL one, which the records do not hold.
    bool cutColumnClauses(std::size_t from, std::size_t to) {
        const int depth = tokens_[from].depth;
        bool stored = true;
        for (std::size_t i = from + 1; i < to; ++i) {
            if (tokens_[i].depth != depth)
                continue;
            if (tokens_[i].isWord("CHECK") && i + 1 < to && tokens_[i + 1].isPunctuation('(')) {
                cut(from, i, closingOf(tokens_, i + 1));
                continue;
            }
            std::size_t as = i;
            if (tokens_[i].isWord("GENERATED") && i + 2 < to && tokens_[i + 2].isWord("AS"))
                as = i + 2;
            if (!tokens_[as].isWord("AS") || as + 1 >= to || !tokens_[as + 1].isPunctuation('('))
                continue;
            std::size_t last = closingOf(tokens_, as + 1);
            stored = last + 1 < to && tokens_[last + 1].isWord("STORED");
            if (last + 1 < to && (stored || tokens_[last + 1].isWord("VIRTUAL")))
                ++last;
            cut(from, i, last);
            i = last;
        }
        cutUnknownCollations(from, to);
        return !stored;
    }

    // The statement with the tokens cut left out.
    std::string text(std::string_view sql) const {
        std::string kept;
        std::size_t at = 0;
        for (std::size_t i = 0; i < tokens_.size(); ++i) {
            if (!out_[i])
                continue;
            kept.append(sql.substr(at, tokens_[i].begin - at));
            at = tokens_[i].end;
        }
        kept.append(sql.substr(at));
        return kept;
    }

  private:
    const Tokens& tokens_;
    sqlite3* db_;
    std::vector<bool> out_;
};

// Whether the column definition or table constraint from `from` starts a
// table constraint, and whether it is a CHECK.
bool startsConstraint(const Tokens& tokens, std::size_t from, bool& check) {
    std::size_t kind = from;
    if (tokens[from].isWord("CONSTRAINT") && from + 2 < tokens.size())
        kind = from + 2;
    check = tokens[kind].isWord("CHECK");
    return check || tokens[kind].isWord("PRIMARY") || tokens[kind].isWord("UNIQUE") ||
           tokens[kind].isWord("FOREIGN");
}

// Where the column list of a CREATE TABLE statement opens.
std::size_t columnListOf(const Tokens& tokens) {
    std::size_t open = 0;
    while (open < tokens.size() && !(tokens[open].isPunctuation('(') && tokens[open].depth == 0))
        ++open;
    return open;
}

// Hands each column definition or table constraint of the column list
// from `open` to `close` to onPart, as its first token and the one past
// its last (a comma, or `close`).
void forEachDefinition(const Tokens& tokens, std::size_t open, std::size_t close,
                       const std::function<void(std::size_t, std::size_t)>& onPart) {
    std::size_t from = open + 1;
    while (from < close) {
        std::size_t to = from;
        while (to < close && !(tokens[to].isPunctuation(',') && tokens[to].depth == 1))
            ++to;
        onPart(from, to);
        from = to + 1;
    }
}

// A column's PRIMARY KEY, with its order, as its definition `text` writes
// it; empty when it has none.
std::string primaryKeyOf(const std::string& text) {
    const Tokens tokens = detail::tokenizeSql(text);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].depth == 0 && tokens[i].isWord("PRIMARY") && tokens[i + 1].isWord("KEY")) {
            const bool ordered = i + 2 < tokens.size() &&
                                 (tokens[i + 2].isWord("ASC") || tokens[i + 2].isWord("DESC"));
            return " PRIMARY KEY" + (ordered ? " " + tokens[i + 2].text : std::string());
        }
    return {};
}

}  // namespace

bool knowsCollation(sqlite3* db, const std::string& name) {
    std::string quoted;
    for (const char c : name)
        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    const std::string sql = "SELECT '' = '' COLLATE \"" + quoted + "\"";
    sqlite3_stmt* statement = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK;
}

std::string standInStatement(std::string_view fileSql, sqlite3* db) {
    const std::string first = firstStatementOf(fileSql).text;
    const std::string_view createTable = first;
    const Tokens tokens = detail::tokenizeSql(createTable);
    const std::size_t open = columnListOf(tokens);
    const std::size_t close = closingOf(tokens, open);
    Cuts cuts(tokens, db);
    forEachDefinition(tokens, open, close, [&](std::size_t from, std::size_t to) {
        bool check = false;
        bool dropped = false;
        if (startsConstraint(tokens, from, check)) {
            if (check)
                dropped = true;
            else
                cuts.cutUnknownCollations(from, to);
        } else {
            dropped = cuts.cutColumnClauses(from, to);
        }
        if (dropped) {
            // With the comma before it, or after it when it is the first.
            const bool first = from == open + 1;
            cuts.cut(from, first ? from : from - 1, first && to < close ? to : to - 1);
        }
    });
    return cuts.text(createTable);
}

std::string bareStatement(std::string_view fileSql, bool withoutRowid) {
    const std::string first = firstStatementOf(fileSql).text;
    const std::string_view createTable = first;
    const auto statement = readTableStatement(std::string(createTable));
    if (!statement)
        return {};
    const Tokens tokens = detail::tokenizeSql(createTable);
    const std::size_t open = columnListOf(tokens);
    const std::size_t close = closingOf(tokens, open);
    std::string columns;
    for (const ColumnDefinition& column : statement->columns) {
        if (!column.stored)
            continue;  // a VIRTUAL column, which the records do not hold
        columns += (columns.empty() ? "" : ", ") + column.writtenName +
                   (column.type.empty() ? "" : " " + column.type) + primaryKeyOf(column.text);
    }
    // The table's PRIMARY KEY constraint, among those after its columns.
    forEachDefinition(tokens, open, close, [&](std::size_t from, std::size_t to) {
        if (tokens[from].begin >= statement->addedColumnsAt && tokens[from].isWord("PRIMARY"))
            columns += ", " + std::string(createTable.substr(
                                  tokens[from].begin, tokens[to - 1].end - tokens[from].begin));
    });
    for (std::size_t i = close + 1; i + 1 < tokens.size(); ++i)
        withoutRowid =
            withoutRowid || (tokens[i].isWord("WITHOUT") && tokens[i + 1].isWord("ROWID"));
    const std::string bare =
        std::string(createTable.substr(0, tokens[open].begin)) + "(" + columns + ")";
    return withoutRowid ? bare + " WITHOUT ROWID" : bare;
}

}  // namespace tavora::db

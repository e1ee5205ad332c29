#include "platform/db/repair/repeated_keys.h"

#include <sqlite3.h>

#include <optional>

#include "platform/db/like_builder.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

using detail::SqlToken;

// The terms of an index's statement (each without ASC or DESC) and its
// WHERE clause; no terms when it reads otherwise.
struct IndexTerms {
    std::vector<std::string> terms;
    std::string where;
};

IndexTerms termsOf(const std::string& sql) {
    const auto tokens = detail::tokenizeSql(sql);
    IndexTerms read;
    std::size_t i = 0;
    while (i < tokens.size() && !(tokens[i].depth == 0 && tokens[i].isWord("ON")))
        ++i;
    while (i < tokens.size() && !(tokens[i].depth == 0 && tokens[i].isPunctuation('(')))
        ++i;
    std::size_t first = ++i;
    for (; i < tokens.size(); ++i) {
        const bool closes = tokens[i].isPunctuation(')') && tokens[i].depth == 0;
        if (!closes && !(tokens[i].isPunctuation(',') && tokens[i].depth == 1))
            continue;
        std::size_t last = i;
        if (last > first && (tokens[last - 1].isWord("ASC") || tokens[last - 1].isWord("DESC")))
            --last;
        if (last > first)
            read.terms.push_back(
                sql.substr(tokens[first].begin, tokens[last - 1].end - tokens[first].begin));
        first = i + 1;
        if (closes)
            break;
    }
    if (i >= tokens.size()) {
        read.terms.clear();
        return read;
    }
    if (i + 2 < tokens.size() && tokens[i + 1].isWord("WHERE"))
        read.where = sql.substr(tokens[i + 2].begin);
    return read;
}

}  // namespace

std::vector<std::vector<std::int64_t>> rowidsOfRepeatedKeys(sqlite3* db, const std::string& table,
                                                            const std::string& rowidColumn,
                                                            const std::string& createIndex) {
    // Its terms and WHERE clause are read from its first statement alone.
    const IndexTerms read = termsOf(firstStatementAsWritten(createIndex));
    std::vector<std::vector<std::int64_t>> keys;
    if (read.terms.empty())
        return keys;
    std::string key;
    std::string taken = read.where.empty() ? "1" : "(" + read.where + ")";
    for (const auto& term : read.terms) {
        key += (key.empty() ? "(" : ", (") + term + ")";
        taken += " AND (" + term + ") IS NOT NULL";
    }
    // Each row with the least rowid of its key, which tells its key's rows.
    const std::string rowid = quoteIdentifier(rowidColumn);
    const std::string sql =
        "SELECT r, k FROM (SELECT " + rowid + " AS r, count(*) OVER w AS n, min(" + rowid +
        ") OVER w AS k FROM main." + quoteIdentifier(table) + " WHERE " + taken +
        " WINDOW w AS (PARTITION BY " + key + ")) WHERE n > 1 ORDER BY k";
    std::optional<std::int64_t> last;
    forEachRowOn(db, sql, [&](sqlite3_stmt* row) {
        const std::int64_t first = sqlite3_column_int64(row, 1);
        if (first != last)
            keys.emplace_back();
        last = first;
        keys.back().push_back(sqlite3_column_int64(row, 0));
    });
    return keys;
}

}  // namespace tavora::db

#include "platform/db/repair/repeated_keys.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/field_reader.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/result_codes.h"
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

// The statements of the unique indexes the table `table` of `db` has by its
// own statement, each key column with its collation.
std::vector<std::string> ownKeys(sqlite3* db, const std::string& table) {
    std::vector<std::string> indexes;
    forEachRowOn(
        db, "SELECT name FROM pragma_index_list(?1) WHERE \"unique\" AND origin <> 'c'",
        [&](sqlite3_stmt* row) {
            if (const auto* name = sqlite3_column_text(row, 0))
                indexes.emplace_back(reinterpret_cast<const char*>(name));
        },
        table);
    std::vector<std::string> keys;
    for (const auto& index : indexes) {
        std::string terms;
        bool columns = true;
        forEachRowOn(
            db, "SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key ORDER BY seqno",
            [&](sqlite3_stmt* row) {
                const auto* name = sqlite3_column_text(row, 0);
                const auto* collation = sqlite3_column_text(row, 1);
                if (!name) {
                    columns = false;
                    return;
                }
                terms += (terms.empty() ? "" : ", ") +
                         quoteIdentifier(reinterpret_cast<const char*>(name));
                if (collation)
                    terms += " COLLATE " + quoteIdentifier(reinterpret_cast<const char*>(collation));
            },
            index);
        if (columns && !terms.empty())
            keys.push_back("CREATE UNIQUE INDEX k ON t (" + terms + ")");
    }
    return keys;
}

// The name of the table of the rows as read, on the salvage's connection.
constexpr const char* kRowsRead = "repair_rows_read";

// Whether the column `column` is named in one of `statements`.
bool namedIn(const std::string& column, const std::vector<std::string>& statements) {
    return std::any_of(statements.begin(), statements.end(), [&](const std::string& statement) {
        const auto tokens = detail::tokenizeSql(statement);
        return std::any_of(tokens.begin(), tokens.end(), [&](const SqlToken& token) {
            return token.isName() && basic::equalsNoCase(token.text, column);
        });
    });
}

// Makes on `db`, as a temporary table, a table of the columns of `table`
// that take fields and that `statements` name, each of its declared type
// and collation; the column list of its INSERT (`columns`) and each
// column's field (`fields`); whether it was made.
bool makeTableOfRowsRead(sqlite3* db, const SalvageTree& table,
                         const std::vector<std::string>& statements, std::string& columns,
                         std::vector<std::size_t>& fields) {
    std::string definitions;
    for (std::size_t field = 0; field < table.fieldColumns.size(); ++field) {
        const std::string& column = table.fieldColumns[field];
        if (column.empty() || !namedIn(column, statements))
            continue;
        fields.push_back(field);
        const char* type = nullptr;
        const char* collation = nullptr;
        if (sqlite3_table_column_metadata(db, "main", table.name.c_str(), column.c_str(), &type,
                                          &collation, nullptr, nullptr, nullptr) != SQLITE_OK)
            return false;
        definitions += (definitions.empty() ? "" : ", ") + quoteIdentifier(column) +
                       (type && *type ? std::string(" ") + type : std::string()) +
                       (collation ? " COLLATE " + quoteIdentifier(collation) : std::string());
        columns += ", " + quoteIdentifier(column);
    }
    return !definitions.empty() &&
           takesStatement(db, "CREATE TEMP TABLE " + std::string(kRowsRead) + " (" + definitions +
                                  ")");
}

}  // namespace

std::vector<std::vector<std::size_t>> rowsOfRepeatedKeys(
    sqlite3* db, const SalvageTree& table, const file_format::PageRows& rows, int textEncoding,
    const std::vector<std::string>& uniqueIndexes) {
    std::vector<std::vector<std::size_t>> keys;
    std::vector<std::string> statements = ownKeys(db, table.name);
    statements.insert(statements.end(), uniqueIndexes.begin(), uniqueIndexes.end());
    std::string columns;
    std::vector<std::size_t> fields;
    if (statements.empty() || rows.size() < 2 ||
        !makeTableOfRowsRead(db, table, statements, columns, fields))
        return keys;
    {
        // Each row at its place in `rows`, counted from 1, as its rowid.
        std::string values = "?";
        for (std::size_t i = 0; i < fields.size(); ++i)
            values += ", ?";
        const auto insert = prepareOn(db,
                                      ("INSERT INTO temp." + std::string(kRowsRead) + " (rowid" +
                                       columns + ") VALUES (" + values + ")")
                                          .c_str(),
                                      "");
        // Only the key's fields are read, from the cell's own page where
        // they lie there: the rows' overflow pages are read for the writing.
        FieldReader reader;
        for (const std::size_t field : fields)
            if (table.rowidField != field)
                reader.ask(static_cast<std::uint32_t>(field));
        for (std::size_t at = 0; at < rows.size(); ++at) {
            const auto& row = rows[at];
            const FieldReader::Fields record = reader.of(row);
            sqlite3_reset(insert.get());
            sqlite3_clear_bindings(insert.get());
            checkBound(insert.get(),
                       sqlite3_bind_int64(insert.get(), 1, static_cast<std::int64_t>(at) + 1));
            int parameter = 2;
            for (const std::size_t field : fields) {
                if (table.rowidField == field)
                    checkBound(insert.get(),
                               sqlite3_bind_int64(insert.get(), parameter, row.cell->rowid));
                else if (field < record.count)
                    bindFieldValue(insert.get(), parameter, record.values[field], textEncoding,
                                   true);
                ++parameter;
            }
            if (const int rc = sqlite3_step(insert.get()); rc != SQLITE_DONE)
                raiseSqliteError(rc, db);
        }
    }
    for (const auto& statement : statements)
        for (const auto& key : rowidsOfRepeatedKeys(db, kRowsRead, "rowid", statement, "temp")) {
            keys.emplace_back();
            for (const std::int64_t rowid : key)
                keys.back().push_back(static_cast<std::size_t>(rowid - 1));
        }
    takesStatement(db, "DROP TABLE temp." + std::string(kRowsRead));
    return keys;
}

std::vector<std::vector<std::int64_t>> rowidsOfRepeatedKeys(sqlite3* db, const std::string& table,
                                                            const std::string& rowidColumn,
                                                            const std::string& createIndex,
                                                            const std::string& schema) {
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
    const std::string from = " FROM " + schema + "." + quoteIdentifier(table) + " WHERE " + taken;
    // Most tables repeat no key: one grouping, cheaper than listing each
    // row beside its key's, tells so.
    bool repeated = false;
    if (forEachRowOn(db, "SELECT 1" + from + " GROUP BY " + key + " HAVING count(*) > 1 LIMIT 1",
                     [&](sqlite3_stmt*) { repeated = true; }) &&
        !repeated)
        return keys;
    // Each row with the least rowid of its key, which tells its key's rows.
    const std::string rowid = quoteIdentifier(rowidColumn);
    const std::string sql = "SELECT r, k FROM (SELECT " + rowid +
                            " AS r, count(*) OVER w AS n, min(" + rowid + ") OVER w AS k" + from +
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

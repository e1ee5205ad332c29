/*
 * Holds a database's AUTOINCREMENT counters against the tables declared with them.
 * countersGainsaid opens the file read-only, takes the declared tables from autoincrementTables
 * and checks rows of sqlite_sequence against that set: one that is no pair of text and integer,
 * names another table or repeats a name gainsays the counters. A declared table with no counter
 * row does not.
 */
#include "platform/db/repair/counter_rows.h"

#include <sqlite3.h>

#include <cstdint>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

std::set<std::string> autoincrementTables(sqlite3* db) {
    // Each table with rowids whose key is one column: only that column's
    // metadata tells whether the table was declared AUTOINCREMENT.
    std::vector<std::pair<std::string, std::string>> keys;
    // A rootpage above 0 leaves out virtual tables and views, which have no tree of their own.
    forEachRowOn(db,
                 "SELECT m.name, (SELECT p.name FROM pragma_table_info(m.name) AS p WHERE p.pk = "
                 "1) FROM main.sqlite_master AS m WHERE m.type = 'table' AND m.rootpage > 0 AND "
                 "(SELECT count(*) FROM pragma_table_info(m.name) WHERE pk > 0) = 1",
                 [&](sqlite3_stmt* row) {
                     keys.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                                       reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
                 });
    std::set<std::string> tables;
    for (const auto& [table, column] : keys) {
        int autoincrement = 0;
        // A table whose metadata cannot be read is left out, as if it were not declared
        // AUTOINCREMENT.
        if (sqlite3_table_column_metadata(db, "main", table.c_str(), column.c_str(), nullptr,
                                          nullptr, nullptr, nullptr, &autoincrement) == SQLITE_OK &&
            autoincrement != 0)
            tables.insert(table);
    }
    return tables;
}

bool countersGainsaid(const std::filesystem::path& path) {
    auto db = Database::open(path, {.readOnly = true});
    // SQLite makes sqlite_sequence only once a table is declared AUTOINCREMENT; without this test
    // the SELECT below would fail on a file that has none.
    if (db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'sqlite_sequence'")
            .toInteger() == 0)
        return false;
    sqlite3* handle = db.connection()->handle();
    const auto tables = autoincrementTables(handle);
    std::set<std::string> named;
    bool gainsaid = false;
    // SQLite reads its counters by their places in the row, whatever names
    // the list's statement gives them: so are they read here.
    forEachRowOn(handle,
                 "SELECT * FROM main.sqlite_sequence LIMIT " + std::to_string(tables.size() + 1),
                 [&](sqlite3_stmt* row) {
                     if (sqlite3_column_count(row) < 2)
                         return;
                     const bool counter = sqlite3_column_type(row, 0) == SQLITE_TEXT &&
                                          sqlite3_column_type(row, 1) == SQLITE_INTEGER;
                     const std::string name =
                         counter ? reinterpret_cast<const char*>(sqlite3_column_text(row, 0)) : "";
                     // The limit of one row more than there are tables is enough: with 2 tables, a
                     // third row must be no counter, name a table outside the set or repeat a
                     // name, so a longer list need not be read to its end.
                     gainsaid = gainsaid || !counter || !tables.contains(name) ||
                                !named.insert(name).second;
                 });
    return gainsaid;
}

}  // namespace tavora::db

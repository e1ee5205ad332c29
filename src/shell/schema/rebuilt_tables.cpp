/*
 * Carries columns across a schema step that drops and rebuilds tables. before must run ahead of
 * the step and copies each table about to be dropped into the temp schema; restore runs after it,
 * on the same connection because temp tables are private to one, and adds back the columns the new
 * table lacks. Rows are paired by rowid, so a row gets its old values back only if the step kept
 * its rowid.
 */
#include "shell/schema/rebuilt_tables.h"

#include <regex>

#include "platform/db/like_builder.h"

namespace tavora::schema {

namespace {

// The table a statement drops, or "".
std::string droppedTable(const std::string& statement) {
    // The pattern must cover the whole statement and takes a plain word as the name; a quoted name
    // or a closing semicolon gives "".
    static const std::regex dropTable(R"(^\s*DROP\s+TABLE\s+(?:IF\s+EXISTS\s+)?(\w+)\s*$)",
                                      std::regex::icase);
    std::smatch match;
    return std::regex_match(statement, match, dropTable) ? match[1].str() : std::string();
}

}  // namespace

PersonsColumns PersonsColumns::before(db::Database& database,
                                      const std::vector<std::string>& step) {
    PersonsColumns kept;
    for (const auto& statement : step) {
        const std::string name = droppedTable(statement);
        if (name.empty() || !database.tableExists(name))
            continue;
        Table table{name, "kept_" + name, {}};
        database.forEachRow("SELECT name, type, dflt_value FROM pragma_table_info(?)", {name},
                            [&](const db::RowView& row) {
                                table.columns.push_back(
                                    {row.text(0), row.text(1), row.text(2)});
                            });
        std::string columns;
        // Each name brings its own leading comma, so the same list fits behind kept_rowid in the
        // CREATE and behind rowid in the SELECT.
        for (const auto& column : table.columns)
            columns += ", " + db::quoteIdentifier(column.name);
        const std::string keptAs = "temp." + db::quoteIdentifier(table.keptAs);
        // The columns are declared without types, so SQLite stores the values without converting
        // them.
        database.execute("CREATE TABLE " + keptAs + " (kept_rowid INTEGER PRIMARY KEY" + columns +
                         ")");
        database.execute("INSERT INTO " + keptAs + " SELECT rowid" + columns + " FROM main." +
                         db::quoteIdentifier(name));
        kept.tables_.push_back(std::move(table));
    }
    return kept;
}

void PersonsColumns::restore(db::Database& database) const {
    for (const auto& table : tables_) {
        const std::string kept = "temp." + db::quoteIdentifier(table.keptAs);
        const std::string name = db::quoteIdentifier(table.name);
        for (const auto& column : table.columns) {
            // Nothing is added when the step left the table dropped or when the rebuilt table
            // already has the column.
            if (!database.tableExists(table.name) || database.columnExists(table.name, column.name))
                continue;
            const std::string quoted = db::quoteIdentifier(column.name);
            database.execute("ALTER TABLE main." + name + " ADD COLUMN " + quoted + " " +
                             column.type +
                             (column.defaultValue.empty() ? "" : " DEFAULT " + column.defaultValue));
            // The update reaches every row, so one whose rowid is not in the kept copy gets Null,
            // even where the column has a default.
            database.execute("UPDATE main." + name + " SET " + quoted + " = (SELECT " + quoted +
                             " FROM " + kept + " WHERE kept_rowid = " + name + ".rowid)");
        }
        // Dropped even if no column was needed, which frees the name for a later step that
        // rebuilds the same table.
        database.execute("DROP TABLE " + kept);
    }
}

}  // namespace tavora::schema

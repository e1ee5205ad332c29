/*
 * Reads from a virtual table's statement which module and options it asks for, and tells whether
 * this SQLite and the file's shadow tables fit them. The module and option lookups only scan the
 * statement's tokens; lackedHere then looks the names up in the connection's own lists. The two
 * functions that judge shadow tables run the owner's statement on a scratch connection in memory,
 * so that the module itself shows what it makes, and compare column names and key membership.
 */
#include "platform/db/repair/virtual_use.h"

#include <sqlite3.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/basic/text.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

// A query that cannot be prepared counts as not listed; the finalize below then gets a null
// statement, which SQLite ignores.
bool listed(sqlite3* db, const char* sql, const std::string& name) {
    sqlite3_stmt* statement = nullptr;
    bool found = false;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        found = sqlite3_step(statement) == SQLITE_ROW;
    }
    sqlite3_finalize(statement);
    return found;
}

// The columns of the table `table` of `db`, each as its name in lower case
// and whether it is of the key; none when `db` holds no such table.
std::vector<std::pair<std::string, bool>> columnsOf(sqlite3* db, const std::string& table) {
    std::vector<std::pair<std::string, bool>> columns;
    forEachRowOn(
        db, "SELECT lower(name), pk FROM pragma_table_info(?1, 'main') ORDER BY cid",
        [&](sqlite3_stmt* row) {
            const auto* name = sqlite3_column_text(row, 0);
            columns.emplace_back(name ? reinterpret_cast<const char*>(name) : "",
                                 sqlite3_column_int(row, 1) != 0);
        },
        table);
    return columns;
}

// The virtual table `entry` made from its first statement on a connection in
// memory of its own, with the shadow tables its module makes for it.
struct MadeByItsModule {
    explicit MadeByItsModule(const SchemaEntry& entry)
        : scratch(openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)),
          made(runFirstStatement(scratch.get(), entry.sql) == SQLITE_OK) {}

    // Declared before made, because members are initialized in that order and made runs the
    // statement on this connection.
    detail::ConnectionHandle scratch;
    bool made;
};

}  // namespace

std::optional<std::string> optionOf(const SchemaEntry& entry, std::string_view name) {
    const auto tokens = detail::tokenizeSql(entry.sql);
    // The bound leaves two tokens after the name, for the = and the value, and the first match
    // wins. For content='' the value token is two quotes, so cutting them gives an empty string,
    // which stays distinct from none.
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i)
        if (tokens[i].isWord(name) && tokens[i + 1].text == "=") {
            std::string value = tokens[i + 2].text;
            if (value.size() >= 2 && (value.front() == '\'' || value.front() == '"'))
                value = value.substr(1, value.size() - 2);
            return value;
        }
    return std::nullopt;
}

std::string moduleOf(const SchemaEntry& entry) {
    const auto tokens = detail::tokenizeSql(entry.sql);
    // Without a token after USING the result is empty, which neither module test below accepts.
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].isWord("USING"))
            return basic::lcase(tokens[i + 1].text);
    return {};
}

bool isTextModule(const std::string& module) {
    return module == "fts5" || module == "fts4" || module == "fts3";
}

bool isRtreeModule(const std::string& module) {
    return module == "rtree" || module == "rtree_i32";
}

std::optional<std::string> contentTableOf(const SchemaEntry& entry) {
    return optionOf(entry, "content");
}

std::optional<std::string> lackedHere(sqlite3* db, const SchemaEntry& entry) {
    const std::string module = moduleOf(entry);
    if (!listed(db, "SELECT 1 FROM pragma_module_list WHERE name = ?1", module))
        return "no such module: " + module;
    if (module != "fts3" && module != "fts4")
        return std::nullopt;
    for (const char* option : {"compress", "uncompress"})
        if (const auto function = optionOf(entry, option);
            function &&
            !listed(db, "SELECT 1 FROM pragma_function_list WHERE name = lower(?1)", *function))
            return "no such function: " + *function;
    return std::nullopt;
}

std::optional<std::string> shadowTableUnlike(sqlite3* db, const SchemaEntry& entry) {
    const MadeByItsModule module(entry);
    if (!module.made)
        return std::nullopt;
    // The entry's own name is left out below, as sqlite_master gives a virtual table the type
    // 'table' too.
    std::vector<std::string> made;
    forEachRowOn(
        module.scratch.get(),
        "SELECT name FROM main.sqlite_master WHERE type = 'table' AND name <> ?1",
        [&](sqlite3_stmt* row) {
            made.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
        },
        entry.name);
    for (const auto& shadow : made) {
        // No columns means the file holds no table of that name, which is not reported here.
        // Declared types and a column's position within the key play no part, since columnsOf
        // keeps only the name and whether pk is nonzero.
        const auto held = columnsOf(db, shadow);
        if (!held.empty() && held != columnsOf(module.scratch.get(), shadow))
            return "its table " + shadow + " is not the one its module makes";
    }
    return std::nullopt;
}

bool argumentsUnparsed(std::string_view message) {
    return message.starts_with("parse error in ");
}

std::optional<std::string> moduleStatementFor(const SchemaEntry& owner, const SchemaEntry& shadow) {
    const MadeByItsModule module(owner);
    if (!module.made)
        return std::nullopt;
    std::optional<std::string> statement;
    forEachRowOn(
        module.scratch.get(),
        "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1 COLLATE NOCASE",
        [&](sqlite3_stmt* row) {
            if (const auto* sql = sqlite3_column_text(row, 0))
                statement = reinterpret_cast<const char*>(sql);
        },
        shadow.name);
    // The shadow's statement needs a second connection, since the module has already made a table
    // of that name on the first, and creating it again there would fail.
    const auto held = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    if (!statement || runFirstStatement(held.get(), shadow.sql) != SQLITE_OK)
        return std::nullopt;
    const auto made = columnsOf(module.scratch.get(), shadow.name);
    const auto read = columnsOf(held.get(), shadow.name);
    const bool sameNames =
        std::equal(made.begin(), made.end(), read.begin(), read.end(),
                   [](const auto& a, const auto& b) { return a.first == b.first; });
    // If the module makes (id, block) with id as the key, and the file's statement the same names
    // without a key, the names agree but (id, true) differs from (id, false), so the module's
    // statement is returned.
    if (!sameNames || made == read)
        return std::nullopt;
    return statement;
}

}  // namespace tavora::db

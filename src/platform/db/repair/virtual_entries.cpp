#include "platform/db/repair/virtual_entries.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

// The module a virtual table's statement names, in lower case.
std::string moduleOf(const SchemaEntry& entry) {
    const auto tokens = detail::tokenizeSql(entry.sql);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].isWord("USING"))
            return basic::lcase(tokens[i + 1].text);
    return {};
}

bool isTextModule(const std::string& module) {
    return module == "fts5" || module == "fts4" || module == "fts3";
}

// The module's own check of a virtual table, as a statement; none for a
// module that has none.
std::string checkOf(const SchemaEntry& entry) {
    const std::string module = moduleOf(entry);
    const std::string name = quoteIdentifier(entry.name);
    if (isTextModule(module))
        return "INSERT INTO main." + name + " (" + name + ") VALUES ('integrity-check')";
    if (module == "rtree" || module == "rtree_i32")
        return "SELECT rtreecheck('main', ?1)";
    return {};
}

// Whether the check `sql` of the virtual table `table` (its parameter, if
// it takes one) finds it whole: it runs, and gives no row but 'ok'.  A
// module this SQLite lacks passes.
bool passes(sqlite3* db, const std::string& sql, const std::string& table) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        const std::string message = sqlite3_errmsg(db);
        sqlite3_finalize(statement);
        return message.starts_with("no such module");
    }
    if (sqlite3_bind_parameter_count(statement) > 0)
        sqlite3_bind_text(statement, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    bool whole = true;
    int rc = sqlite3_step(statement);
    for (; rc == SQLITE_ROW; rc = sqlite3_step(statement)) {
        const auto* text = sqlite3_column_text(statement, 0);
        whole = whole && text && std::string(reinterpret_cast<const char*>(text)) == "ok";
    }
    sqlite3_finalize(statement);
    return whole && rc == SQLITE_DONE;
}

// Whether a full-text table keeps its own content: no content= option names
// another table's, or none.
bool keepsItsContent(const SchemaEntry& entry) {
    if (!isTextModule(moduleOf(entry)))
        return false;
    const auto tokens = detail::tokenizeSql(entry.sql);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i)
        if (tokens[i].isWord("content") && tokens[i + 1].text == "=")
            return false;
    return true;
}

}  // namespace

void rebuildTextIndexes(const std::filesystem::path& file, std::vector<ObjectNotMade>& named) {
    if (std::none_of(named.begin(), named.end(),
                     [](const ObjectNotMade& object) { return object.what == kIndexNotWhole; }))
        return;
    auto db = Database::open(file);
    std::erase_if(named, [&](const ObjectNotMade& object) {
        if (object.what != kIndexNotWhole)
            return false;
        SchemaEntry entry;
        entry.type = "table";
        entry.name = object.name;
        entry.sql = db.scalar("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?",
                              {object.name})
                        .toText();
        if (!keepsItsContent(entry))
            return false;
        const std::string name = quoteIdentifier(entry.name);
        db.execute("INSERT INTO main." + name + " (" + name + ") VALUES ('rebuild')");
        return passes(db.connection()->handle(), checkOf(entry), entry.name);
    });
}

bool isVirtualTable(const SchemaEntry& entry) {
    const auto tokens = detail::tokenizeSql(entry.sql);
    return entry.type == "table" && tokens.size() > 1 && tokens[0].isWord("CREATE") &&
           tokens[1].isWord("VIRTUAL");
}

namespace {

// Whether `entry` is a shadow table of the virtual table `owner`: a table
// whose name is the virtual table's, an underscore, and more.
bool isShadowOf(const SchemaEntry& entry, const SchemaEntry& owner) {
    return entry.type == "table" && entry.name.size() > owner.name.size() + 1 &&
           basic::equalsNoCase(entry.name.substr(0, owner.name.size() + 1), owner.name + "_");
}

}  // namespace

bool isShadowTable(const SchemaEntry& entry, const std::vector<SchemaEntry>& schema) {
    return std::any_of(schema.begin(), schema.end(), [&](const SchemaEntry& owner) {
        return isVirtualTable(owner) && isShadowOf(entry, owner);
    });
}

std::vector<const SchemaEntry*> shadowTablesOf(const SchemaEntry& owner,
                                               const std::vector<SchemaEntry>& schema) {
    std::vector<const SchemaEntry*> shadows;
    for (const SchemaEntry& entry : schema)
        if (isShadowOf(entry, owner))
            shadows.push_back(&entry);
    return shadows;
}

bool VirtualEntries::take(const SchemaEntry& entry) {
    if (!isVirtualTable(entry))
        return false;
    entries_.push_back(entry);
    return true;
}

void VirtualEntries::write(std::vector<ObjectNotMade>& named) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const SchemaEntry& entry : entries_)
        entries.emplace_back(entry.name, firstStatementAsWritten(entry.sql));
    writeListEntries(db_, target_,
                     "INSERT INTO main.sqlite_master (type, name, tbl_name, rootpage, sql) "
                     "VALUES ('table', ?1, ?1, 0, ?2)",
                     entries);
    for (const SchemaEntry& entry : entries_)
        if (const std::string check = checkOf(entry);
            !check.empty() && !passes(db_, check, entry.name))
            named.push_back({entry.name, kIndexNotWhole});
}

}  // namespace tavora::db

#include "platform/db/repair/virtual_use.h"

#include <sqlite3.h>

#include <vector>

#include "platform/basic/text.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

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

}  // namespace

std::optional<std::string> optionOf(const SchemaEntry& entry, std::string_view name) {
    const auto tokens = detail::tokenizeSql(entry.sql);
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

}  // namespace tavora::db

#include "platform/db/stand_ins.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/basic/text.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

// What SQLite says when a statement uses a function or collation it lacks,
// and which of the two: a function unknown, or known with other counts of
// arguments (a later SQLite's form of it).
struct Lack {
    std::string_view prefix;
    bool collation;
};
constexpr Lack kLacks[] = {{"unknown function: ", false},
                           {"no such function: ", false},
                           {"wrong number of arguments to function ", false},
                           {"no such collation sequence: ", true}};

// The name SQLite's error message says it lacks, and whether it is a
// collation's.
std::optional<std::pair<std::string, bool>> lackIn(std::string_view message) {
    for (const auto& [prefix, collation] : kLacks) {
        if (!message.starts_with(prefix))
            continue;
        std::string name(message.substr(prefix.size()));
        if (!collation && name.ends_with("()"))
            name.resize(name.size() - 2);
        if (name.empty())
            return std::nullopt;
        return std::pair{std::move(name), collation};
    }
    return std::nullopt;
}

void giveNull(sqlite3_context* context, int, sqlite3_value**) {
    sqlite3_result_null(context);
}

int orderByBytes(void*, int leftSize, const void* left, int rightSize, const void* right) {
    const auto common = static_cast<std::size_t>(std::min(leftSize, rightSize));
    if (const int order = common == 0 ? 0 : std::memcmp(left, right, common); order != 0)
        return order;
    return (leftSize > rightSize) - (leftSize < rightSize);
}

// A word before a name that makes it the name of what a statement makes
// or refers to, not a function called.
bool namesAnObject(const detail::SqlToken& before) {
    return before.isWord("TABLE") || before.isWord("EXISTS") || before.isWord("REFERENCES") ||
           before.isWord("ON") || before.isWord("INTO") || before.text == ".";
}

struct Entry {
    std::string type;
    std::string name;
    std::string table;
    std::string sql;
};

// Whether an index's statement names, within its parentheses or WHERE
// clause, a column of its table that a stand-in decides: a column of a
// stand-in collation, or a generated one of a table whose statement calls a
// stand-in (`tableCalls`).
bool namesAStoodInColumn(Database& db, const Entry& index, bool tableCalls,
                         const StandIns& standIns) {
    std::set<std::string> generated;
    if (tableCalls)
        db.forEachRow("SELECT lower(name) FROM pragma_table_xinfo(?) WHERE hidden IN (2, 3)",
                      {index.table},
                      [&](const RowView& row) { generated.insert(row.text(0)); });
    sqlite3* handle = db.connection()->handle();
    const auto tokens = detail::tokenizeSql(index.sql);
    auto token = std::find_if(tokens.begin(), tokens.end(),
                              [](const detail::SqlToken& t) { return t.text == "("; });
    for (; token != tokens.end(); ++token) {
        const char* collation = nullptr;
        if (!token->isName() ||
            sqlite3_table_column_metadata(handle, "main", index.table.c_str(),
                                          token->text.c_str(), nullptr, &collation, nullptr,
                                          nullptr, nullptr) != SQLITE_OK)
            continue;
        if ((collation && standIns.isCollation(collation)) ||
            generated.contains(basic::lcase(token->text)))
            return true;
    }
    return false;
}

}  // namespace

bool namesALackingFunction(std::string_view message) {
    return lackIn(message).has_value();
}

bool StandIns::addFor(sqlite3* db, std::string_view message) {
    const auto lack = lackIn(message);
    if (!lack)
        return false;
    const auto& [name, collation] = *lack;
    if (!(collation ? collations_ : functions_).insert(basic::lcase(name)).second)
        return false;
    const int rc =
        collation ? sqlite3_create_collation_v2(db, name.c_str(), SQLITE_UTF8, nullptr,
                                                orderByBytes, nullptr)
                  : sqlite3_create_function_v2(
                        db, name.c_str(), -1, SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS,
                        nullptr, giveNull, nullptr, nullptr, nullptr);
    return rc == SQLITE_OK;
}

std::vector<std::string> StandIns::names() const {
    std::vector<std::string> names;
    for (const auto& function : functions_)
        names.push_back(function + "()");
    for (const auto& collation : collations_)
        names.push_back("collation " + collation);
    return names;
}

bool StandIns::isCollation(std::string_view name) const {
    return collations_.contains(basic::lcase(name));
}

bool StandIns::usedBy(std::string_view sql) const {
    const auto tokens = detail::tokenizeSql(sql);
    for (std::size_t i = 0; i + 1 < tokens.size(); ++i) {
        const auto& token = tokens[i];
        const auto& next = tokens[i + 1];
        if (token.isWord("COLLATE") && next.isName() && isCollation(next.text))
            return true;
        if (token.isName() && next.text == "(" && (i == 0 || !namesAnObject(tokens[i - 1])) &&
            functions_.contains(basic::lcase(token.text)))
            return true;
    }
    return false;
}

StandInUsers usersOf(Database& db, const StandIns& standIns) {
    std::vector<Entry> entries;
    db.forEachRow(
        "SELECT type, name, tbl_name, sql FROM main.sqlite_master WHERE sql IS NOT NULL", {},
        [&](const RowView& row) {
            entries.push_back({row.text(0), row.text(1), row.text(2), row.text(3)});
        });
    std::set<std::string> callingTables;  // in lower case
    for (const auto& entry : entries)
        if (entry.type == "table" && standIns.usedBy(entry.sql))
            callingTables.insert(basic::lcase(entry.name));
    StandInUsers users;
    users.tables = callingTables;
    for (const auto& entry : entries) {
        const bool index = entry.type == "index";
        if (!index && entry.type != "table")
            continue;  // the check runs no view's or trigger's statement
        if (!standIns.usedBy(entry.sql) &&
            !(index && namesAStoodInColumn(db, entry,
                                           callingTables.contains(basic::lcase(entry.table)),
                                           standIns)))
            continue;
        users.entries.push_back(entry.type + " " + entry.name);
        if (index)
            users.indexes.insert(entry.name);
    }
    return users;
}

}  // namespace tavora::db

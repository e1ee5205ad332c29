#include "platform/db/stand_ins.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/repair/stand_in_statement.h"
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

// The names a pragma's list gives in its column `column`, in lower case.
std::set<std::string> namesListed(sqlite3* db, const char* pragma, int column) {
    std::set<std::string> names;
    sqlite3_stmt* raw = nullptr;
    sqlite3_prepare_v2(db, pragma, -1, &raw, nullptr);
    detail::StatementHandle statement(raw);
    while (statement && sqlite3_step(statement.get()) == SQLITE_ROW)
        if (const auto* name = sqlite3_column_text(statement.get(), column))
            names.insert(basic::lcase(reinterpret_cast<const char*>(name)));
    return names;
}

bool isKeyword(const detail::SqlToken& token) {
    return token.kind == detail::SqlToken::Kind::Word &&
           sqlite3_keyword_check(token.text.c_str(), static_cast<int>(token.text.size())) != 0;
}

// The functions called and collations named in the statement of a table or
// index `sql`.  In an index, every term is an expression; in a table, what
// the parentheses after CHECK, AS or DEFAULT hold.
void scanStatement(std::string_view sql, StandInNames& found) {
    const auto tokens = detail::tokenizeSql(sql);
    const bool index = tokens.size() > 1 && (tokens[1].isWord("INDEX") || tokens[1].isWord("UNIQUE"));
    std::vector<bool> expression{index};
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const auto& token = tokens[i];
        const auto* before = i > 0 ? &tokens[i - 1] : nullptr;
        if (token.isPunctuation('(')) {
            expression.push_back(expression.back() ||
                                 (before && (before->isWord("CHECK") || before->isWord("AS") ||
                                             before->isWord("DEFAULT"))));
            continue;
        }
        if (token.isPunctuation(')')) {
            if (expression.size() > 1)
                expression.pop_back();
            continue;
        }
        if (i + 1 >= tokens.size())
            break;
        if (token.isWord("COLLATE") && tokens[i + 1].isName())
            found.collations.insert(basic::lcase(tokens[i + 1].text));
        else if (expression.back() && token.isName() && tokens[i + 1].isPunctuation('(') &&
                 !isKeyword(token) && !(before && namesAnObject(*before)))
            found.functions.insert(basic::lcase(token.text));
    }
}

// Adds to `users` the keys a table's own statement makes (its UNIQUE and
// PRIMARY KEY indexes, a table without rowids' key) with a column of a
// stand-in collation: their entries carry no statement of their own.
void keysOfStandInCollations(Database& db, const StandIns& standIns, StandInUsers& users) {
    std::set<std::string> listed;  // the indexes with an entry of their own
    std::vector<std::string> tables;
    db.forEachRow("SELECT type, name FROM main.sqlite_master WHERE type IN ('table', 'index')", {},
                  [&](const RowView& row) {
                      if (row.text(0) == "index")
                          listed.insert(row.text(1));
                      else
                          tables.push_back(row.text(1));
                  });
    for (const auto& table : tables) {
        std::set<std::string> keys;
        db.forEachRow("SELECT l.name, x.coll FROM pragma_index_list(?) l, "
                      "pragma_index_xinfo(l.name) x WHERE l.origin IN ('pk', 'u') "
                      "AND x.coll IS NOT NULL",
                      {table}, [&](const RowView& row) {
                          if (standIns.isCollation(row.text(1)))
                              keys.insert(row.text(0));
                      });
        for (const auto& key : keys) {
            if (!listed.contains(key)) {
                users.keyTables.insert(basic::lcase(table));
                users.entries.push_back("table " + table);
            } else if (users.indexes.insert(key).second) {
                users.entries.push_back("index " + key);
            }
        }
    }
}

}  // namespace

void giveStandInsOfFile(Database& db, StandIns& standIns) {
    std::vector<std::string> statements;
    try {
        db.forEachRow("SELECT sql FROM main.sqlite_master WHERE type IN ('table', 'index') "
                      "AND sql IS NOT NULL",
                      {}, [&](const RowView& row) { statements.push_back(row.text(0)); });
    } catch (const basic::Error&) {
        return;
    }
    sqlite3* handle = db.connection()->handle();
    standIns.addAll(handle, standInsNeeded(handle, statements));
}

StandInNames standInsNeeded(sqlite3* db, const std::vector<std::string>& statements) {
    StandInNames used;
    for (const auto& sql : statements)
        scanStatement(sql, used);
    if (used.empty())
        return used;
    const auto functions = namesListed(db, "PRAGMA function_list", 0);
    std::erase_if(used.functions, [&](const std::string& name) { return functions.contains(name); });
    // A collation a file's statement names is listed (collation_list) once
    // SQLite has read the statement, known or not: SQLite is asked.
    std::erase_if(used.collations, [&](const std::string& name) { return knowsCollation(db, name); });
    return used;
}

bool namesALackingFunction(std::string_view message) {
    return lackIn(message).has_value();
}

bool StandIns::addFor(sqlite3* db, std::string_view message) {
    const auto lack = lackIn(message);
    return lack && add(db, lack->first, lack->second);
}

void StandIns::addAll(sqlite3* db, const StandInNames& names) {
    for (const auto& function : names.functions)
        add(db, function, false);
    for (const auto& collation : names.collations)
        add(db, collation, true);
}

bool StandIns::add(sqlite3* db, const std::string& name, bool collation) {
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
    keysOfStandInCollations(db, standIns, users);
    return users;
}

}  // namespace tavora::db

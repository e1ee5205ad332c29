/*
 * Cuts the text of a schema entry down to its first statement, tries that statement on a database
 * in memory and takes it if it makes the object the entry names. firstStatementOf does the cutting
 * and runFirstStatement the running, both by tokens rather than characters. gateEntry joins them
 * for one entry, on a scratch connection of its own, and gateList takes a whole list through it,
 * tables and views before the indexes and triggers that need them. A refusal travels up as a
 * reason in words, where none means success.
 */
#include "platform/db/repair/statement_gate.h"

#include <sqlite3.h>

#include <set>
#include <utility>
#include <vector>

#include "platform/db/connection.h"
#include "platform/db/repair/utf8_statements.h"
#include "platform/db/sql_scanner.h"

namespace tavora::db {

namespace {

using detail::SqlToken;

// Why a table made from a query is never made: its query may never end.
constexpr const char* kFromAQuery = "its statement makes it from a query, which is not run";

// The tokens sqlite3_complete() tells apart.
enum class Word { Semi, Other, Explain, Create, Temp, Trigger, End };

Word wordOf(const SqlToken& token) {
    if (token.isPunctuation(';'))
        return Word::Semi;
    if (token.kind != SqlToken::Kind::Word)
        return Word::Other;
    if (token.isWord("CREATE"))
        return Word::Create;
    if (token.isWord("TEMP") || token.isWord("TEMPORARY"))
        return Word::Temp;
    if (token.isWord("TRIGGER"))
        return Word::Trigger;
    if (token.isWord("END"))
        return Word::End;
    if (token.isWord("EXPLAIN"))
        return Word::Explain;
    return Word::Other;
}

// sqlite3_complete()'s states, and its moves between them for each token
// (blanks and comments move none): a text is complete where a ";" leads to
// Start.
enum State { Invalid, Start, Normal, Explain, Create, Trigger, Semi, End };
// Rows follow State and columns follow Word, so a change to the order of either enum must be made
// here too. For "CREATE TRIGGER t ... BEGIN SELECT 1; END;" the states run Create, Trigger, then
// Semi at the first ";", End at END and Start at the last ";". An END that does not follow a ";",
// as in CASE ... END, leaves the state at Trigger, so it cannot close the body early.
constexpr State kMoves[8][7] = {
    //            Semi   Other    Explain  Create  Temp     Trigger  End
    /* Invalid */ {Start, Normal, Explain, Create, Normal, Normal, Normal},
    /* Start   */ {Start, Normal, Explain, Create, Normal, Normal, Normal},
    /* Normal  */ {Start, Normal, Normal, Normal, Normal, Normal, Normal},
    /* Explain */ {Start, Explain, Normal, Create, Normal, Normal, Normal},
    /* Create  */ {Start, Normal, Normal, Normal, Create, Trigger, Normal},
    /* Trigger */ {Semi, Trigger, Trigger, Trigger, Trigger, Trigger, Trigger},
    /* Semi    */ {Semi, Trigger, Trigger, Trigger, Trigger, Trigger, End},
    /* End     */ {Start, Trigger, Trigger, Trigger, Trigger, Trigger, Trigger},
};

// Reads "[IF NOT EXISTS] [schema .] name" at tokens[i]: the name, when the
// schema is none or "main".
std::optional<std::string> nameAt(const std::vector<SqlToken>& tokens, std::size_t& i) {
    // On success `i` is left just past the name: for "IF NOT EXISTS main.t (a)" the name is t and
    // `i` stands at the "(". For "aux.t" there is no name.
    if (i + 2 < tokens.size() && tokens[i].isWord("IF") && tokens[i + 1].isWord("NOT") &&
        tokens[i + 2].isWord("EXISTS"))
        i += 3;
    if (i >= tokens.size() || !tokens[i].isName())
        return std::nullopt;
    std::string name = tokens[i++].text;
    if (i + 1 < tokens.size() && tokens[i].isPunctuation('.') && tokens[i + 1].isName()) {
        if (!detail::equalsIgnoringCase(name, "main"))
            return std::nullopt;
        name = tokens[i + 1].text;
        i += 2;
    }
    return name;
}

// The name a CREATE VIRTUAL TABLE statement makes; none when it is not one.
std::optional<std::string> virtualTableName(const std::vector<SqlToken>& tokens) {
    if (tokens.size() < 4 || !tokens[0].isWord("CREATE") || !tokens[1].isWord("VIRTUAL") ||
        !tokens[2].isWord("TABLE"))
        return std::nullopt;
    std::size_t i = 3;
    return nameAt(tokens, i);
}

// Whether a CREATE TABLE statement makes its table from a query.
bool makesTableFromQuery(const std::vector<SqlToken>& tokens) {
    std::size_t i = 0;
    if (i < tokens.size() && tokens[i].isWord("CREATE"))
        ++i;
    if (i < tokens.size() && (tokens[i].isWord("TEMP") || tokens[i].isWord("TEMPORARY")))
        ++i;
    if (i >= tokens.size() || !tokens[i].isWord("TABLE"))
        return false;
    ++i;
    nameAt(tokens, i);
    // A table with a column list has "(" here, so an AS within that list, as in a generated
    // column, does not count.
    return i < tokens.size() && tokens[i].isWord("AS");
}

// The objects of the list of tables of `db`, as "type name" with the name
// in lower case.
std::set<std::pair<std::string, std::string>> objectsOn(sqlite3* db) {
    std::set<std::pair<std::string, std::string>> objects;
    forEachRowOn(db, "SELECT type, lower(name) FROM main.sqlite_master", [&](sqlite3_stmt* row) {
        objects.emplace(reinterpret_cast<const char*>(sqlite3_column_text(row, 0)),
                        reinterpret_cast<const char*>(sqlite3_column_text(row, 1)));
    });
    return objects;
}

// Runs the first statement of `sql` on the scratch connection `db`, adding a
// stand-in for any name SQLite says it lacks that the scan missed: none
// when it runs, else SQLite's word.
std::optional<std::string> runOnScratch(sqlite3* db, const std::string& sql, StandIns& standIns) {
    std::string message;
    int rc = SQLITE_OK;
    while ((rc = runFirstStatement(db, sql, &message)) != SQLITE_OK &&
           standIns.addFor(db, message)) {
    }
    if (rc == SQLITE_OK)
        return std::nullopt;
    return message;
}

// What the gate makes of a virtual table's statement: prepared, never run.
std::optional<std::string> virtualRefusal(sqlite3* db, const SchemaEntry& entry,
                                          const std::vector<SqlToken>& tokens,
                                          const std::string& first) {
    const auto name = virtualTableName(tokens);
    if (!name || !detail::equalsIgnoringCase(*name, entry.name))
        return "its statement does not make the table " + entry.name;
    sqlite3_stmt* raw = nullptr;
    const int rc = sqlite3_prepare_v2(db, first.c_str(), -1, &raw, nullptr);
    detail::StatementHandle statement(raw);
    // Copied at once, since the text sqlite3_errmsg returns may be overwritten by the next call on
    // `db`.
    const std::string message = sqlite3_errmsg(db);
    if (rc == SQLITE_OK || message.starts_with("no such module"))
        return std::nullopt;
    return message;
}

}  // namespace

FirstStatement firstStatementOf(std::string_view sql) {
    const auto tokens = detail::tokenizeSql(sql);
    State state = Invalid;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Word word = wordOf(tokens[i]);
        state = kMoves[state][static_cast<int>(word)];
        if (word != Word::Semi || state != Start)
            continue;
        FirstStatement first{std::string(sql.substr(0, tokens[i].end)), false};
        // One token other than ";" settles it. "CREATE TABLE t(a);;" holds no more, as a lone ";"
        // is left, while "CREATE TABLE t(a); DROP TABLE u" does.
        for (std::size_t rest = i + 1; rest < tokens.size() && !first.moreFollows; ++rest)
            first.moreFollows = !tokens[rest].isPunctuation(';');
        return first;
    }
    return {std::string(sql), false};
}

std::string firstStatementAsWritten(std::string_view sql) {
    const std::string first = firstStatementOf(sql).text;
    const auto tokens = detail::tokenizeSql(first);
    std::size_t end = tokens.size();
    while (end > 0 && tokens[end - 1].isPunctuation(';'))
        --end;
    return end == 0 ? std::string() : first.substr(0, tokens[end - 1].end);
}

int runFirstStatement(sqlite3* db, std::string_view sql, std::string* message) {
    const std::string first = firstStatementOf(sql).text;
    // Tested before anything is prepared, so `db` is not touched and its own error message would
    // not tell of this refusal; the fixed text stands in for it.
    if (makesTableFromQuery(detail::tokenizeSql(first))) {
        if (message)
            *message = kFromAQuery;
        return SQLITE_ERROR;
    }
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, first.c_str(), -1, &raw, nullptr);
    detail::StatementHandle statement(raw);
    // A text with no statement in it, such as an empty one, prepares to a null handle with
    // SQLITE_OK: nothing is run and the call succeeds.
    if (rc == SQLITE_OK && statement) {
        do
            rc = sqlite3_step(statement.get());
        while (rc == SQLITE_ROW);
        // A finished run is turned into SQLITE_OK, so callers have one value to test for success.
        if (rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    if (rc != SQLITE_OK && message)
        *message = sqlite3_errmsg(db);
    return rc;
}

void forbidAttaching(sqlite3* db) {
    // Both settings belong to this connection alone, and must be made before a file's statement
    // runs on it.
    sqlite3_limit(db, SQLITE_LIMIT_ATTACHED, 0);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
}

GatedEntry gateEntry(const SchemaEntry& entry, const std::string& tableSql,
                     const StandInNames& standIns) {
    // Passed on uncut and untried: SQLite keeps names beginning with "sqlite_" for itself, so a
    // CREATE statement for one would fail on the scratch connection.
    if (isInternal(entry.name))
        return {entry.sql, false, std::nullopt};
    auto [first, heldMore] = firstStatementOf(entry.sql);
    const auto refused = [&](std::string why) { return GatedEntry{{}, heldMore, std::move(why)}; };
    if (rowlessTextNotUtf8(entry))
        return refused(kNotUtf8);
    const auto tokens = detail::tokenizeSql(first);
    const auto scratch = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    StandIns added;
    added.addAll(scratch.get(), standIns);
    if (entry.type == "table" && tokens.size() > 1 && tokens[1].isWord("VIRTUAL")) {
        if (auto why = virtualRefusal(scratch.get(), entry, tokens, first))
            return refused(std::move(*why));
        return {std::move(first), heldMore, std::nullopt};
    }
    // The result is not looked at: if the table cannot be made, the entry's own statement is still
    // tried below and meets the lack of it. The table must be there before `before` is taken, or
    // it would count as made by the entry.
    if (entry.type == "index" || entry.type == "trigger")
        runOnScratch(scratch.get(), tableSql, added);
    const auto before = objectsOn(scratch.get());
    if (auto why = runOnScratch(scratch.get(), first, added))
        return refused(std::move(*why));
    std::vector<std::pair<std::string, std::string>> made;
    // What is new is found by comparing the two lists. "CREATE TABLE t(a UNIQUE)" adds the table t
    // and the index sqlite_autoindex_t_1; the second is SQLite's own and is passed over, which
    // leaves one. A CREATE TEMP TABLE adds nothing to main's list, so it leaves none and is
    // refused.
    for (const auto& object : objectsOn(scratch.get()))
        if (!before.contains(object) && !isInternal(object.second))
            made.push_back(object);
    if (made.size() != 1 || made[0].first != entry.type ||
        !detail::equalsIgnoringCase(made[0].second, entry.name))
        return refused("its statement does not make the " + entry.type + " " + entry.name);
    return {std::move(first), heldMore, std::nullopt};
}

StandInNames standInsOfList(const std::vector<SchemaEntry>& entries) {
    std::vector<std::string> statements;
    // An entry without text, such as an index SQLite makes for a UNIQUE column, has nothing to
    // scan.
    for (const auto& entry : entries)
        if ((entry.type == "table" || entry.type == "index") && !entry.sql.empty())
            statements.push_back(firstStatementOf(entry.sql).text);
    const auto db = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return standInsNeeded(db.get(), statements);
}

void gateList(std::vector<SchemaEntry>& schema, const std::vector<SchemaEntry>& expected,
              const StandInNames& standIns, std::vector<ObjectNotMade>& named) {
    // The file's own table comes before the program's, but a refused one is passed over, so the
    // index or trigger is then tried on the program's table of that name. Views count because a
    // trigger may stand on one. With neither found the text is empty and no table is made.
    const auto tableSqlOf = [&](const std::string& table) -> std::string {
        const std::vector<SchemaEntry>& listed = schema;
        for (const auto* entries : {&listed, &expected})
            for (const auto& entry : *entries)
                if ((entry.type == "table" || entry.type == "view") && !entry.refused &&
                    detail::equalsIgnoringCase(entry.name, table))
                    return entry.sql;
        return {};
    };
    // The first pass must be complete before the second: tableSqlOf reads the `sql` and `refused`
    // that it sets, so an index is tried on its table as cut to one statement. Views can go with
    // the tables, since SQLite makes a view without looking up what it reads from.
    for (const bool onATable : {false, true})
        for (auto& entry : schema) {
            if (entry.sql.empty() || (entry.type == "index" || entry.type == "trigger") != onATable)
                continue;
            auto gated = gateEntry(entry, onATable ? tableSqlOf(entry.table) : std::string(),
                                   standIns);
            if (gated.refused) {
                // A refused entry keeps its text as it was, and is not added to `named` even if it
                // held more.
                entry.refused = std::move(gated.refused);
                continue;
            }
            entry.sql = std::move(gated.sql);
            if (gated.heldMore)
                named.push_back({entry.name, kHeldMore});
        }
}

}  // namespace tavora::db

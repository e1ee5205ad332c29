#include "platform/db/repair/tables_made.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/stand_in_statement.h"
#include "platform/db/result_codes.h"
#include "platform/db/stand_ins.h"

namespace tavora::db {

namespace {

// Runs `sql` on `db`: what SQLite says of a statement it refuses for the
// table alone (endsOnlyTheObject), none when it runs; any other failure
// raises the mapped error, naming `target`.
std::optional<std::string> refusal(sqlite3* db, const std::string& sql,
                                   const std::filesystem::path& target) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    if (rc == SQLITE_OK)
        return std::nullopt;
    if (endsOnlyTheObject(rc))
        return text;
    raiseSqliteError(rc, db, target.string());
}

// Whether a PRIMARY KEY or UNIQUE of the table `createTable` makes uses a
// collation `db` lacks: the statement made on a connection of its own in
// memory, given stand-ins for what it lacks, tells each key's collations.
bool keyUsesUnknownCollation(const std::string& table, const std::string& createTable,
                             sqlite3* db) {
    auto scratch = openSqliteFile(":memory:", SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    StandIns standIns;
    std::optional<std::string> refused;
    while ((refused = refusal(scratch.get(), createTable, ":memory:")) &&
           standIns.addFor(scratch.get(), *refused)) {
    }
    bool unknown = false;
    forEachRowOn(
        scratch.get(),
        "SELECT x.coll FROM pragma_index_list(?1) l, pragma_index_xinfo(l.name) x "
        "WHERE l.origin IN ('pk', 'u') AND x.key = 1 AND x.coll IS NOT NULL",
        [&](sqlite3_stmt* row) {
            const auto* coll = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            unknown = unknown || !knowsCollation(db, coll ? coll : "");
        },
        table);
    return unknown;
}

}  // namespace

std::optional<std::string> TablesMade::make(const SchemaEntry& entry) {
    const auto refused = refusal(db_, entry.sql, target_);
    if (!refused)
        return std::nullopt;
    if (namesALackingFunction(*refused)) {
        const std::string standIn = standInStatement(entry.sql, db_);
        if (!refusal(db_, standIn, target_)) {
            if (const auto fails = givenBackFails(entry)) {
                execOn(db_, target_, ("DROP TABLE main." + quoteIdentifier(entry.name)).c_str());
                notMade_.push_back(basic::lcase(entry.name));
                named_.push_back({entry.name, "could not be made again: " + *fails});
                return fails;
            }
            StandIn made{
                entry.name, entry.sql, {}, keyUsesUnknownCollation(entry.name, entry.sql, db_)};
            forEachRowOn(
                db_, "SELECT name FROM pragma_table_info(?1)",
                [&](sqlite3_stmt* row) {
                    made.columns.emplace_back(
                        reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
                },
                entry.name);
            if (made.keyUnknown)
                named_.push_back({entry.name,
                                  "its rows are set aside: a key of it uses a "
                                  "collation this SQLite lacks (" +
                                      *refused + ")"});
            standIns_.push_back(std::move(made));
            return std::nullopt;
        }
    }
    notMade_.push_back(basic::lcase(entry.name));
    named_.push_back({entry.name, "could not be made again: " + *refused});
    return refused;
}

// The table's own statement is given back under writable_schema once its
// rows are in, and shows an error only at the next statement: it is tried
// first, in a savepoint of its own, and the stand-in's written again.
std::optional<std::string> TablesMade::givenBackFails(const SchemaEntry& entry) {
    const std::string update =
        "UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2";
    std::string standIn;
    forEachRowOn(
        db_, "SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
        [&](sqlite3_stmt* row) {
            standIn = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        },
        entry.name);
    const auto failed = inObjectSavepoint(db_, target_, [&] {
        writeListEntries(db_, target_, update, {{entry.sql, entry.name}});
        return loads(db_, entry.name);
    });
    if (failed)
        return failed->message;
    writeListEntries(db_, target_, update, {{standIn, entry.name}});
    return std::nullopt;
}

const TablesMade::StandIn* TablesMade::standInOf(const std::string& table) const {
    const auto found = std::find_if(standIns_.begin(), standIns_.end(), [&](const StandIn& made) {
        return basic::equalsNoCase(made.name, table);
    });
    return found == standIns_.end() ? nullptr : &*found;
}

bool TablesMade::takesRows(const std::string& table) const {
    const auto* standIn = standInOf(table);
    return !(standIn && standIn->keyUnknown) &&
           std::find(notMade_.begin(), notMade_.end(), basic::lcase(table)) == notMade_.end();
}

SalvageTree TablesMade::asMade(const SalvageTree& tree) const {
    SalvageTree made = tree;
    if (const auto* standIn = standInOf(tree.name))
        for (std::size_t i = 0; i < made.fieldColumns.size() && i < standIn->columns.size(); ++i)
            if (made.fieldColumns[i].empty())
                made.fieldColumns[i] = standIn->columns[i];
    return made;
}

void TablesMade::giveBackStatements() {
    std::vector<std::pair<std::string, std::string>> statements;
    for (const StandIn& made : standIns_)
        statements.emplace_back(made.fileSql, made.name);
    writeListEntries(db_, target_,
                     "UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2",
                     statements);
}

}  // namespace tavora::db

#include "platform/db/repair/tables_made.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/stand_in_statement.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/result_codes.h"
#include "platform/db/stand_ins.h"

namespace tavora::db {

namespace {

// Runs the first statement of `sql` on `db`: what SQLite says of a
// statement it refuses for the table alone (endsOnlyTheObject), none when
// it runs; any other failure raises the mapped error, naming `target`.
std::optional<std::string> refusalOn(sqlite3* db, const std::string& sql,
                                   const std::filesystem::path& target) {
    std::string text;
    const int rc = runFirstStatement(db, sql, &text);
    if (rc == SQLITE_OK)
        return std::nullopt;
    if (endsOnlyTheObject(rc))
        return text;
    raiseSqliteError(rc, db, target.string());
}

}  // namespace

std::optional<std::string> TablesMade::make(const SchemaEntry& entry) {
    if (entry.refused) {
        notMade_.push_back(basic::lcase(entry.name));
        named_.push_back({entry.name, "could not be made again: " + *entry.refused});
        return entry.refused;
    }
    const auto refused = refusalOn(db_, entry.sql, target_);
    if (!refused)
        return std::nullopt;
    if (namesALackingFunction(*refused)) {
        const std::string standIn = standInStatement(entry.sql, db_);
        if (!refusalOn(db_, standIn, target_)) {
            if (const auto fails = givenBackFails(entry)) {
                execOn(db_, target_, ("DROP TABLE main." + quoteIdentifier(entry.name)).c_str());
                notMade_.push_back(basic::lcase(entry.name));
                named_.push_back({entry.name, "could not be made again: " + *fails});
                return fails;
            }
            StandIn made{entry.name, entry.sql, {}};
            forEachRowOn(
                db_, "SELECT name FROM pragma_table_info(?1)",
                [&](sqlite3_stmt* row) {
                    made.columns.emplace_back(
                        reinterpret_cast<const char*>(sqlite3_column_text(row, 0)));
                },
                entry.name);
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
// first, in a savepoint of its own, and the stand-in's written again.  The
// list is what is read there, not the table: a query of a table whose key
// uses a collation this SQLite lacks has no plan on this connection.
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
        writeListEntries(db_, target_, update, {{firstStatementAsWritten(entry.sql), entry.name}});
        return loads(db_, "sqlite_master");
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
    return std::find(notMade_.begin(), notMade_.end(), basic::lcase(table)) == notMade_.end();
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
        statements.emplace_back(firstStatementAsWritten(made.fileSql), made.name);
    writeListEntries(db_, target_,
                     "UPDATE main.sqlite_master SET sql = ?1 WHERE type = 'table' AND name = ?2",
                     statements);
}

}  // namespace tavora::db

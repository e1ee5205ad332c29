#include "platform/db/repair/tables_made.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/stand_in_statement.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/result_codes.h"
#include "platform/db/stand_ins.h"

namespace tavora::db {

namespace {

// Runs the first statement of `sql` on `db`: what SQLite says of a
// statement it refuses (its text, SQLITE_ERROR), none when it runs; any
// other failure raises the mapped error, naming `target`.
std::optional<std::string> refusal(sqlite3* db, const std::string& sql,
                                   const std::filesystem::path& target) {
    std::string text;
    const int rc = runFirstStatement(db, sql, &text);
    if (rc == SQLITE_OK)
        return std::nullopt;
    if ((rc & 0xff) == SQLITE_ERROR)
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
    const auto refused = refusal(db_, entry.sql, target_);
    if (!refused)
        return std::nullopt;
    if (namesALackingFunction(*refused)) {
        const std::string standIn = standInStatement(entry.sql, db_);
        if (!refusal(db_, standIn, target_)) {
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

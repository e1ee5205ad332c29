#include "platform/db/file_check.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <optional>
#include <set>
#include <string_view>

#include "platform/basic/text.h"
#include "platform/db/connection.h"
#include "platform/db/database.h"
#include "platform/db/pages_accounted.h"
#include "platform/db/program_objects.h"
#include "platform/db/repair/table_statement.h"
#include "platform/db/result_codes.h"
#include "platform/db/stand_ins.h"

namespace tavora::db {

namespace {

std::atomic<int> checkPrepares{0};

// A line for each column of a program table of `db` (one of `users`, as
// "table P") that the program's schema gives it and whose definition uses
// one of `standIns`, naming its table.
std::vector<std::string> programColumnsLacking(Database& db, const StandIns& standIns,
                                               const std::vector<std::string>& users,
                                               const ProgramSchema& programSchema) {
    std::vector<std::string> lines;
    constexpr std::string_view kTable = "table ";
    for (const auto& user : users) {
        if (!user.starts_with(kTable))
            continue;
        const std::string table = user.substr(kTable.size());
        const auto columns = programColumnsOf(programSchema, table);
        const auto statement = readTableStatement(
            db.scalar("SELECT sql FROM main.sqlite_master WHERE type = 'table' AND name = ?1",
                      {table})
                .toTextOrEmpty());
        for (const auto& column : statement ? statement->columns : std::vector<ColumnDefinition>{})
            if (columns.contains(basic::lcase(column.name)) && standIns.usedBy(column.text))
                lines.push_back("the program's column " + column.name +
                                " uses a name this program lacks in " + table);
    }
    return lines;
}

// Which lines of SQLite's report are damage.
class Findings {
  public:
    Findings(StandInUsers standIns, const ProgramSchema& programSchema)
        : standIns_(std::move(standIns)), programSchema_(programSchema) {}

    bool isDamage(std::string_view line) {
        if (line.empty() || line == "ok")
            return false;
        if (const auto index = indexOf(line); index && standIns_.indexes.contains(*index))
            return false;
        // Rows ordered by a collation this SQLite lacks are out of the
        // stand-in's order.
        constexpr std::string_view order = "row not in PRIMARY KEY order for ";
        if (line.starts_with(order) &&
            standIns_.keyTables.contains(basic::lcase(line.substr(order.size()))))
            return false;
        constexpr std::string_view check = "CHECK constraint failed in ";
        if (line.starts_with(check)) {
            // A CHECK that calls a stand-in was not computed as its writer
            // computed it: its finding tells nothing, of any table.
            const std::string table = basic::lcase(line.substr(check.size()));
            if (standIns_.tables.contains(table))
                return false;
            if (!programTables_)
                programTables_ = programObjectsOf(programSchema_, "table");
            return programTables_->contains(table);
        }
        return true;
    }

  private:
    // The index a line of an index's entries against its rows names.
    static std::optional<std::string> indexOf(std::string_view line) {
        for (const std::string_view prefix :
             {"wrong # of entries in index ", "non-unique entry in index "})
            if (line.starts_with(prefix))
                return std::string(line.substr(prefix.size()));
        constexpr std::string_view missing = " missing from index ";
        if (const auto at = line.find(missing); line.starts_with("row ") && at != line.npos)
            return std::string(line.substr(at + missing.size()));
        return std::nullopt;
    }

    const StandInUsers standIns_;
    const ProgramSchema& programSchema_;
    std::optional<std::set<std::string>> programTables_;  // made when a CHECK line asks
};

[[noreturn]] void raise(int rc, sqlite3* handle, const std::filesystem::path& path) {
    raiseSqliteError(rc, handle, path.string());
}

// Reads SQLite's report of a check (`statement`) into `check`: each line
// that is damage, and the first answer holding one, whole.
void readReport(sqlite3* handle, sqlite3_stmt* statement, Findings& findings, FileCheck& check,
                const std::filesystem::path& path) {
    for (;;) {
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_DONE)
            break;
        if (rc != SQLITE_ROW) {
            if (errorNumberFor(sqlite3_extended_errcode(handle), sqlite3_errmsg(handle)) !=
                err::DatabaseDamaged)
                raise(rc, handle, path);
            check.findings.emplace_back(sqlite3_errmsg(handle));
            check.damage = check.damage.value_or(check.findings.back());
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        const std::string_view report = text ? text : "";
        // The pages' findings come as one text, a line each.
        bool damaged = false;
        for (std::size_t from = 0; from <= report.size();) {
            const auto end = std::min(report.find('\n', from), report.size());
            const std::string_view line = report.substr(from, end - from);
            if (findings.isDamage(line)) {
                damaged = true;
                // The heading of the pages' findings is none itself.
                if (!line.starts_with("*** in database "))
                    check.findings.emplace_back(line);
            }
            from = end + 1;
        }
        if (damaged && !check.damage)
            check.damage = std::string(report);
    }
}

}  // namespace

int detail::checkPreparesSoFar() {
    return checkPrepares;
}

FileCheck checkFile(const std::filesystem::path& path, CheckDepth depth,
                    const ProgramSchema& programSchema) {
    // Opened for writing: SQLite reads a table's CHECK constraints only
    // where it may write.  It is told to write nothing.
    auto db = Database::open(path);
    sqlite3* handle = db.connection()->handle();
    if (const int rc = sqlite3_exec(handle, "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        raise(rc, handle, path);
    const std::string pragma =
        std::string(depth == CheckDepth::Pages ? "PRAGMA quick_check("
                                               : "PRAGMA integrity_check(") +
        std::to_string(INT_MAX) + ")";
    StandIns standIns;
    giveStandInsOfFile(db, standIns);
    detail::StatementHandle statement;
    // Each failed prepare names one more name the scan missed.
    for (;;) {
        sqlite3_stmt* raw = nullptr;
        ++checkPrepares;
        const int rc = sqlite3_prepare_v2(handle, pragma.c_str(), -1, &raw, nullptr);
        statement.reset(raw);
        if (rc == SQLITE_OK)
            break;
        if (!standIns.addFor(handle, sqlite3_errmsg(handle)))
            raise(rc, handle, path);
    }
    FileCheck check;
    StandInUsers users;
    if (!standIns.empty()) {
        users = usersOf(db, standIns);
        check.standIns = standIns.names();
        check.usingStandIns = users.entries;
    }
    // The program's own definitions use no name this SQLite lacks: one of
    // its columns that does was written over.
    check.findings = programColumnsLacking(db, standIns, check.usingStandIns, programSchema);
    if (!check.findings.empty())
        check.damage = check.findings.front();
    Findings findings(std::move(users), programSchema);
    readReport(handle, statement.get(), findings, check, path);
    // Where SQLite may have checked the trees alone, its check of the list
    // of tables checks the list of free pages, and the count of pages
    // tells whether a page is both free and a tree's, or neither.
    if (!check.damage && checkMayLeaveOutFreePages(db)) {
        const std::string listAndFreePages =
            std::string(depth == CheckDepth::Pages ? "PRAGMA quick_check"
                                                   : "PRAGMA integrity_check") +
            "(sqlite_master)";
        sqlite3_stmt* raw = nullptr;
        if (const int rc = sqlite3_prepare_v2(handle, listAndFreePages.c_str(), -1, &raw, nullptr);
            rc != SQLITE_OK)
            raise(rc, handle, path);
        statement.reset(raw);
        readReport(handle, statement.get(), findings, check, path);
        if (!check.damage)
            if (auto unaccounted = pagesNotAccounted(db)) {
                check.findings.push_back(*unaccounted);
                check.damage = std::move(unaccounted);
            }
    }
    return check;
}

}  // namespace tavora::db

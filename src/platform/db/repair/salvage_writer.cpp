#include "platform/db/repair/salvage.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/text.h"
#include "platform/db/fault_injection.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/counters_kept.h"
#include "platform/db/repair/key_witness.h"
#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/repeated_keys.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/stored_fields.h"
#include "platform/db/repair/tables_made.h"
#include "platform/db/repair/unplaced_rows.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/write_back.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

using file_format::PageRow;

namespace {

// Writes the salvage into a new file through SQLite.
class SalvageWriter {
  public:
    SalvageWriter(const SalvageStages& stages, const std::filesystem::path& target,
                  const std::filesystem::path& unplaced)
        : stages_(stages),
          target_(target),
          db_(openSqliteFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)),
          tables_(db_.get(), target),
          virtuals_(db_.get(), target),
          unplaced_(unplaced, stages.read.pageFile.textEncoding()) {}

    SalvageReport run(std::optional<int> version) {
        const auto& schema = stages_.claims.schema;
        const auto& lost = stages_.claims.lost;
        if (const auto pageSize = stages_.read.source.integer("PRAGMA page_size"))
            exec("PRAGMA main.page_size = " + std::to_string(*pageSize));
        // A file of the repair's own, replaced whole on any failure: its
        // journal in memory (kept only so that a statement a constraint
        // stops, an index the rows break, is undone whole), and no waits for
        // the disk until it is synced.
        exec("PRAGMA main.journal_mode = MEMORY");
        exec("PRAGMA main.synchronous = OFF");
        exec("BEGIN");
        // A table of an entry SQLite no longer takes (a person's own: the
        // program's are made as the program makes them) is left out, its
        // rows set aside and the table named; of two entries of one name,
        // the first's is made.
        std::size_t tables = 0;
        std::optional<std::string> refused;
        std::set<std::string> made;
        for (const auto& entry : schema) {
            if (entry.type == "table" && !isInternal(entry.name) && !entry.sql.empty() &&
                made.insert(basic::lcase(entry.name)).second) {
                if (virtuals_.take(entry))
                    ++tables;
                else if (const auto problem = tables_.make(entry))
                    refused = problem;
                else
                    ++tables;
            }
        }
        // A schema whose entries are none of the four kinds, or whose tables
        // SQLite takes none of, was read wrongly (with the wrong text
        // encoding, say): nothing would be kept.
        if (tables == 0 &&
            (refused || std::none_of(schema.begin(), schema.end(), [](const SchemaEntry& entry) {
                 return entry.type == "table" || entry.type == "index" || entry.type == "view" ||
                        entry.type == "trigger";
             })))
            throw basic::Error(err::DatabaseDamaged, "The list of tables cannot be read" +
                                                         (refused ? " (" + *refused + ")" : ""));
        for (const auto& entry : lost)
            if (entry.type == "table")
                if (const auto problem = tables_.make(entry))
                    refused = problem;
        SalvageReport report = copyRows();
        report.notMade = tables_.named();
        report.notMade.insert(report.notMade.end(), stages_.claims.notMade.begin(),
                              stages_.claims.notMade.end());
        // The disk writes the rows while the indexes are made.
        startWritingBack(target_);
        report.tablesMissing = report.tablesMissing || refused.has_value();
        // How many rows a lost table had only a whole index of it tells.
        for (const auto& entry : lost)
            if (entry.type == "table")
                report.rowsBefore.try_emplace(entry.name, -1);
        // The indexes, views and triggers are made on the tables as the
        // file made them: one SQLite cannot compute is named.
        tables_.giveBackStatements();
        for (const char* type : {"index", "view", "trigger"})
            for (const auto* entries : {&schema, &lost})
                for (const auto& entry : *entries)
                    if (entry.type == type && !entry.sql.empty())
                        makeIndexOrView(entry, report);
        virtuals_.write(report, schema);
        unplaced_.finish();
        report.unplacedRows = unplaced_.count();
        if (!version)
            version = stages_.read.source.integer("PRAGMA user_version");
        if (version)
            exec("PRAGMA main.user_version = " + std::to_string(*version));
        detail::noteWrite("salvage committed");
        exec("COMMIT");
        return report;
    }

  private:
    void exec(const std::string& sql) {
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK)
            raiseSqliteError(rc, db_.get(), target_.string());
    }

    // An index, view or trigger SQLite cannot make (its text damaged, or
    // one it cannot run) is left out and named rather than losing the rows.
    // A UNIQUE index the rows break is made once the rows of each key it
    // finds twice are set aside: those a whole index denies, else all.
    // One the statement gate refused is never run.
    void makeIndexOrView(const SchemaEntry& entry, SalvageReport& report) {
        if (entry.refused) {
            report.notMade.push_back({entry.name, "could not be made again: " + *entry.refused});
            return;
        }
        for (bool again = false;; again = true) {
            exec("SAVEPOINT entry");
            std::string text;
            const int rc = runFirstStatement(db_.get(), entry.sql, &text);
            const int primary = rc & 0xff;
            if (rc != SQLITE_OK && !endsOnlyTheObject(rc))
                raiseSqliteError(rc, db_.get(), target_.string());
            exec(rc == SQLITE_OK ? "RELEASE entry" : "ROLLBACK TO entry; RELEASE entry");
            if (rc == SQLITE_OK)
                return;
            if (primary == SQLITE_CONSTRAINT && !again && setAsideRepeatedKeys(entry, report))
                continue;
            report.notMade.push_back({entry.name, "could not be made again: " + text});
            return;
        }
    }

    // Sets aside the rows of each key the UNIQUE index `entry` finds twice
    // that a whole index denies, or every row of the key
    // (rowsOfRepeatedKeysSetAside); false when none is found.
    bool setAsideRepeatedKeys(const SchemaEntry& entry, SalvageReport& report) {
        const auto& trees = stages_.claims.trees;
        const auto tree = std::find_if(trees.begin(), trees.end(), [&](const SalvageTree& tree) {
            return tree.copied && basic::equalsNoCase(tree.name, entry.table);
        });
        if (tree == trees.end() || tree->rowidColumn.empty())
            return false;
        const auto keys = rowidsOfRepeatedKeys(db_.get(), tree->name, tree->rowidColumn, entry.sql);
        if (keys.empty())
            return false;
        const auto i = static_cast<std::size_t>(tree - trees.begin());
        const auto aside = rowsOfRepeatedKeysSetAside(stages_.claims, stages_.evidence.placement, i,
                                                      stages_.verdicts.placed[i], keys);
        if (!aside)
            return false;
        const auto remove = prepareOn(db_.get(),
                                      ("DELETE FROM main." + quoteIdentifier(tree->name) +
                                       " WHERE " + quoteIdentifier(tree->rowidColumn) + " = ?1")
                                          .c_str(),
                                      target_);
        for (const AsideRow& row : *aside) {
            sqlite3_reset(remove.get());
            checkBound(remove.get(), sqlite3_bind_int64(remove.get(), 1, row.row.cell->rowid));
            if (const int rc = sqlite3_step(remove.get()); rc != SQLITE_DONE)
                raiseSqliteError(rc, db_.get(), target_.string());
            unplaced_.add(row.row.page, row.row.cell->rowid,
                          *file_format::decodeRecord(row.row.cell->payload), row.reason);
        }
        const auto count = static_cast<std::int64_t>(aside->size());
        report.rowsAfter[tree->name] -= count;
        report.setAsideFrom[tree->name] += count;
        return true;
    }

    // Writes the rows placed, each table's, and sets aside the others and
    // any a table refuses.
    SalvageReport copyRows() {
        const auto& trees = stages_.claims.trees;
        const auto& verdicts = stages_.verdicts;
        const auto& census = stages_.census;
        const std::uint32_t encoding = stages_.read.pageFile.textEncoding();
        SalvageReport report;
        report.rowsBefore = verdicts.rowsBefore;
        report.setAsideFrom = census.setAsideFrom;
        report.ownedByNoTable = census.ownedByNoTable;
        report.unaccounted = census.unaccounted;
        for (std::size_t i = 0; i < trees.size(); ++i) {
            const auto& placed = verdicts.placed[i];
            if (placed.empty())
                continue;
            // A table not made, or that no row can go in, takes none: its
            // rows are set aside, told as its own.
            if (!tables_.takesRows(trees[i].name)) {
                for (const PageRow& row : placed)
                    unplaced_.add(row.page, row.cell->rowid,
                                  *file_format::decodeRecord(row.cell->payload),
                                  why::kTableNotMade);
                report.setAsideFrom[trees[i].name] += static_cast<std::int64_t>(placed.size());
                continue;
            }
            const SalvageTree table = tables_.asMade(trees[i]);
            // The rows of a key they repeat, found before any is written.
            const auto repeated =
                rowsOfRepeatedKeysRead(db_.get(), stages_.claims, stages_.evidence.placement, i,
                                       table, placed, sqliteEncoding(encoding));
            std::vector<PageRow> notWritten;
            std::set<const file_format::Cell*> apart;
            for (const AsideRow& row : repeated) {
                apart.insert(row.row.cell);
                notWritten.push_back(row.row);
                unplaced_.add(row.row.page, row.row.cell->rowid,
                              *file_format::decodeRecord(row.row.cell->payload), row.reason);
            }
            RowInserter inserter(db_.get(), target_, table, encoding, placed.size());
            for (const PageRow& row : placed)
                if (!apart.contains(row.cell))
                    inserter.add(row);
            inserter.finish();
            report.rowsAfter[trees[i].name] = static_cast<std::int64_t>(
                placed.size() - inserter.refused().size() - repeated.size());
            for (const PageRow& row : inserter.refused())
                unplaced_.add(row.page, row.cell->rowid,
                              *file_format::decodeRecord(row.cell->payload), why::kRefused);
            if (!inserter.refused().empty() || !repeated.empty())
                report.setAsideFrom[trees[i].name] +=
                    static_cast<std::int64_t>(inserter.refused().size() + repeated.size());
            notWritten.insert(notWritten.end(), inserter.refused().begin(),
                              inserter.refused().end());
            // A row whose stored generated field is not what the table
            // computes is taken out again: kept, it would read otherwise
            // than the file held it.
            const auto differing =
                StoredFields(db_.get(), target_, table, encoding).takeDiffering(placed,
                                                                               notWritten);
            for (const PageRow& row : differing)
                unplaced_.add(row.page, row.cell->rowid,
                              *file_format::decodeRecord(row.cell->payload),
                              why::kStoredFieldDiffers);
            if (!differing.empty()) {
                const auto count = static_cast<std::int64_t>(differing.size());
                report.rowsAfter[trees[i].name] -= count;
                report.setAsideFrom[trees[i].name] += count;
            }
            // A table that refuses a row may have a page of another table
            // among its own: how many rows it held is not known, unless its
            // indexes tell.
            if (!inserter.refused().empty() && !verdicts.witnessed[i])
                report.rowsBefore[trees[i].name] = -1;
        }
        for (const AsideRow& aside : verdicts.aside)
            unplaced_.add(aside.row.page, aside.row.cell->rowid,
                          *file_format::decodeRecord(aside.row.cell->payload), aside.reason);
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].name == "sqlite_sequence")
                keepCounters(db_.get(), target_, stages_.evidence.placement.trees[i].rows,
                             sqliteEncoding(encoding));
        // A page of the list not read may have named a person's tables,
        // whether or not the program's schema tells its own.
        report.tablesMissing = !stages_.evidence.listWhole;
        return report;
    }

    const SalvageStages& stages_;
    std::filesystem::path target_;
    detail::ConnectionHandle db_;
    TablesMade tables_;
    VirtualEntries virtuals_;
    UnplacedRows unplaced_;
};
}  // namespace

SalvageReport writeSalvage(const SalvageStages& stages, const std::filesystem::path& target,
                           const std::filesystem::path& unplaced, std::optional<int> version) {
    return SalvageWriter(stages, target, unplaced).run(version);
}

std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file) {
    std::map<std::string, std::int64_t> counts;
    try {
        SalvageSource source(file);
        std::vector<std::string> names;
        source.forEachRow(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND "
            "substr(name, 1, 7) <> 'sqlite_'",
            [&](sqlite3_stmt* row) {
                if (const auto* name = sqlite3_column_text(row, 0))
                    names.emplace_back(reinterpret_cast<const char*>(name));
            });
        for (const auto& table : names) {
            std::int64_t rows = -1;
            for (const char* how : {"", " NOT INDEXED"}) {
                const auto found =
                    source.integer("SELECT count(*) FROM " + quoteIdentifier(table) + how);
                rows = std::max(rows, found.value_or(-1));
            }
            counts[table] = rows;
        }
    } catch (const basic::Error&) {
        // Not even openable: nothing can be counted.
    }
    return counts;
}

}  // namespace tavora::db

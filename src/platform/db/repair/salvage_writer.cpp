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
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/unplaced_rows.h"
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
          unplacedPath_(unplaced),
          db_(openSqliteFile(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) {}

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
        // rows set aside; of two entries of one name, the first's is made.
        std::size_t tables = 0;
        std::optional<std::string> refused;
        std::set<std::string> made;
        for (const auto& entry : schema) {
            if (entry.type == "table" && !isInternal(entry.name) && !entry.sql.empty() &&
                made.insert(basic::lcase(entry.name)).second) {
                if (const auto problem = makeTable(entry.sql))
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
                if (const auto problem = makeTable(entry.sql))
                    refused = problem;
        SalvageReport report = copyRows();
        report.notMade.insert(report.notMade.end(), stages_.claims.notMade.begin(),
                              stages_.claims.notMade.end());
        // The disk writes the rows while the indexes are made.
        startWritingBack(target_);
        report.tablesMissing = report.tablesMissing || refused.has_value();
        // How many rows a lost table had only a whole index of it tells.
        for (const auto& entry : lost)
            if (entry.type == "table")
                report.rowsBefore.try_emplace(entry.name, -1);
        for (const char* type : {"index", "view", "trigger"})
            for (const auto* entries : {&schema, &lost})
                for (const auto& entry : *entries)
                    if (entry.type == type && !entry.sql.empty())
                        makeIndexOrView(entry.sql);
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

    // Makes a table; the schema's own text may be damaged: what SQLite
    // says of a statement it refuses.
    std::optional<std::string> makeTable(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, &message);
        const std::string text = message ? message : "";
        sqlite3_free(message);
        if (rc == SQLITE_OK)
            return std::nullopt;
        if ((rc & 0xff) == SQLITE_ERROR)
            return text;
        raiseSqliteError(rc, db_.get(), target_.string());
    }

    // An index that the rows break (a UNIQUE index made over rows that
    // were never the table's), or a view or trigger whose text is damaged,
    // is left out rather than losing the rows.
    void makeIndexOrView(const std::string& sql) {
        exec("SAVEPOINT entry");
        const int rc = sqlite3_exec(db_.get(), sql.c_str(), nullptr, nullptr, nullptr);
        const int primary = rc & 0xff;
        if (rc != SQLITE_OK && primary != SQLITE_ERROR && primary != SQLITE_CONSTRAINT)
            raiseSqliteError(rc, db_.get(), target_.string());
        exec(rc == SQLITE_OK ? "RELEASE entry" : "ROLLBACK TO entry; RELEASE entry");
    }

    // Writes the rows placed, each table's, and sets aside the others and
    // any a table refuses.
    SalvageReport copyRows() {
        const auto& trees = stages_.claims.trees;
        const auto& verdicts = stages_.verdicts;
        const auto& census = stages_.census;
        const std::uint32_t encoding = stages_.read.pageFile.textEncoding();
        UnplacedRows unplaced(unplacedPath_, encoding);
        SalvageReport report;
        report.rowsBefore = verdicts.rowsBefore;
        report.setAsideFrom = census.setAsideFrom;
        report.ownedByNoTable = census.ownedByNoTable;
        report.unaccounted = census.unaccounted;
        for (std::size_t i = 0; i < trees.size(); ++i) {
            const auto& placed = verdicts.placed[i];
            if (placed.empty())
                continue;
            RowInserter inserter(db_.get(), target_, trees[i], encoding, placed.size());
            for (const PageRow& row : placed)
                inserter.add(row);
            inserter.finish();
            report.rowsAfter[trees[i].name] =
                static_cast<std::int64_t>(placed.size() - inserter.refused().size());
            for (const PageRow& row : inserter.refused())
                unplaced.add(row.page, row.cell->rowid,
                             *file_format::decodeRecord(row.cell->payload), why::kRefused);
            if (!inserter.refused().empty())
                report.setAsideFrom[trees[i].name] +=
                    static_cast<std::int64_t>(inserter.refused().size());
            // A table that refuses a row may have a page of another table
            // among its own: how many rows it held is not known, unless its
            // indexes tell.
            if (!inserter.refused().empty() && !verdicts.witnessed[i])
                report.rowsBefore[trees[i].name] = -1;
        }
        for (const AsideRow& aside : verdicts.aside)
            unplaced.add(aside.row.page, aside.row.cell->rowid,
                         *file_format::decodeRecord(aside.row.cell->payload), aside.reason);
        unplaced.finish();
        for (std::size_t i = 0; i < trees.size(); ++i)
            if (trees[i].name == "sqlite_sequence")
                copySequences(stages_.evidence.placement.trees[i].rows, sqliteEncoding(encoding));
        report.unplacedRows = unplaced.count();
        report.tablesMissing = !stages_.programSchema && !stages_.evidence.listWhole;
        return report;
    }

    // AUTOINCREMENT counters never go back below what the damaged file knew:
    // the rows of its sqlite_sequence, read from its pages.
    void copySequences(const file_format::PageRows& rows, int textEncoding) {
        auto prepare = [&](const char* sql) { return prepareOn(db_.get(), sql, target_); };
        const auto lookUp =
            prepare("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'");
        const int found = sqlite3_step(lookUp.get());
        if (found != SQLITE_ROW && found != SQLITE_DONE)
            raiseSqliteError(found, db_.get(), target_.string());
        if (found == SQLITE_DONE)
            return;
        detail::noteWrite("autoincrement counters");
        const auto keepHigher =
            prepare("UPDATE main.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
        const auto add = prepare(
            "INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
            "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)");
        for (const PageRow& row : rows) {
            const auto record = file_format::decodeRecord(row.cell->payload);
            if (!record || record->size() != 2)
                continue;
            for (auto* statement : {keepHigher.get(), add.get()}) {
                sqlite3_reset(statement);
                bindFieldValue(statement, 1, (*record)[0], textEncoding);
                bindFieldValue(statement, 2, (*record)[1], textEncoding);
                const int rc = sqlite3_step(statement);
                if (rc != SQLITE_DONE)
                    raiseSqliteError(rc, db_.get(), target_.string());
            }
        }
    }

    const SalvageStages& stages_;
    std::filesystem::path target_;
    std::filesystem::path unplacedPath_;
    detail::ConnectionHandle db_;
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

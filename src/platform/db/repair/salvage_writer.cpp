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
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/objects_on_tables.h"
#include "platform/db/repair/rows_written.h"
#include "platform/db/repair/tables_made.h"
#include "platform/db/repair/unplaced_rows.h"
#include "platform/db/repair/virtual_entries.h"
#include "platform/db/repair/write_back.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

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
          virtuals_(db_.get(), target, stages.virtualUnread),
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
        SalvageReport report = writePlacedRows(stages_, tables_, where());
        report.notMade = tables_.named();
        report.notMade.insert(report.notMade.end(), stages_.claims.notMade.begin(),
                              stages_.claims.notMade.end());
        report.notMade.insert(report.notMade.end(), stages_.verdicts.notMade.begin(),
                              stages_.verdicts.notMade.end());
        // The disk writes the rows while the indexes are made.
        startWritingBack(target_);
        report.tablesMissing = report.tablesMissing || refused.has_value();
        // How many rows a lost table had only a whole index of it tells.
        for (const auto& entry : lost)
            if (entry.type == "table")
                report.rowsBefore.try_emplace(entry.name, -1);
        // The indexes, views and triggers are made on the tables as the
        // file made them, once every row is written, so that no trigger
        // runs on a row the salvage writes: one SQLite cannot compute is
        // named.
        tables_.giveBackStatements();
        for (const char* type : {"index", "view", "trigger"})
            for (const auto* entries : {&schema, &lost})
                for (const auto& entry : *entries)
                    if (entry.type == type && !entry.sql.empty())
                        makeObjectOnTables(stages_, where(), entry, report);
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
    void exec(const std::string& sql) { execOn(db_.get(), target_, sql.c_str()); }
    SalvageTarget where() { return {db_.get(), target_, unplaced_}; }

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

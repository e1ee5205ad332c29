#include "platform/db/repair/compaction.h"

#include <sqlite3.h>

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/db/connection.h"
#include "platform/db/sql_scanner.h"
#include "platform/db/database.h"
#include "platform/db/fault_injection.h"
#include "platform/db/file_check.h"
#include "platform/db/like_builder.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/read_back.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/repair/working_copy.h"
#include "platform/db/repair/write_back.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

// Takes every index with SQL of its own out of the working copy's list of
// tables, in one transaction, and lists no free pages in its header: what is
// compacted from it then is its tables, whose indexes SQLite makes again
// from their rows (see makeIndexes).  The entries are taken out of the
// schema table rather than dropped one by one: dropping has to read an
// index's pages to free them and stops at an overwritten one; their pages
// and the free ones stay unused in the copy, and a damaged list of free
// pages cannot stop the write.  The copy is scratch, never synced: its
// journal is kept in memory.  None when damage stops it; only a failed
// write ends the repair.
std::optional<IndexStatements> takeOutIndexes(const fs::path& work) {
    writeHeader(work, 32, std::string(8, '\0'));
    try {
        auto db = Database::open(work);
        db.execute("PRAGMA journal_mode = MEMORY");
        db.execute("PRAGMA synchronous = OFF");
        IndexStatements indexes;
        db.forEachRow("SELECT name, tbl_name, sql FROM sqlite_master WHERE type = 'index'", {},
                      [&](const RowView& row) {
                          if (row.isNull(2))
                              indexes.constraintIndexes.push_back(row.text(0));
                          else
                              indexes.statements.push_back(
                                  {"index", row.text(0), row.text(1), 0, row.text(2)});
                      });
        auto transaction = db.transaction();
        db.execute("PRAGMA writable_schema = ON");
        db.execute("DELETE FROM sqlite_master WHERE type = 'index' AND sql IS NOT NULL");
        db.execute("PRAGMA writable_schema = RESET");
        transaction.commit();
        return indexes;
    } catch (const basic::Error& error) {
        if (error.number() == err::CannotWrite || error.number() == err::NotEnoughSpace)
            throw;
        return std::nullopt;
    }
}

// Makes the indexes again in the compacted copy, in one transaction, from
// its rows (those a table's constraints make, copied with it, are made again
// in place), and gives it the version its list of tables shows.  Indexes
// SQLite made from the rows match them: the copy's pages are all there is
// to check.  False when the rows break one (a UNIQUE index over rows read
// wrongly) or damage stops it; only a failed write ends the repair.  The
// copy is the repair's own, replaced whole on any failure: its journal is
// kept in memory, and it is synced before it takes the original's place.
bool makeIndexes(const fs::path& compact, const IndexStatements& indexes,
                 std::optional<int> version, std::vector<ObjectNotMade>& notMade) {
    // The disk writes the tables while the indexes are made.
    startWritingBack(compact);
    try {
        auto db = Database::open(compact);
        sqlite3* handle = db.connection()->handle();
        forbidAttaching(handle);
        db.execute("PRAGMA journal_mode = MEMORY");
        db.execute("PRAGMA synchronous = OFF");
        std::vector<SchemaEntry> tables;
        db.forEachRow("SELECT name, sql FROM sqlite_master WHERE type = 'table'", {},
                      [&](const RowView& row) {
                          tables.push_back({"table", row.text(0), row.text(0), 0, row.text(1)});
                      });
        auto entries = tables;
        entries.insert(entries.end(), indexes.statements.begin(), indexes.statements.end());
        const StandInNames standIns = standInsOfList(entries);
        auto transaction = db.transaction();
        for (const auto& index : indexes.statements) {
            const auto table = std::find_if(tables.begin(), tables.end(), [&](const auto& t) {
                return detail::equalsIgnoringCase(t.name, index.table);
            });
            const auto gated =
                gateEntry(index, table == tables.end() ? std::string() : table->sql, standIns);
            if (gated.refused)
                return false;
            if (gated.heldMore)
                notMade.push_back({index.name, kHeldMore});
            if (const int rc = runFirstStatement(handle, gated.sql); rc != SQLITE_OK)
                raiseSqliteError(rc, handle, compact.string());
        }
        for (const auto& index : indexes.constraintIndexes)
            db.execute("REINDEX " + quoteIdentifier(index));
        if (version)
            db.execute("PRAGMA user_version = " + std::to_string(*version));
        transaction.commit();
        return true;
    } catch (const basic::Error& error) {
        if (error.number() == err::CannotWrite || error.number() == err::NotEnoughSpace)
            throw;
        return false;
    }
}

// The salvage is written afresh in one transaction, its tables' pages and
// indexes made by SQLite from its rows: it is compact already and becomes
// the result, unless an index it could not make left pages free; its
// compacted copy then takes as much room again, or, where SQLite cannot
// make its statements again, the salvage itself, as written.  The result's
// tables are then read back: each must hold the rows written into it
// (`written`), or TablesNotReadBack (read_back.h) is raised, naming
// `original`.  Whether the result is sound is the caller's check.
void settleSalvage(const fs::path& original, const RepairFiles& files, Room& room,
                   const std::map<std::string, std::int64_t>& written,
                   const ProgramSchema& programSchema) {
    bool asWritten = false;
    try {
        auto db = Database::open(files.salvage, {.readOnly = true});
        asWritten = db.scalar("PRAGMA freelist_count").toInteger() == 0;
    } catch (const basic::Error& error) {
        if (error.number() != err::DatabaseDamaged)
            throw;
    }
    if (!asWritten) {
        room.ensure(original, files.bytes() + fs::file_size(files.salvage));
        asWritten = !compactInto(files.salvage, files.compact, {.programSchema = programSchema});
    }
    if (asWritten) {
        detail::noteWrite("salvage settled");
        renameFile(files.salvage, files.compact);
    }
    if (auto tables = tablesNotReadBack(files.compact, written); !tables.empty())
        throw TablesNotReadBack(original, std::move(tables));
}

bool readsWhole(const fs::path& file, const ProgramSchema& programSchema) {
    try {
        return !checkFile(file, CheckDepth::Indexes, programSchema).damage;
    } catch (const basic::Error& error) {
        if (error.number() == err::DatabaseDamaged)
            return false;
        throw;
    }
}

}  // namespace tavora::db

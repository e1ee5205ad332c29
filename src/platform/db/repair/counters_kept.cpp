/*
 * Merges counter rows read from a damaged file's pages into the sqlite_sequence of a new file. A
 * row must have two fields, a text name with an integer counter, and a name among the new file's
 * AUTOINCREMENT tables; one that fails a test is skipped, while an SQLite error raises. The
 * statements are prepared once and reset before each use.
 */
#include "platform/db/repair/counters_kept.h"

#include "platform/db/fault_injection.h"
#include "platform/db/repair/counter_rows.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

using file_format::PageRow;

void keepCounters(sqlite3* db, const std::filesystem::path& target,
                  const file_format::PageRows& rows, int textEncoding) {
    auto prepare = [&](const char* sql) { return prepareOn(db, sql, target); };
    const auto lookUp = prepare("SELECT 1 FROM main.sqlite_master WHERE name = 'sqlite_sequence'");
    const int found = sqlite3_step(lookUp.get());
    if (found != SQLITE_ROW && found != SQLITE_DONE)
        raiseSqliteError(found, db, target.string());
    // SQLite makes sqlite_sequence with the first AUTOINCREMENT table, so a file without it has no
    // table that needs a counter.
    if (found == SQLITE_DONE)
        return;
    detail::noteWrite("autoincrement counters");
    // Only a row SQLite writes there is a counter: an integer under the name
    // of an AUTOINCREMENT table of the new file.  Another table's row read
    // from the pages of its tree is none.
    const auto tables = autoincrementTables(db);
    const auto nameOf = prepare("SELECT ?1 WHERE typeof(?1) = 'text' AND typeof(?2) = 'integer'");
    const auto keepHigher =
        prepare("UPDATE main.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1");
    const auto add = prepare(
        "INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
        "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1)");
    for (const PageRow& row : rows) {
        const auto record = file_format::decodeRecord(row.cell->payload);
        if (!record || record->size() != 2)
            continue;
        sqlite3_reset(nameOf.get());
        bindFieldValue(nameOf.get(), 1, (*record)[0], textEncoding);
        bindFieldValue(nameOf.get(), 2, (*record)[1], textEncoding);
        const int named = sqlite3_step(nameOf.get());
        if (named != SQLITE_ROW && named != SQLITE_DONE)
            raiseSqliteError(named, db, target.string());
        // sqlite3_column_text gives the name in UTF-8, whatever encoding it was bound in.
        if (named == SQLITE_DONE ||
            !tables.contains(reinterpret_cast<const char*>(sqlite3_column_text(nameOf.get(), 0))))
            continue;
        // The update changes nothing where the name has no row, and the insert adds one only
        // there. Held 7 and read 12 gives 12; held 12 and read 7 stays 12, so a repeated name ends
        // at its highest counter.
        for (auto* statement : {keepHigher.get(), add.get()}) {
            sqlite3_reset(statement);
            bindFieldValue(statement, 1, (*record)[0], textEncoding);
            bindFieldValue(statement, 2, (*record)[1], textEncoding);
            const int rc = sqlite3_step(statement);
            if (rc != SQLITE_DONE)
                raiseSqliteError(rc, db, target.string());
        }
    }
}

}  // namespace tavora::db

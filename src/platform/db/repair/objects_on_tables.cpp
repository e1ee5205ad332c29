/*
 * Runs the SQL of one schema entry against the tables already written and decides what its failure
 * costs. Success keeps the object, while a failure of the object alone is rolled back and
 * reported. A constraint failure first gets one attempt to move the rows with repeated keys out of
 * the table, after which the same SQL runs again.
 */
#include "platform/db/repair/objects_on_tables.h"

#include <algorithm>
#include <string>

#include "platform/basic/text.h"
#include "platform/db/like_builder.h"
#include "platform/db/repair/key_witness.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/repair/object_savepoint.h"
#include "platform/db/repair/repeated_keys.h"
#include "platform/db/repair/row_inserter.h"
#include "platform/db/repair/statement_gate.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

// Sets aside the rows of each key the UNIQUE index `entry` finds twice
// that a whole index denies, or every row of the key
// (rowsOfRepeatedKeysSetAside); false when none is found.
bool setAsideRepeatedKeys(const SalvageStages& stages, const SalvageTarget& target,
                          const SchemaEntry& entry, SalvageReport& report) {
    const auto& trees = stages.claims.trees;
    const auto tree = std::find_if(trees.begin(), trees.end(), [&](const SalvageTree& tree) {
        return tree.copied && basic::equalsNoCase(tree.name, entry.table);
    });
    // The DELETE below finds its rows by this column, so a table without one cannot be helped
    // here.
    if (tree == trees.end() || tree->rowidColumn.empty())
        return false;
    const auto keys = rowidsOfRepeatedKeys(target.db, tree->name, tree->rowidColumn, entry.sql);
    if (keys.empty())
        return false;
    // `verdicts.placed` is read by the tree's position in `trees`.
    const auto i = static_cast<std::size_t>(tree - trees.begin());
    const auto aside = rowsOfRepeatedKeysSetAside(stages.claims, stages.evidence.placement, i,
                                                  stages.verdicts.placed[i], keys);
    // Nothing has been deleted yet, so the caller can still report the object as not made with the
    // table unchanged.
    if (!aside)
        return false;
    const auto remove = prepareOn(target.db,
                                  ("DELETE FROM main." + quoteIdentifier(tree->name) + " WHERE " +
                                   quoteIdentifier(tree->rowidColumn) + " = ?1")
                                      .c_str(),
                                  target.file);
    for (const AsideRow& row : *aside) {
        // A statement that has been stepped must be reset before it takes a new rowid; on the
        // first pass this does nothing.
        sqlite3_reset(remove.get());
        checkBound(remove.get(), sqlite3_bind_int64(remove.get(), 1, row.row.cell->rowid));
        if (const int rc = sqlite3_step(remove.get()); rc != SQLITE_DONE)
            raiseSqliteError(rc, target.db, target.file.string());
        // Recorded only once the DELETE has succeeded, so a row is not listed as unplaced while
        // still in its table.
        target.unplaced.add(row.row, row.reason);
    }
    const auto count = static_cast<std::int64_t>(aside->size());
    // The two counts move together: with 10 rows written and 2 set aside, `rowsAfter` becomes 8
    // and `setAsideFrom` grows by 2.
    report.rowsAfter[tree->name] -= count;
    report.setAsideFrom[tree->name] += count;
    return true;
}

}  // namespace

void makeObjectOnTables(const SalvageStages& stages, const SalvageTarget& target,
                        const SchemaEntry& entry, SalvageReport& report) {
    if (entry.refused) {
        report.notMade.push_back({entry.name, "could not be made again: " + *entry.refused});
        return;
    }
    // Two passes at most: `again` turns true on `continue`, so a second constraint failure is
    // reported instead of looping.
    for (bool again = false;; again = true) {
        execOn(target.db, target.file, "SAVEPOINT entry");
        std::string text;
        const int rc = runFirstStatement(target.db, entry.sql, &text);
        const int primary = rc & 0xff;
        if (rc != SQLITE_OK && !endsOnlyTheObject(rc))
            raiseSqliteError(rc, target.db, target.file.string());
        // The savepoint is closed either way before any rows are set aside, so those deletions lie
        // outside it and a failed second pass does not bring the rows back.
        execOn(target.db, target.file,
               rc == SQLITE_OK ? "RELEASE entry" : "ROLLBACK TO entry; RELEASE entry");
        if (rc == SQLITE_OK)
            return;
        // Compares the primary code, since a repeated key may come as the extended
        // SQLITE_CONSTRAINT_UNIQUE: 2067 & 0xff is 19, SQLITE_CONSTRAINT.
        if (primary == SQLITE_CONSTRAINT && !again &&
            setAsideRepeatedKeys(stages, target, entry, report))
            continue;
        report.notMade.push_back({entry.name, "could not be made again: " + text});
        return;
    }
}

}  // namespace tavora::db

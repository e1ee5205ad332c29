/*
 * Isolates the work on one object so that its failure can be undone without losing what came
 * before, and separates such failures from those that must stop the caller.
 */
#include "platform/db/repair/object_savepoint.h"

#include <sqlite3.h>

#include "platform/db/like_builder.h"
#include "platform/db/repair/list_written.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

bool endsOnlyTheObject(int resultCode) {
    // The low byte is the primary code: SQLITE_CORRUPT_VTAB, 267, gives 11, SQLITE_CORRUPT.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_ERROR || primary == SQLITE_CONSTRAINT || primary == SQLITE_CORRUPT ||
           primary == SQLITE_MISMATCH;
}

std::optional<ObjectError> inObjectSavepoint(sqlite3* db, const std::filesystem::path& target,
                                             const std::function<int()>& step) {
    execOn(db, target, "SAVEPOINT object");
    int rc = step();
    // A module writes what it holds back (a full-text index's pending
    // terms) at the next savepoint: what that meets is the object's too.
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "SAVEPOINT flushed", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "RELEASE flushed", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        execOn(db, target, "RELEASE object");
        return std::nullopt;
    }
    // The message is taken before the rollback, whose own statements would replace it on the
    // connection.
    ObjectError error{rc, sqlite3_errmsg(db)};
    if (!endsOnlyTheObject(rc))
        raiseSqliteError(rc, db, target.string());
    // ROLLBACK TO undoes the changes, and a `flushed` savepoint still open, but leaves `object` on
    // the stack; the RELEASE removes it.
    execOn(db, target, "ROLLBACK TO object");
    execOn(db, target, "RELEASE object");
    return error;
}

int loads(sqlite3* db, const std::string& name) {
    const std::string sql = "SELECT 1 FROM main." + quoteIdentifier(name) + " LIMIT 0";
    sqlite3_stmt* statement = nullptr;
    // Preparing is enough to make SQLite parse the entry and resolve its columns; the statement is
    // never stepped.
    const int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    sqlite3_finalize(statement);
    return rc;
}

}  // namespace tavora::db

/*
 * Creates a database file and fills it in a single transaction, removing the file again if a step
 * fails.
 */
#include "shell/schema/database_files.h"

#include <system_error>

#include "platform/db/transaction.h"
#include "shell/schema/shipped_rows.h"

namespace tavora::schema {

db::Database createDatabaseFile(const std::filesystem::path& path, DatabaseKind kind,
                                bool withShippedRows, const AddedRows& addRows) {
    std::error_code ignored;
    // Must be noted before create runs; afterwards the handler could not tell a file made here
    // from one that was there already.
    const bool existed = std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
    // Declared outside the try so that the handler can close it; the transaction has been
    // destroyed by then.
    db::Database database;
    try {
        database = db::Database::create(path);
        auto transaction = database.transaction();
        createOrUpgrade(database, kind);
        if (withShippedRows)
            insertShippedRows(database, kind);
        if (addRows)
            addRows(database);
        transaction.commit();
    } catch (...) {
        if (!existed) {
            // Closed first, because some platforms refuse to remove a file that is still open.
            database.close();
            std::filesystem::remove(path, ignored);
        }
        throw;
    }
    return database;
}

}  // namespace tavora::schema

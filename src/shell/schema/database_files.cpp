#include "shell/schema/database_files.h"

#include <system_error>

#include "platform/db/transaction.h"
#include "shell/schema/shipped_rows.h"

namespace tavora::schema {

db::Database createDatabaseFile(const std::filesystem::path& path, DatabaseKind kind,
                                bool withShippedRows) {
    auto database = db::Database::create(path);
    try {
        auto transaction = database.transaction();
        createOrUpgrade(database, kind);
        if (withShippedRows)
            insertShippedRows(database, kind);
        transaction.commit();
    } catch (...) {
        database.close();
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
        throw;
    }
    return database;
}

}  // namespace tavora::schema

#include "platform/db/repair/list_written.h"

#include "platform/db/repair/row_inserter.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

void execOn(sqlite3* db, const std::filesystem::path& target, const char* sql) {
    if (const int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr); rc != SQLITE_OK)
        raiseSqliteError(rc, db, target.string());
}

void writeListEntries(sqlite3* db, const std::filesystem::path& target, const std::string& sql,
                      const std::vector<std::pair<std::string, std::string>>& values) {
    if (values.empty())
        return;
    // SQLite refuses direct writes to its schema table while defensive mode is on, even with
    // writable_schema set. The mode is not turned on again here.
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, static_cast<int*>(nullptr));
    execOn(db, target, "PRAGMA writable_schema = ON");
    const auto write = prepareOn(db, sql.c_str(), target);
    for (const auto& [first, second] : values) {
        // A statement that has been stepped must be reset before SQLite lets it be bound again; on
        // the first round this does nothing.
        sqlite3_reset(write.get());
        checkBound(write.get(),
                   sqlite3_bind_text(write.get(), 1, first.c_str(), -1, SQLITE_STATIC));
        // SQLITE_STATIC makes no copy, which holds because `values` outlives every step.
        checkBound(write.get(),
                   sqlite3_bind_text(write.get(), 2, second.c_str(), -1, SQLITE_STATIC));
        if (const int rc = sqlite3_step(write.get()); rc != SQLITE_DONE)
            raiseSqliteError(rc, db, target.string());
    }
    // RESET also makes SQLite read the schema anew, so the connection sees the entries just
    // written.
    execOn(db, target, "PRAGMA writable_schema = RESET");
}

void removeListEntry(sqlite3* db, const std::filesystem::path& target, const std::string& name) {
    // The name fills both parameters because each pair binds two values.
    writeListEntries(db, target,
                     "DELETE FROM main.sqlite_master WHERE type = 'table' AND name = ?1 "
                     "AND name = ?2",
                     {{name, name}});
}

}  // namespace tavora::db

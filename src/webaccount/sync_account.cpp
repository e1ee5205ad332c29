/*
 * Moves a profile's web account between table Sync and memory, protecting the password on each
 * write and undoing that on read. An account read with passwordInClear set can go to
 * protectStoredPassword, which finds its row again by rowid.
 */
#include "webaccount/sync_account.h"

#include "platform/db/transaction.h"
#include "platform/sys/data_protection.h"

namespace tavora::webaccount {

namespace protection = sys::dataProtection;

std::optional<SyncAccount> readSyncAccount(db::Database& profiles, std::int32_t userId) {
    std::optional<SyncAccount> account;
    // Of several rows for one user the lowest rowid wins; with none, the callback never runs and
    // `account` stays empty.
    profiles.forEachRow(
        "SELECT rowid, SyncUsername, SyncPassword FROM Sync WHERE UserId = ? ORDER BY rowid "
        "LIMIT 1",
        {userId}, [&](const db::RowView& row) {
            SyncAccount found;
            found.userId = userId;
            found.row = row.integer(0);
            found.userName = row.text(1);
            const std::string stored = row.text(2);
            found.passwordInClear = !protection::isProtected(stored);
            found.password = found.passwordInClear ? stored : protection::unprotect(stored);
            account = std::move(found);
        });
    return account;
}

void addSyncAccount(db::Database& profiles, std::int32_t userId, const std::string& userName,
                    const std::string& password) {
    // Protecting comes before the transaction, so a failure here leaves the table untouched.
    const std::string stored = protection::protect(password);
    auto transaction = profiles.transaction();
    profiles.execute("INSERT INTO Sync (UserId, SyncUsername, SyncPassword) VALUES (?, ?, ?)",
                     {userId, userName, stored});
    transaction.commit();
}

void protectStoredPassword(db::Database& profiles, const SyncAccount& account) {
    const std::string stored = protection::protect(account.password);
    auto transaction = profiles.transaction();
    // Matching the old clear text as well leaves alone a row whose password has changed since it
    // was read.
    profiles.execute("UPDATE Sync SET SyncPassword = ? WHERE rowid = ? AND SyncPassword = ?",
                     {stored, account.row, account.password});
    transaction.commit();
}

}  // namespace tavora::webaccount

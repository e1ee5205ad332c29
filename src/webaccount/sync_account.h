#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/db/database.h"

namespace tavora::webaccount {

// A profile's web account as table Sync keeps it.
struct SyncAccount {
    std::int32_t userId = 0;
    std::string userName;
    std::string password;          // in clear, in memory only
    bool passwordInClear = false;  // the row holds it unprotected (an older row)
    std::int64_t row = 0;          // the row's rowid
};

// The profile's account (its first row), or nothing when it has none.  A
// protected password that cannot be read raises basic::Error.
std::optional<SyncAccount> readSyncAccount(db::Database& profiles, std::int32_t userId);

// Adds the account of a successful sign-up, its password protected, in one
// transaction: on failure nothing is stored.
void addSyncAccount(db::Database& profiles, std::int32_t userId, const std::string& userName,
                    const std::string& password);

// Replaces a password stored in clear by its protected form, in one
// transaction: on failure the row stays as it was.
void protectStoredPassword(db::Database& profiles, const SyncAccount& account);

}  // namespace tavora::webaccount

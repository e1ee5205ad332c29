#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

struct sqlite3;

namespace tavora::db {

// Runs `sql`, a statement the program wrote, on `db`; raises the mapped
// error, naming `target`.
void execOn(sqlite3* db, const std::filesystem::path& target, const char* sql);

// Runs `sql`, a write of main.sqlite_master that takes two texts (?1, ?2),
// once for each pair of `values`, with SQLite's checks of the list of
// tables off on `db` (defensive mode and `writable_schema`); SQLite then
// reads the list again.  `target` names the file in errors.
void writeListEntries(sqlite3* db, const std::filesystem::path& target, const std::string& sql,
                      const std::vector<std::pair<std::string, std::string>>& values);

// Takes the table `name`'s entry out of the list of tables, as
// writeListEntries writes it.
void removeListEntry(sqlite3* db, const std::filesystem::path& target, const std::string& name);

}  // namespace tavora::db

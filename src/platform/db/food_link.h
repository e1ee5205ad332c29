#pragma once

#include <filesystem>

namespace tavora::db {

class Database;

// The schema name under which the food database is attached.
inline constexpr const char* foodSchema = "food";

// Makes the food database's HopDes, HopNut and NutDes readable on `db` as if
// they were its own tables: the food file is attached as schema "food", and
// unqualified names that the database does not hold itself resolve there.
// Calling it again with another path moves the link (detach, attach); with
// the same path it does nothing.  No password or path is written into `db`.
// Errors: 3024 when the food file is missing, 3078 when it lacks one of the
// three tables (the link is then removed again).
void linkFoodTables(Database& db, const std::filesystem::path& foodDbPath);

// The file the food schema is attached to; empty when none.
std::filesystem::path linkedFoodPath(Database& db);

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/db/schema_version.h"

namespace tavora::db {
class Database;
}

namespace tavora::schema {

// The four kinds of database file in the data folder.
enum class DatabaseKind { Food, Profiles, Recipes, MedCheckTemplate };

// "ZLT10000.db", "Profiles.db", "Recipes.db", "MedCheckTemplate.db".
std::string fileName(DatabaseKind kind);

// The schema of a database as numbered steps (version 1 creates the tables,
// later versions change them); its PRAGMA user_version is the last step run.
// A step that adds a column leaves a column that is already there alone, so
// a file that another upgrade path has extended takes the step safely.
std::vector<db::SchemaStep> schemaSteps(DatabaseKind kind);
int currentVersion(DatabaseKind kind);

// Raises the error that tells a file of a newer release (its header's
// schema version given).
[[noreturn]] void refuseNewerRelease(DatabaseKind kind, std::int64_t version);

// Brings a new (empty) or older database to the current version in one
// transaction; a failure leaves the file as it was and is raised.
void createOrUpgrade(db::Database& database, DatabaseKind kind);

// Builds the schema only up to `version`: a file as an older release left
// it (for example Profiles.db version 1, without UserProfile.PRTarget and
// UserExerLog.TargetDuration).
void createAtVersion(db::Database& database, DatabaseKind kind, int version);

// The DDL text of one step (1-based), as kept in the data file.
std::string stepDdl(DatabaseKind kind, int version);

}  // namespace tavora::schema

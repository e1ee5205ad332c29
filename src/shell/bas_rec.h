#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/database.h"
#include "platform/db/recordset.h"
#include "platform/db/repair/program_schema.h"

namespace tavora::shell::basRec {

// The open options of the food database (its password as a connection
// text) and of the user and recipe databases (the engine's defaults).
db::OpenOptions foodDbOptions();

// Opens the user or recipe database at `path` and links the food tables of
// the food database at gFoodDbPath into it.
db::Database openLinkedDatabase(const std::filesystem::path& path);

// Opens the database file, checks it (SQLite's integrity check; for the food
// database its quick check, of every page) and closes it again; a damaged file (error 3049 at the
// open, or pages that fail the check) is repaired by dbRepair.  Other failures are raised.
void testOpen(const std::filesystem::path& path, const db::OpenOptions& options);

// Repairs and compacts the database file on copies in its folder (indexes
// rebuilt, readable rows salvaged when that is not enough), keeping the
// damaged original beside it; true on success.  Rows that could not be read
// are reported in one box; a file of which no row could be read is replaced
// by a new, empty one, and one box says so.  A repair whose result does not
// read back (db::TablesNotReadBack) is made again at once with every row of
// the tables it names set aside, again while another table does not read
// back, and the box tells them.  The food database is not salvaged: when
// rebuilding its indexes is not enough it is moved aside, and the fatal box
// says how to lay out a fresh copy.  Any other failure shows the fatal error
// dialog naming the file (the program ends); the original is then untouched.
bool dbRepair(const std::filesystem::path& path);

// The schema the program gives the database file at `path`, step by step,
// for the repair to know an entry the damaged file lost by: the food, user
// and recipe databases' and each profile's medical file's ("MedCheck<id>.db",
// made from the template); none for any other file.
db::ProgramSchema programSchemaOf(const std::filesystem::path& path);

// Points the attached food tables of the user and recipe databases at the
// food database at gFoodDbPath.  Failures are raised.
void subRelinkTables();

// Brings the user database to the current schema in one transaction (among
// others PRTarget of UserProfile, TargetDuration of UserExerLog and Sample of
// Users are added when missing).  Failures leave the file as it was and are
// raised.
void subUpgradeProfilesDb(db::Database& profilesDb);

// Opens `db` from dbPath (when not blank, with the food tables linked), then
// `source` on it as record type rsType (1 table, 2 dynaset, 4 snapshot) into
// rs, with `params` bound to the statement's "?" placeholders; 0 on success,
// otherwise the error number after a three-line box, rs left as it was.
// Raises the failure instead when db holds no database.
int RSOpen(std::string_view dbPath, std::string_view source, int rsType, db::Database& db,
           std::optional<db::Recordset>& rs, const db::Params& params = {});

}  // namespace tavora::shell::basRec

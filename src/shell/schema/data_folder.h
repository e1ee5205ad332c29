#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "shell/schema/database_files.h"

namespace tavora::schema {

// "Larkwell Data Files/Data" under a data root (the user's home directory).
std::filesystem::path dataFolderUnder(const std::filesystem::path& dataRoot);

// The settings file of a new data folder (first-run values), as text.
std::string firstRunSettingsText();

// Makes the new database file of `kind` at `path` (a file of the data
// folder `dataFolder`, or one about to take such a file's name) as the
// installer below makes it, and returns it open: its schema and shipped
// rows; a new user database numbers its profiles above the medical files
// of `dataFolder` and takes the rows of `newProfilesRows`.  See
// createDatabaseFile for its errors.
db::Database createDataFolderFile(const std::filesystem::path& path, DatabaseKind kind,
                                  const std::filesystem::path& dataFolder,
                                  const AddedRows& newProfilesRows = {});

// Lays out a data folder for a first run, making the folder when missing:
//   Larkwell.ini          first-run settings
//   ZLT10000.db           a copy of `foodDatabase` (the built main food database)
//   Recipes.db            empty recipe tables
//   MedCheckTemplate.db   the statistic tables and the shipped UOM rows
//   Profiles.db           every user table, the shipped Meals and Exercises and
//                         whatever `newProfilesRows` adds (the sample
//                         profiles), no profile of the user's own
// A file that exists is never touched: the rows of `newProfilesRows` go only
// into a Profiles.db made now, in the transaction that makes it, after the
// other files are in place.  The settings file is written through a
// temporary file and the food database copied under a temporary name, so a
// failed write leaves neither half made.  Returns the files made, in the
// order above.  Raises basic::Error 53 when ZLT10000.db must be made and
// `foodDatabase` is missing; a file that cannot be made raises the error of
// the failing step, and the files made before it stay.
std::vector<std::filesystem::path> installDataFolder(const std::filesystem::path& dataFolder,
                                                     const std::filesystem::path& foodDatabase,
                                                     const AddedRows& newProfilesRows = {});

}  // namespace tavora::schema

#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/repair/program_schema.h"

namespace tavora::db {

class Database;

// The problems SQLite's integrity check reports (every page, and every index
// entry against its row); empty for a sound file.
std::vector<std::string> integrityProblems(Database& db);

// The problems SQLite's quick check reports: every page of every table and
// index and the list of free pages, without matching index entries to rows.
// Empty for a sound file; a fraction of the cost of the full check.
std::vector<std::string> pageProblems(Database& db);

// How compactInto makes and checks its copy.
struct CompactOptions {
    // Every index entry is checked against its row too; else the copy's
    // pages only, for a copy whose every index SQLite makes again from its
    // rows.
    bool checkIndexes = true;
    // The copy is on the disk when it returns; else its caller syncs it
    // before it keeps it.
    bool synced = true;
    // The program's schema of the file, for the check (see checkFile).
    ProgramSchema programSchema{};
};

// Compacts the database at `from` into the new file `to` and checks the
// result with start-up's check of its pages (checkFile, file_check.h);
// false (and no `to`) when `from` cannot be read whole, SQLite cannot make
// its statements again (one that calls a function or collation it lacks),
// or the result fails its check.  Errors other than these (a failed write)
// are raised.
bool compactInto(const std::filesystem::path& from, const std::filesystem::path& to,
                 CompactOptions options = {});

// The local time now, in a strftime format.
std::string localTime(const char* format);

// Removes `file` and the journals SQLite may have left beside it.
void removeWithJournals(const std::filesystem::path& file);

// A name beside `path` that no file has: "<name><kind><date-time><extension>",
// with "-2", "-3" … before the extension when that is taken.
std::filesystem::path asideName(const std::filesystem::path& path, const char* kind = ".damaged-",
                                const char* extension = "");

// Renames the damaged file at `path` to "<name>.damaged-<date-time>" beside
// it and returns the new path.
std::filesystem::path setAside(const std::filesystem::path& path);

// Copies the database at `source` page for page to `target` with SQLite's
// backup, which evaluates none of its statements: one consistent snapshot
// even while the source is open elsewhere, written to a temporary file
// beside the target, checked as start-up checks a person's file (checkFile,
// given the program's schema of it), then renamed over the target.  A
// target that exists is untouched on any failure: 3024 when the source is
// missing, 3049 when the copy fails its check, 3051 when it cannot be
// written.
void copyChecked(const std::filesystem::path& source, const std::filesystem::path& target,
                 const ProgramSchema& programSchema);

}  // namespace tavora::db

#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tavora::db {

class Database;

// The problems SQLite's integrity check reports; empty for a sound file.
std::vector<std::string> integrityProblems(Database& db);

// Repairs and compacts the (closed) database file at `path`: checks it,
// copies it compacted into a temporary file in the same folder (named
// month, day, hour, second + ".tmp"), checks the copy and then renames it
// over the original in one step.  The original is untouched until a
// verified copy replaces it; any failure removes the temporary file and
// raises a numbered error (3049 when the file cannot be read as a database,
// 3051 when the copy or the replacement cannot be written).
void repairAndCompact(const std::filesystem::path& path);

// Copies the database at `source` compacted to `target` the same way: one
// consistent snapshot even while the source is open elsewhere, written to a
// temporary file beside the target, checked, then renamed over the target.
// A target that exists is untouched on any failure (errors as above).
void copyChecked(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tavora::db

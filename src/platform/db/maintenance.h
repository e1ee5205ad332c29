#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tavora::db {

class Database;

// The problems SQLite's integrity check reports (every page, and every index
// entry against its row); empty for a sound file.
std::vector<std::string> integrityProblems(Database& db);

// The problems SQLite's quick check reports: every page of every table and
// index and the list of free pages, without matching index entries to rows.
// Empty for a sound file; a fraction of the cost of the full check.
std::vector<std::string> pageProblems(Database& db);

// How far a repair may go.
enum class RepairScope {
    // Rebuild the indexes; when that is not enough, copy every row that can
    // still be read into a new file made from the schema.
    SalvageRows,
    // The same, but a file that would lose rows is left as it is and
    // reported damaged (for a shipped file that is laid out afresh instead).
    KeepEveryRow,
};

// Rows of one table that a repair could not read.
struct LostRows {
    std::string table;
    std::int64_t before = -1;  // rows of the damaged file; -1 when they could not be counted
    std::int64_t after = 0;    // rows of the repaired file
};

struct RepairResult {
    std::filesystem::path keptOriginal;  // the damaged original, kept beside the repaired file
    std::vector<LostRows> lost;          // empty when every row was kept
    // Rows read from the damaged file's pages that no table could be shown
    // to own, kept in a file of their own beside the repaired one,
    // "<name>.unplaced-<date-time>.db" (see unplaced_rows.h); no file when
    // there are none.
    std::int64_t unplacedRows = 0;
    std::filesystem::path unplacedFile;
    // Some entries of the list of tables could not be read: tables may be
    // missing from the repaired file, their rows among those set aside.
    bool tablesMissing = false;
};

// Makes in an empty database the schema the program gives a file of its own
// at a version (a PRAGMA user_version).  The repair makes each version up to
// the damaged file's, to know the columns each table was first made with.
using ProgramSchema = std::function<void(Database& database, int version)>;

// Repairs and compacts the (closed) database file at `path`, always on
// copies in its folder: the indexes of a copy are dropped and made again
// from their SQL, and the copy compacted; when its pages show a table's tree
// damaged, its schema lacks an entry `programSchema` (when given) has, or
// the compacted copy lacks a row they hold, the rows on every page that can
// be read are salvaged into a new file instead (rows no table can be shown
// to own go to a file of their own; a table whose entry is lost is made
// from `programSchema`, its loss told as unknown); the result is checked
// and compacted.  Only then is the original kept beside it as
// "<name>.damaged-<date-time>" and the result renamed into its place.
// Any failure leaves the original as it was and no temporary file behind;
// it raises a numbered error naming the file: 3024 when it is missing, 3049
// when it cannot be repaired (for KeepEveryRow: when rows would be lost),
// 3026 when the disk has not enough space (with the space the repair
// needs), 3051 when a copy cannot be written.
RepairResult repairAndCompact(const std::filesystem::path& path,
                              RepairScope scope = RepairScope::SalvageRows,
                              const ProgramSchema& programSchema = {});

// Renames the damaged file at `path` to "<name>.damaged-<date-time>" beside
// it and returns the new path.
std::filesystem::path setAside(const std::filesystem::path& path);

// Removes what an interrupted repair left in `folder`: the repair's
// temporary files ("03121409.tmp", "03121409.salvage.tmp",
// "03121409.compact.tmp", "03121409.unplaced.tmp") and their journals;
// nothing else.
void removeRepairLeftovers(const std::filesystem::path& folder);

// Copies the database at `source` compacted to `target` the same way: one
// consistent snapshot even while the source is open elsewhere, written to a
// temporary file beside the target, checked, then renamed over the target.
// A target that exists is untouched on any failure (errors as above).
void copyChecked(const std::filesystem::path& source, const std::filesystem::path& target);

}  // namespace tavora::db

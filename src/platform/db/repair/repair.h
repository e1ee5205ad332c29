#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "platform/db/repair/program_schema.h"
#include "platform/db/repair/read_back.h"
#include "platform/db/repair/object_not_made.h"

namespace tavora::db {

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
    // Rows each table of the repaired file holds, as written into it (a
    // table without any, when it is not named); each was read back.
    std::map<std::string, std::int64_t> kept;
    // Rows read from the damaged file's pages that were not placed in a
    // table, each with the evidence that kept it out, in a file of their own
    // beside the repaired one, "<name>.unplaced-<date-time>.db" (see
    // unplaced_rows.h); no file when there are none.
    std::int64_t unplacedRows = 0;
    std::filesystem::path unplacedFile;
    // Of those, the rows shown to be a table's (read from its own pages, or
    // of a page no tree reaches that fits it alone), by table: rows deleted
    // or changed since, or copied there from elsewhere; and those no table
    // can be shown to own.
    std::map<std::string, std::int64_t> setAsideFrom;
    std::int64_t ownedByNoTable = 0;
    // Of those, rows that no rule of the repair accounted for: every cell
    // read from the pages is placed, set aside, or shown deleted or a copy,
    // and one that is none of these is set aside and counted here.
    std::int64_t unaccounted = 0;
    // Some entries of the list of tables could not be read: tables may be
    // missing from the repaired file, their rows among those set aside.
    bool tablesMissing = false;
    // Objects of the list of tables not made again as the file held them,
    // each named in the box with what became of it.
    std::vector<ObjectNotMade> notMade;
    // No row could be read: the result is a new file made from the
    // program's schema.
    bool madeAfresh = false;
    // The tables every row of which was set aside, as asked (see
    // repairAndCompact).
    std::vector<std::string> emptied;
};

// Repairs and compacts the (closed) database file at `path`, always on
// copies in its folder.  The damaged file's own witnesses are read first:
// its indexes read whole, its list of free pages, its trees' key order,
// the pages no tree reaches, pages that are byte for byte copies of others,
// and its header against its pages.  When none disagrees, its indexes are
// made again from their SQL and the copy compacted; otherwise the rows are
// salvaged from the pages into a new file made from the schema, each row
// placed only where the witnesses agree (see salvage.h), the rest set aside
// in a file of their own.  A table whose entry the list of tables lost is
// made from `programSchema` (when given), its loss told from a whole index
// of it, else as unknown; the
// repaired file takes the version the list of tables shows.  The result is
// compacted and must pass the next start's own check (resultCheck,
// result_check.h): a compacted copy that fails it is salvaged instead; a
// salvage that fails it on the person's objects alone is made once more
// with them left out, each named in `notMade`, its rows set aside; one that
// fails again, or on an object the program's schema makes, raises 3049
// "The rows salvaged from '<file>' failed their check: <first finding>".
// Only then is the original kept beside it as
// "<name>.damaged-<date-time>" (with the journal a crash left beside it)
// and the result renamed into its place.  Before that, each table of the
// result is read back by SQLite from its own tree: one that does not hold
// the rows written into it (those placed, less those it refused) is the
// repair's own fault, raised as TablesNotReadBack (3049, naming the tables;
// see read_back.h).  Every row of the tables `emptied` names is set aside
// instead of placed, told as set aside from it (for a file whose first
// repair raised that error, repaired again).
// Any failure leaves the original as it was and no temporary file behind;
// it raises a numbered error naming the file: 3024 when it is missing, 3049
// when it cannot be repaired (for KeepEveryRow: when rows would be lost;
// for SalvageRows with `programSchema`, a file of which no row can be read
// is replaced by a new one made from it instead, `madeAfresh`, by its
// `makeNew` when given),
// 3026 when the disk has not enough space (with the space the repair
// needs, which is enough for it), 3051 when a copy cannot be written, and
// `programSchema`'s error when the list of tables holds entries the program
// never makes under a header a newer release may write (1 to 1,000 versions
// above the program's), in a file SQLite reads whole (a newer release's
// file), which is left untouched.
RepairResult repairAndCompact(const std::filesystem::path& path,
                              RepairScope scope = RepairScope::SalvageRows,
                              const ProgramSchema& programSchema = {},
                              const std::vector<std::string>& emptied = {});

// Whether the schema version in the header of the (closed) database file at
// `path` is one its pages gainsay: below 0 or above the program's (only the
// repair tells a newer release's file from a damaged one), or one whose
// list of tables holds the program's entries of no version of the
// program's (see programEntriesFit in schema_evidence.h: the columns the
// upgrade adds where they are missing, and a person's own entries, do not
// count).  False without a program schema.
bool schemaVersionGainsaid(const std::filesystem::path& path, const ProgramSchema& programSchema);

// Removes what an interrupted repair left in `folder`: the repair's
// temporary files ("03121409.tmp", "03121409.salvage.tmp",
// "03121409.compact.tmp", "03121409.unplaced.tmp") and their journals;
// nothing else.
void removeRepairLeftovers(const std::filesystem::path& folder);

}  // namespace tavora::db

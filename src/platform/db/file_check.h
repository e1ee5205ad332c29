#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/program_schema.h"

namespace tavora::db {

// How much of a file SQLite's check reads.
enum class CheckDepth {
    // Every page, and each row against its table's NOT NULL and CHECK
    // constraints (SQLite's quick check).
    Pages,
    // The same, and every index entry against its row (its integrity check).
    Indexes,
};

// What a check of a file found.
struct FileCheck {
    // What shows the file damaged; none for a sound file: the first of
    // SQLite's answers that holds a finding, whole.
    std::optional<std::string> damage;
    // Every line of SQLite's report that is damage, in its order.
    std::vector<std::string> findings;
    // What this SQLite lacks that the file's statements use, checked with
    // a stand-in ("myf()", "collation myc"; see stand_ins.h), and the
    // entries that use them ("index P_f", "table P").
    std::vector<std::string> standIns;
    std::vector<std::string> usingStandIns;
};

// SQLite's own check of the (closed) database file at `path`, on a
// connection of its own that writes nothing, its whole report read.  The
// functions and collations this SQLite lacks that the file's tables and
// indexes use get stand-ins before the check is prepared, found by one scan
// of their statements (standInsNeeded); a name the scan missed, by the
// check's prepare failing for it.  What the file holds as another tool
// wrote it is no damage: the missing row, wrong count and non-unique lines
// of an index whose entries a stand-in computes, the key order of a table
// without rowids whose key a stand-in collation orders, the CHECK lines of a table whose statement calls a
// stand-in (computed as its writer never computed them), and the CHECK
// lines of a person's table (one no step of `programSchema` makes; every
// table, without one).  Everything else is:
// the pages, NOT NULL, every finding of the program's tables, and a column
// the program's schema gives a program table whose definition uses a
// stand-in (the program's own definitions use none).  Where the file holds
// an object with no pages of its own, SQLite may have checked its trees
// alone (checkMayLeaveOutFreePages): the list of free pages is checked with
// the list of tables, and every page must be counted once
// (pagesNotAccounted).  Error
// 3049 when the file cannot be read as a database; another error when the
// check cannot run.
FileCheck checkFile(const std::filesystem::path& path, CheckDepth depth,
                    const ProgramSchema& programSchema);

namespace detail {
// How many times checkFile() has prepared SQLite's check, in this process
// (for tests: a scan that finds every stand-in prepares it once).
int checkPreparesSoFar();
}  // namespace detail

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/program_schema.h"
#include "platform/db/repair/repair_files.h"
#include "platform/db/repair/salvage_source.h"

// The compaction of a working copy whose witnesses all agree: its indexes
// taken out, its tables compacted, the indexes made again from the rows;
// and the settling of a salvage.
namespace tavora::db {

// The indexes of a file as its list of tables makes them: the entries of
// those with SQL of their own, and the names of those a table's constraints
// make.
struct IndexStatements {
    std::vector<SchemaEntry> statements;
    std::vector<std::string> constraintIndexes;
};

// Takes every index with SQL of its own out of the working copy's list of
// tables, in one transaction, and lists no free pages in its header: what is
// compacted from it then is its tables, whose indexes SQLite makes again
// from their rows (see makeIndexes).  The entries are taken out of the
// schema table rather than dropped one by one: dropping has to read an
// index's pages to free them and stops at an overwritten one; their pages
// and the free ones stay unused in the copy, and a damaged list of free
// pages cannot stop the write.  The copy is scratch, never synced: its
// journal is kept in memory.  None when damage stops it; only a failed
// write ends the repair.
std::optional<IndexStatements> takeOutIndexes(const fs::path& work);

// Makes the indexes again in the compacted copy, in one transaction, from
// its rows (those a table's constraints make, copied with it, are made again
// in place), each from its first statement as the statement gate takes it
// (statement_gate.h), on a connection that cannot attach; one whose text
// held more is added to `notMade`.  It gives the copy the version its list
// of tables shows.  False when the gate refuses an index.  Indexes
// SQLite made from the rows match them: the copy's pages are all there is
// to check.  False when the rows break one (a UNIQUE index over rows read
// wrongly) or damage stops it; only a failed write ends the repair.  The
// copy is the repair's own, replaced whole on any failure: its journal is
// kept in memory, and it is synced before it takes the original's place.
bool makeIndexes(const fs::path& compact, const IndexStatements& indexes,
                 std::optional<int> version, std::vector<ObjectNotMade>& notMade);

// The salvage is written afresh in one transaction, its tables' pages and
// indexes made by SQLite from its rows: it is compact already and becomes
// the result, unless an index it could not make left pages free; its
// compacted copy then takes as much room again, or, where SQLite cannot
// make its statements again (one calling a function or collation it
// lacks) or the copy fails the compaction's check, the salvage itself, as
// written.  The result's tables are then read back: each must hold the
// rows written into it (`written`), or TablesNotReadBack (read_back.h) is
// raised, naming `original`.  Whether the result is sound is the caller's
// check (resultCheck, result_check.h), made once every write to it is done.
// `programSchema` is the file's, for the compaction's check (checkFile).
void settleSalvage(const fs::path& original, const RepairFiles& files, Room& room,
                   const std::map<std::string, std::int64_t>& written,
                   const ProgramSchema& programSchema);

// Whether the file passes start-up's check of a person's file by SQLite
// (checkFile): every page and index read whole.
bool readsWhole(const fs::path& file, const ProgramSchema& programSchema);

}  // namespace tavora::db

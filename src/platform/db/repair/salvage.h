#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/cell_census.h"
#include "platform/db/repair/file_in_memory.h"
#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/row_verdicts.h"
#include "platform/db/repair/salvage_source.h"
#include "platform/db/repair/schema_pages.h"
#include "platform/db/stand_ins.h"

namespace tavora::db {

// Rows per table of a file that may be damaged; -1 for a table whose rows
// cannot be counted.  count(*) reads the smallest index when there is one,
// NOT INDEXED the table itself: the larger answer that can be read counts.
std::map<std::string, std::int64_t> rowCounts(const std::filesystem::path& file);

struct SalvageReport {
    // Rows per table the damaged file held, where its pages tell (the keys
    // its indexes read whole name, or its own tree read whole); -1 when
    // they do not.
    std::map<std::string, std::int64_t> rowsBefore;
    // Rows per table the salvage wrote: those placed in it, less those it
    // refused.
    std::map<std::string, std::int64_t> rowsAfter;
    // Rows read from the pages that were not placed in a table, kept in the
    // file `unplaced` (which exists only when there are some), each with
    // its reason; of them, those read from a table's own tree, by table.
    std::int64_t unplacedRows = 0;
    // Of the rows set aside, those shown to be a table's, by table (see
    // cell_census.h), and those no table can be shown to own.
    std::map<std::string, std::int64_t> setAsideFrom;
    std::int64_t ownedByNoTable = 0;
    // Rows no rule of the repair accounted for, set aside all the same.
    std::int64_t unaccounted = 0;
    // Some entries of the list of tables could not be read and no schema
    // was given to know them by: a table may be missing, its rows among
    // those set aside.
    bool tablesMissing = false;
    // The objects of the list not made again as the file held them.
    std::vector<ObjectNotMade> notMade;
};

// The stages of a salvage, each a value the next takes: the pages read, the
// claims of the list of tables, the evidence of each tree and index, the
// verdict on each row (row_verdicts.h), the census (cell_census.h), and the
// writing.  A damaged database file is read from its pages, each page once,
// without SQLite's b-tree code.

// The pages read: the working copy as read into memory, read no more; its
// pages; and SQLite's own reading of it.  `listRead`, the list of tables an
// earlier read of the same file took from its pages, spares reading them
// again; `kept`, the payloads an earlier read of the same file put
// together, spares putting them together again.  It neither moves nor
// copies: what the later stages hold points into it.
struct PagesRead {
    PagesRead(const std::filesystem::path& file, std::unique_ptr<FileInMemory> bytes,
              const std::optional<SchemaPages>& listRead = std::nullopt,
              file_format::PayloadsKept* kept = nullptr);
    PagesRead(const PagesRead&) = delete;
    PagesRead& operator=(const PagesRead&) = delete;

    std::filesystem::path file;
    SalvageSource source;
    std::unique_ptr<FileInMemory> bytes;
    file_format::PageFile pageFile;
    file_format::PageCache pages;
};

// The claims of the list of tables: its entries as SQLite or the pages read
// them, the program's own made as the program makes them; those of the
// program's schema (`expected`) it lost, their roots not known; and the
// b-trees of them all, each table's records held to the fewest fields the
// program's schema shows its rows hold.  Without one entry read, the
// program's schema stands in for the list.
// Errors: 3049 when the file's schema cannot be read.
struct ListClaims {
    std::vector<SchemaEntry> schema;
    std::vector<SchemaEntry> lost;
    std::vector<SalvageTree> trees;  // the list's own first
    // The indexes among `lost`, their columns as the program's schema
    // tells them: their entries are known where no tree reaches them.
    std::vector<SalvageTree> indexesLost;
    bool unreadable = false;         // not one entry could be read
    // Some entry was made as the program makes it, or a shadow table as its
    // module makes it (shadow_statements.h).
    bool remade = false;
    // Some entry was left out as another file's, or a tree keeps pages the
    // list of free pages names (leaveOutOtherFilesEntries).
    bool leftOut = false;
    // Of two entries that name one table, letter case ignored, the table is
    // the first's: the later entry's tree (named as the table, its rows no
    // table's to copy), with the table's tree.  Its rows are set aside, told
    // as the table's.
    std::vector<std::pair<std::size_t, std::size_t>> repeated;
    bool rootsSwapped = false;       // two tables' roots were swapped (root_swaps.h)
    // The columns a person added to the program's tables not made as the
    // file made them (schema_claims.h).
    std::vector<ObjectNotMade> notMade;
    // What the statements of the list lack, found by one scan of them.
    StandInNames standIns;
};
ListClaims claimsOf(PagesRead& read, const std::vector<SchemaEntry>& expected);

// The evidence of the trees and indexes: which pages each tree reaches, the
// pages no tree reaches, the list of free pages and the copies among the
// pages (page_placement.h); and whether the list of tables' own tree is
// whole.
struct TreeEvidence {
    file_format::Placement placement;
    bool listWhole = true;
};
TreeEvidence evidenceOf(PagesRead& read, const ListClaims& claims);

// Where each row goes, on the word of the file's witnesses (row_verdicts.h):
// rows of pages no tree reaches may be those of a table the list lost,
// unless the program's schema shows it lost none.  Index entries are no
// rows, nor is a table's the tree of a later entry of its name.  `witnesses`: each table's, by tree
// (judging::witnessesOf).
RowVerdicts verdictsOf(PagesRead& read, const ListClaims& claims, const TreeEvidence& evidence,
                       const TableWitnesses& witnesses, const std::vector<SchemaEntry>& expected);

// The tables `emptied` names (letter case ignored), each with every row
// placed in it set aside instead, for `reason`, told as set aside from it:
// their loss is then what their pages lost besides.
void setAsideEveryRowOf(const std::vector<std::string>& emptied, const ListClaims& claims,
                        RowVerdicts& verdicts, CellCensus& census,
                        const char* reason = why::kNotReadBack);

// No witness disagrees with the trees and the list of tables lacks no
// entry: the file's own tables hold every row, and SQLite can make its
// indexes again from them.
bool agrees(const ListClaims& claims, const RowVerdicts& verdicts);
// Rows each table's own tree holds.
std::map<std::string, std::int64_t> treeRows(const ListClaims& claims,
                                             const TreeEvidence& evidence);
// The most a salvage writes: the rows it places with their indexes, and
// the rows it sets aside.
std::uintmax_t salvageBytes(const PagesRead& read, const ListClaims& claims,
                            const TreeEvidence& evidence, const RowVerdicts& verdicts);

// The writing: copies the rows into the new file `target`, made from the
// schema: the tables first, then the rows placed, then the indexes, views
// and triggers, the AUTOINCREMENT counters and `version` (a PRAGMA
// user_version; without one, the damaged file's own).  The rows set aside
// go to `unplaced` (see unplaced_rows.h), with a row a table refuses.  A
// table the list of tables lost is made from the program's schema: it
// takes the rows a whole index of it names, and without one has lost an
// unknown number of rows.  `programSchema` tells whether the program's
// schema was given.
// Errors: 3049 when the tables cannot be made again, the error of the
// write (3026, 3051) when target cannot be written.
struct SalvageStages {
    PagesRead& read;
    const ListClaims& claims;
    const TreeEvidence& evidence;
    const RowVerdicts& verdicts;
    const CellCensus& census;
    bool programSchema = false;
    // The lines of virtualTablesUnread on the working copy: only the
    // virtual tables they name have every term of their index read again
    // once written (see VirtualEntries).
    const std::vector<std::string>* virtualUnread = nullptr;
};
SalvageReport writeSalvage(const SalvageStages& stages, const std::filesystem::path& target,
                           const std::filesystem::path& unplaced,
                           std::optional<int> version = std::nullopt);

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/db/repair/index_witness.h"
#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// Why a row read from the pages was not placed in a table.
namespace why {
inline constexpr const char* kNotNamed = "a rowid or values no whole index of its table names";
inline constexpr const char* kFreePage = "on a page the list of free pages names as well";
inline constexpr const char* kCopiedPage = "on a page that is a copy of another page";
inline constexpr const char* kTreeWhole =
    "its table's tree is whole where its rowid lies, and holds no such row";
inline constexpr const char* kAgainstTree =
    "its rowid is also that of a row of its table on a page no tree reaches, with other values";
inline constexpr const char* kSharedOverflow = "its overflow pages are another row's as well";
inline constexpr const char* kNoOwner = "no table can be shown to own it";
inline constexpr const char* kEntryLost = "its table's entry in the list of tables is lost";
inline constexpr const char* kRefused =
    "its table refuses it: its key is another row's, or a value is one the table does not take";
inline constexpr const char* kOutranked =
    "its table's tree holds its rowid where the tree's dividers lead, with other values";
inline constexpr const char* kOutOfKeyOrder =
    "outside the key range its parent gives its page, with another page's keys between it and its "
    "page";
inline constexpr const char* kMayBeFree =
    "on a page no tree reaches while the list of free pages is not whole: it may be free";
inline constexpr const char* kUnvouched =
    "on its table's page not read whole, out of key order there, or outside its dividers' range, "
    "with values the program does not write there";
inline constexpr const char* kOtherTablesShape =
    "of values the program does not write in its table, and of another table's shape that "
    "nothing shows is not its";
inline constexpr const char* kKeyTwice =
    "its key is also another row's of its table's tree, with other values, and no index tells "
    "which is the table's";
inline constexpr const char* kNameRepeated =
    "on a tree of a later entry of the list of tables that names its table again";
inline constexpr const char* kNotReadBack =
    "its table, written by an earlier repair, did not hold the rows written into it: every row "
    "of it is set aside";
inline constexpr const char* kLeftOut =
    "its table, as a repair made it, failed the check of the repaired file and was left out: "
    "every row of it is set aside";
inline constexpr const char* kTreeOfEither =
    "its table's tree fits another table of a virtual table as well, and the modules' checks "
    "cannot tell whose it is: every row of both is set aside";
inline constexpr const char* kIndexTreeOfAnother =
    "its table is one a full-text index is made again in, and its tree holds values the index "
    "never writes there: every row of it, another table's, is set aside";
inline constexpr const char* kTableNotMade =
    "its table could not be made again: its statement or a key's collation is one this SQLite "
    "cannot run";
inline constexpr const char* kKeyRepeated =
    "its key under a UNIQUE index is another row's as well, and no whole index tells which is "
    "the table's";
inline constexpr const char* kKeyDenied =
    "its key under a UNIQUE index is another row's as well, and an index read whole names it "
    "with other values";
inline constexpr const char* kStoredFieldDiffers =
    "its stored generated field differs from what its table computes";
inline constexpr const char* kModuleDenies =
    "its table's virtual table does not hold it: its index holds its rowid with other words, or "
    "none, or its node is not of the tree's size or named by a parent";
inline constexpr const char* kMisfiled =
    "on a page of its table that another table's tree reaches, and no whole index of it names";
}  // namespace why

struct AsideRow {
    file_format::PageRow row;
    const char* reason;
    // The table it was read from or contradicts, when a rule shows one.
    const SalvageTree* from = nullptr;
    // The tree that reaches its page denies it a place there (its key order,
    // or its rowid held with other values where its dividers lead): it is
    // told as the table its record shows, if one, not as that tree's.
    bool placeDenied = false;
};

// Where each row read from the pages goes, on the word of the file's own
// witnesses.  A table whose indexes were read whole (see index_witness.h),
// but one whose page its whole tree shows written over, takes the rows they
// name from its own tree, and from the pages no tree reaches those whose
// keys lie in what its tree lost, when no other table's indexes name them
// and no other row claims the key.  What its tree lost is
// the key ranges of its pages that were not found, that are copies, that
// hold rows the indexes do not name or that are set aside, or the one page
// that lacks rowids every index names (an older page in its place); its loss is the
// keys in them no row was found for.  A table without such an index takes
// the rows of its own tree but those of a page the list of free pages names
// or copies, and the rows of pages no tree reaches that the placement gives
// it (page_placement.h), when the list of tables is `complete`; a row that
// repeats one a table's indexes name is a copy and is not placed again.
// A row of a page no tree reaches, while the list of free pages is whole,
// with the rowid of a row of the one table it fits but other values, sets
// both aside unless the table's indexes name only one of them.  A row of a
// page the whole list names is set aside, whatever tree reaches it; one of
// a page that may be free is never placed.  A misfiled page (see StrayRow)
// goes to its table when the table's whole indexes name each of its rows
// as they are and its tree holds none of their rowids, else it is set aside
// from it.  Every other row is set aside with its reason.
struct RowVerdicts {
    std::vector<file_format::PageRows> placed;  // by tree, in the trees' order
    std::vector<bool> witnessed;                // by tree: a table whose indexes decided its rows
    file_format::LargeVector<AsideRow> aside;
    // Rows each table held: the keys its indexes name, else what its tree
    // shows; -1 when that is not known.
    std::map<std::string, std::int64_t> rowsBefore;
    // No witness disagrees with the trees: every tree whole and of its
    // table's shape, no page a tree takes is free or a free page's copy, the
    // list of free pages whole and naming no page a tree or a cell took, no
    // rows on pages no tree reaches, and every index read whole names
    // exactly its table's rows.
    bool agree = true;
    // The tables an index of which was lost with the list of tables, its
    // entries found among the pages (lost_index_entries.h).
    std::vector<ObjectNotMade> notMade;
};

// `witnesses`: by tree, its table's (judging::witnessesOf).
RowVerdicts judgeRows(const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, const TableWitnesses& witnesses,
                      bool complete);

}  // namespace tavora::db

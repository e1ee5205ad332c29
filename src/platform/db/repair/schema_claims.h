#pragma once

#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/object_not_made.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// A damaged file's list of tables, held to the program's schema for it.
struct ClaimedSchema {
    std::vector<SchemaEntry> entries;
    // Some entry did not read as the program makes it.
    bool changed = false;
    // The columns a person added to the program's tables that are not made
    // as the file made them.
    std::vector<ObjectNotMade> notMade;
};

// The list of tables is a claim: the entries of `list` (a damaged file's,
// its tables described by SQLite on `described`) with each entry of the
// program's own (`program`, its schema at the file's version) made as the
// program makes it, at the root the list gives: its name, table and
// statement.  An entry is the program's by its type and name; an entry of a
// name the program never gives is the program's entry of its type that the
// list lacks when its name or statement is that entry's, or a few bytes off
// it, and no other such entry's.  A table of the program's keeps the
// columns a person added to it, in their place and as the file's statement
// defines them (see persons_columns.h).  Every other entry stays as it
// reads.
ClaimedSchema asTheProgramMakes(const std::vector<SchemaEntry>& list,
                                const std::vector<SchemaEntry>& program, sqlite3* described);

// What the box says of a table whose root the list of free pages names
// while its page heads a tree of the table's records.
inline constexpr const char* kPagesOnFreeList =
    "its pages were on the list of free pages; kept as read";

// A table of the list that no step of the program's schema makes
// (`program`: its entries) is another file's (a list of tables written over
// with another person's) when its root lies on its list of free pages read
// whole, on a page no other tree reaches that heads no tree of records the
// table's columns fit; or on a page another entry's tree reaches whose tree
// holds only records the table's columns do not fit (a record spanning
// overflow pages by its field count alone); a table without rowids is
// judged by its tree of index pages.  A root the list of free pages names
// whose page is a b-tree page of the table's kind holding a record that
// fits it, or heads such a tree on pages no other tree reaches, is the
// table's own: its tree is marked `pagesOnFreeList` (the pages it reaches
// are not free) and the table added to `told`.  A virtual table, which has
// no pages of its own, is another file's exactly when all its shadow tables
// are; when some are and some are not, the file cannot tell: the virtual
// table and its shadow tables are kept, and the virtual table is added to
// `told`.
// Such an entry, its indexes and their trees are left out of `schema` and
// `trees`: no table is made for it and none is named.  Any other root,
// damaged or not (past the file's last page, or on a list of free pages
// that does not read whole, too), and damaged cells of its tree leave the
// table its entry, its loss told.  An entry SQLite cannot describe stays as
// it reads.  Nothing is left out without a program's schema.  True when an
// entry was left out or a tree marked.
bool leaveOutOtherFilesEntries(std::vector<SchemaEntry>& schema, std::vector<SalvageTree>& trees,
                               const std::vector<SchemaEntry>& program,
                               file_format::PageCache& pages, std::vector<ObjectNotMade>& told);

}  // namespace tavora::db

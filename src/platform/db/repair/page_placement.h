#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/large_pages.h"
#include "platform/db/repair/tree_shape.h"

// Which rows of a damaged file belong to which tree, on evidence only: a row
// is a tree's when the tree reaches its page in key order, or when its page
// is one no tree reaches and exactly one damaged tree could have lost it.
namespace tavora::db::file_format {

struct PlacementTree {
    std::uint32_t root = 0;
    TreeShape shape;
    bool holdsRows = true;  // false for an index, whose entries are not rows
    bool copied = false;    // a table of the user's (not SQLite's own): its rows are copied
    // The pages it reaches are its own though the list of free pages names
    // them: they are not free.
    bool pagesOnFreeList = false;
    // Of a shadow table, its virtual table's name in lower case; empty for
    // any other tree.  A module writes the same pages for the same documents
    // and settings in each of its virtual tables (an fts5 table's _config
    // page is the same in every one), and its content the same as the table
    // a content= option names, so a page alike one of another tree may be
    // in place in both; never in two tables of one virtual table, nor when
    // it names pages (children, overflow pages) that its copy names too.
    std::string shadowOf = {};
    // `shadowOf` names a virtual table whose entry the list of tables lacks
    // (lostVirtualTableOf): it counts only while the list lost entries.
    bool virtualEntryLost = false;
    // An index whose columns are not known takes any record: it keeps its
    // own pages, but may have lost none of the pages no tree reaches.
    bool columnsKnown = true;
};

// A row read from a page: its page, and the cell on it.
struct PageRow {
    std::uint32_t page = 0;
    const Cell* cell = nullptr;
};

using PageRows = LargeVector<PageRow>;

struct TreePlacement {
    PageRows rows;  // the rows its own pages hold, in key order
    // Cells on its pages that are damaged: unreadable, of a shape the tree
    // does not hold, or with a rowid outside their page's range.
    std::size_t damagedCells = 0;
    // Every page below the root was read, in key order, and is the tree's;
    // its rows are then `rows` and the damaged cells.
    bool whole = true;
    // The key ranges of a table tree whose pages were not found, or whose
    // page is a copy (see PageEvidence).
    std::vector<KeyRange> uncovered;
    // The pages it took, each with the key range its parent gives it.
    std::vector<std::pair<std::uint32_t, KeyRange>> pages;
    // Rows whose overflow pages another cell names as well, and that the
    // pages cannot show to be theirs, or one of whose overflow pages is a
    // copy of a page a tree reaches (see placeRows): neither row nor lost.
    PageRows sharedOverflow;
    // Rows of its shape whose overflow pages are a page a tree took or
    // another row's: their payload is not theirs to read, and they count
    // among its damaged cells (lost, and told).
    PageRows payloadElsewhere;
    // The key ranges of pages it took that are not whole or hold damaged
    // cells: rows there may be lost.
    std::vector<KeyRange> damaged;
    // Rows of a leaf read whole and ordered that lie outside the range its
    // parent gives it, whose rowid a row of the tree where its dividers
    // lead holds with other values: that row is the tree's.
    PageRows outranked;
    // Rows of such a leaf, outside its range, that another page's keys lie
    // between and their own page: out of the tree's key order.
    PageRows outOfKeyOrder;
    // Rows of its leaves of a value SQLite stored as it is that fit
    // another table's shape as well (Kept::IfOthersDeny), in the range the
    // dividers give their leaf or on a leaf read whole and ordered whose
    // every other row is the tree's (its own keys stand, as for `rows`):
    // among the damaged cells, their overflow pages theirs.
    PageRows keptIfOthersDeny;
    // Rows of its leaves of a value SQLite stored as it is that nothing
    // vouches for: on a page not read whole, out of key order on their page
    // (Kept::Unvouched), or outside the range the dividers give it on a leaf
    // whose own keys do not stand (see keptIfOthersDeny): among
    // the damaged cells, set aside and told as its table's.
    PageRows unvouched;
    // Rows of `rows`, `outranked` and `outOfKeyOrder` that its virtual
    // table's own structures deny (module_denied_rows.h): never placed, and
    // told as its table's only on a page holding a row they do not deny.
    std::unordered_set<const Cell*> deniedByModule;
};

// A row on a page no tree reaches: the tree it goes to, or none when no one
// damaged tree could have lost it (the row is then set aside).
struct StrayRow {
    PageRow row;
    std::optional<std::size_t> tree;
    // Some of its overflow pages are those of another cell (a row a tree
    // reaches, or one read before it; itself when that is not a cell's):
    // only another witness can tell which of the two they are.
    const Cell* sharedOverflow = nullptr;
    // No tree leads to its page while the list of free pages is not whole:
    // it may be a page freed long ago, and is never placed.
    bool mayBeFree = false;
};

// What the list of free pages says of a page.
enum PageEvidence : std::uint8_t {
    // A tree reaches it and the list, whole, names it too: which is right is
    // not known.
    kOnFreeList = 1,
    // A tree reaches it and its cells are those of a page that may be free:
    // a freed page copied there.
    kCopyOfFreePage = 2,
    kCopiedFrom = 4,  // a page no tree reaches whose cells a tree's page copies
    // A page no tree takes whose cells are those of a page the list of free
    // pages names: its rows are a freed page's, and gainsay no tree's.
    kFreePageTwin = 8,
};

struct Placement {
    std::vector<TreePlacement> trees;    // in the order of the trees given
    LargeVector<StrayRow> strays;        // in page order
    std::vector<std::uint8_t> evidence;  // by page number: PageEvidence bits
    // Pages no tree takes where a table's tree leads, on no list of free
    // pages, whose records are all of the shape of other tables (and of no
    // table whose tree leads there): misfiled pages, each with those tables.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> misfiled;
    // Pages no tree takes where trees lead (a table's or an index's), whose
    // records are not all of the shape of any of them, each with those
    // trees: written over, such a page gainsays no row that a tree of
    // another table reaches.  The misfiled pages are among them.
    std::unordered_map<std::uint32_t, std::vector<std::size_t>> writtenOver;
    // The list of free pages is whole: its trunks read from the header's
    // first, each page it names is in the file and named once, they are as
    // many as the header counts (page 1's own header: see header_claims.h),
    // no page off the list reads as a trunk naming pages neither a tree nor
    // the list takes (the header of an older copy, naming no list), it names
    // no table interior page in use (one a tree read whole goes through,
    // none of whose children it names), and it names no overflow page of a
    // row a tree took (but a page of another role, see ofAnotherRole, which
    // damages the row).  A page no tree reaches and the list does not name
    // was then lost by a tree, and is no page freed long ago; otherwise
    // every page no tree reaches may be free.
    bool freeListWhole = true;
    // The list read whole in itself, as above but that it may name an
    // overflow page of a row a tree took or a table interior page in use:
    // the pages it names no tree reaches were then left out of the stray
    // pages, as free.
    bool freeListReadWhole = true;
    std::vector<bool> freePages;  // by page number: those the list of free pages names
    // The bytes of each page, those reserved at its end left out.
    std::uint32_t usableSize = 0;
    // SQLite's rule for the file's texts (see KeptValues), none where not known.
    TextReadsAsNumber readsAsNumber;
    // SQLite's order of two values of the file under a collation (see
    // ValueOrder), none where not known.
    ValuesCompared compared;
};

// A cell of a page a tree took, with that tree.
struct RivalCell {
    std::size_t tree = 0;
    PageRow row;
};

// Whether `rival`'s claim on the overflow pages `keeper` names as well
// yields to `keeper`'s, by the witnesses of their trees (as `trees` are
// placed so far).
using ClaimYields = std::function<bool(const std::vector<TreePlacement>& trees,
                                       const RivalCell& keeper, const RivalCell& rival)>;

// Places the rows of the file read through `pages`.  A reached page's rows
// are the tree's when they have one of the field counts the tree holds
// (its columns', or, for a table whose columns were added later, the counts
// its pages no other tree reaches show) and fitting values, or, on a leaf
// read whole and ordered, values SQLite stored as they are and no other
// table's shape (see KeptValues; `readsAsNumber`, SQLite's rule for the
// file's texts: without it, none such is kept); a page reached
// by several trees goes to the one it fits, and when it fits more than one
// it is treated as a page no tree reaches.  Pages are compared by the set
// of their cells (each cell's bytes; the bytes no cell uses are left out).
// A page a tree reaches whose cells are those of a page that may be free
// (one the list names, or, while the list is damaged, one no tree reaches,
// but a page named as a trunk that is none: see FreePages) is a copy of it:
// it is taken with that evidence, and its key range is lost.  Of other
// pages whose cells are the same, the one a tree reaches in its shape is in
// its place when every other is where a tree leads, or where none does
// while no tree lost a page (the list is whole, and every b-tree page no
// tree reaches is such a copy): a page of no tree's, written over;
// otherwise which one is cannot be told, and none is taken as reached.
// An overflow page whose
// cells, read as a b-tree page, are those of a page a tree reaches is a copy
// of that page written over it: the page a tree reaches is in its place,
// and a row whose chain names the copy is damaged.  When two cells name one
// overflow page, the cell that a chain of overflow pages no cell names would
// complete (of the length its payload needs, and the one such cell) is the
// one whose pointer was changed, and the other keeps the chain; when that
// does not decide, the one of a tree taken whole whose rivals' claims
// yield to its own (`yields`: see settleRivals) keeps it; else neither
// does.  A stray page goes to the one tree that is not whole, of its kind,
// that its records fit and (table trees) whose uncovered ranges hold its
// rowids; never when the list of free pages could not be read whole, for
// it may then be a page freed long ago.  A stray page
// of index entries (one only indexes could have lost) is no row, nor a
// table without rowids' while the list of tables' own tree is not whole.
Placement placeRows(PageCache& pages, const std::vector<PlacementTree>& trees,
                    const TextReadsAsNumber& readsAsNumber = {}, const ClaimYields& yields = {});

}  // namespace tavora::db::file_format

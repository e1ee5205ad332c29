#pragma once

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/tree_shape.h"

// The rows of a table's own leaf whose fields hold a value SQLite stored as
// it is though the program writes none such there (a text in a number
// column, say, from another tool): SQLite's own rules, not the classes the
// program writes, tell whether such a row is the table's.
namespace tavora::db::file_format {

enum class Kept : std::uint8_t {
    No,
    Yes,
    // Of another table's shape as well (fits it): the table keeps it only
    // where each such table's whole indexes deny it (see judging::placeKeptRows).
    IfOthersDeny,
    // On a page not read whole, or out of key order with a cell beside it
    // on its page: its rowid or bytes may be ones a fault changed, and its
    // values are none the program writes, so nothing vouches for it; it is
    // set aside and told as its table's.
    Unvouched,
};

class KeptValues {
  public:
    // `trees` as placeRows takes them; `readsAsNumber`, SQLite's rule for
    // the file's texts.
    KeptValues(PageCache& pages, const std::vector<PlacementTree>& trees,
               TextReadsAsNumber readsAsNumber);

    // Whether the table of tree `tree` keeps `cell` of page `page`, a cell
    // its shape refuses (see fits): the page is a table leaf read whole that
    // the tree reaches, the cell's rowid above the one before it and below
    // the one after it, the table one whose rows are copied, and the record
    // one SQLite stores as it is in it (keptAsStored).  Yes unless the
    // record fits another such table's shape; Unvouched where all holds but
    // the page read whole or the order.  The dividers above the page are its tree's to weigh
    // (a cell outside their range is not its table's).  Each cell is
    // decoded once, its overflow pages read only for a text or a real the
    // shape refuses that lies on them.
    Kept keeps(std::size_t tree, std::uint32_t page, const Cell& cell) const;

  private:
    Kept judge(std::size_t tree, std::uint32_t page, const Cell& cell) const;

    PageCache& pages_;
    const std::vector<PlacementTree>& trees_;
    TextReadsAsNumber readsAsNumber_;
    mutable std::unordered_map<const Cell*, std::pair<std::size_t, Kept>> judged_;  // by tree
    mutable FieldKinds kinds_;  // a record's kinds being read, their room used again
    mutable Record record_;     // the record being read, its room used again
};

}  // namespace tavora::db::file_format

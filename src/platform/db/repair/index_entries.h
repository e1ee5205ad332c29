#pragma once

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/repair/row_verdicts.h"

namespace tavora::db {

// Records are compared only where they lie whole on their own page: the
// overflow pages of a row are read only when its values are written.
bool onItsPage(const file_format::Cell& cell);

// The entries of the file's indexes found on pages of index entries that
// no index took (a page of an index copied over another tree's, say): a
// cell is an entry of a known index when, read as one of that index's
// entries, it names by its rowid a row read of its table (see givenTo), or a
// row of its table's shape the placement gave to no table, that holds the
// entry's values in each of the index's columns, or when the index's own
// tree holds the same entry (the row it names may be lost with the page
// the copy was written over).  Such a cell is that index's, and no row:
// the indexes are made again from the rows.  The known indexes are those
// of the trees, and those whose entry the list lost (`lost`, described
// from the program's schema), whose pages no tree reaches.
class KnownIndexEntries {
  public:
    KnownIndexEntries(const std::vector<SalvageTree>& trees, const std::vector<SalvageTree>& lost,
                      const file_format::Placement& placement, const RowVerdicts& verdicts);

    bool accounts(const file_format::PageRow& cell);

  private:
    using ByRowid = std::unordered_map<std::int64_t, const file_format::PageRow*>;
    // Of the table of tree `table`, by rowid, gathered when first asked
    // for: its rows placed, and those of pages no tree reaches that the
    // placement gave it (set aside while its entry in the list is lost,
    // say).
    const ByRowid& givenTo(std::size_t table);
    // The rows of pages no tree reaches that the placement gave to no tree
    // (several fit them), by rowid, gathered when first asked for.
    const std::unordered_multimap<std::int64_t, const file_format::PageRow*>& givenToNone();
    // An index on a table with rowids, with its own tree when one is known,
    // and its table's tree.
    struct Known {
        const SalvageTree* index;
        std::optional<std::size_t> tree;
        std::size_t table;
    };
    bool entryOf(const Known& index);
    // Whether `row`, read of `index`'s table (or, `mustFit`, of its shape),
    // holds `entry_`'s values in each of the index's columns.
    bool holdsEntry(const Known& index, const file_format::PageRow& row, bool mustFit);
    // Whether index tree `index` holds `cell`'s payload.
    bool heldBy(std::size_t index, const file_format::Cell& cell);

    // Cells by their payload's bytes.
    struct PayloadPrint {
        std::size_t operator()(const file_format::Cell* cell) const;
        bool operator()(const file_format::Cell* a, const file_format::Cell* b) const;
    };
    using Entries = std::unordered_set<const file_format::Cell*, PayloadPrint, PayloadPrint>;

    const std::vector<SalvageTree>& trees_;
    const file_format::Placement& placement_;
    const RowVerdicts& verdicts_;
    // Of each index asked of: the entries its own tree holds.
    std::unordered_map<std::size_t, Entries> held_;
    std::vector<Known> indexes_;
    std::unordered_map<std::size_t, ByRowid> given_;
    std::optional<std::unordered_multimap<std::int64_t, const file_format::PageRow*>> givenToNone_;
    file_format::Record entry_;  // the cell asked of, and the row it names
    file_format::Record row_;
};

}  // namespace tavora::db

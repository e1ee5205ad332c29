#pragma once

#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/repair/row_verdicts.h"

namespace tavora::db {

// The entries of the file's indexes found on pages of index entries that
// no index took (a page of an index copied over another tree's, say): a
// cell is an entry of a known index when, read as one of that index's
// entries, it names by its rowid a row its table placed that holds the
// entry's values in each of the index's columns, or when the index's own
// tree holds the same entry (the row it names may be lost with the page
// the copy was written over).  Such a cell is that index's, and no row:
// the indexes are made again from the rows.
class KnownIndexEntries {
  public:
    KnownIndexEntries(const std::vector<SalvageTree>& trees,
                      const file_format::Placement& placement, const RowVerdicts& verdicts);

    bool accounts(const file_format::PageRow& cell);

  private:
    // Of the table of tree `table`: its rows placed, by rowid, gathered
    // when first asked for.
    const std::unordered_map<std::int64_t, const file_format::PageRow*>& placedOf(
        std::size_t table);
    bool entryOf(std::size_t index, std::size_t table);
    // Whether index `index`'s own tree holds `cell`'s payload.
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
    // Each index on a table with rowids, with its table's tree.
    std::vector<std::pair<std::size_t, std::size_t>> indexes_;
    std::unordered_map<std::size_t, std::unordered_map<std::int64_t, const file_format::PageRow*>>
        placed_;
    file_format::Record entry_;  // the cell asked of, and the row it names
    file_format::Record row_;
};

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// What the indexes of one table read whole say its rows are: each index
// names every row of its table by its key (the rowid, or the key of a table
// without rowids) with the values of the columns it indexes, as they were at
// the last commit.  A row is the table's on their word only when every one
// of them names its key with the values it has.  Values are held as digests
// (comparable_value.h).
class IndexWitness {
  public:
    using Key = std::uint64_t;

    explicit IndexWitness(const SalvageTree& table) : table_(table) {}

    // Adds the entries of `index` (an index of the table on every row, read
    // whole); false, and nothing added, when they cannot be its word: two
    // entries for one key, or an entry not of the index's shape.
    bool addIndex(const SalvageTree& index, const file_format::PageRows& entries);

    bool any() const { return !indexes_.empty(); }
    // The keys the indexes name, every row the table had.
    std::size_t keys() const { return keys_; }
    // The keys the indexes name for which `counts` is true.
    std::size_t keysWhere(const std::function<bool(Key)>& counts) const;

    // The key of a row of the table, as the indexes name it: the rowid, or
    // a digest of a table without rowids' key.
    Key keyOf(const file_format::PageRow& row, const file_format::Record& record) const;
    // Every index names the row's key with the values the row has.
    bool names(Key key, const file_format::PageRow& row, const file_format::Record& record) const;

  private:
    struct Index {
        // The table's field of each indexed column, in the index's order
        // (none for one the row's fields do not hold, an expression).
        std::vector<std::optional<std::size_t>> fields;
        // Each entry's key and where its values start, in the index's order.
        file_format::LargeVector<std::pair<Key, std::size_t>> at;
        file_format::LargeVector<std::uint64_t> values;  // digests, fields.size() an entry
        // Keys close together (the rowids of most tables) are found by their
        // place among slots from `first` on, each the entry's number + 1 (0:
        // none); other keys by a search of `at`, sorted by key.
        Key first = 0;
        file_format::LargeVector<std::uint32_t> slots;
        // Where the last key was found in `at`: rows are mostly asked for in
        // key order, and the next is then close by.
        mutable std::size_t last = 0;

        // Readies the entries for `find`; false when two name one key.
        bool arrange(bool rowids);
        // Where the values of `key` start; none when the index does not name it.
        std::optional<std::size_t> find(Key key) const;
    };
    std::optional<std::uint64_t> columnValue(std::size_t field, const file_format::PageRow& row,
                                             const file_format::Record& record) const;

    const SalvageTree& table_;
    std::vector<Index> indexes_;
    std::size_t keys_ = 0;
};

}  // namespace tavora::db

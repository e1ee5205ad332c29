#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/db/repair/page_placement.h"
#include "platform/db/repair/salvage_source.h"

namespace tavora::db {

// What the indexes of one table read whole say its rows are: each index
// names every row of its table by its key (the rowid, or the key of a table
// without rowids) with the values of the columns it indexes, as they were at
// the last commit.  A row is the table's on their word only when every one
// of them names its key with the values it has.
class IndexWitness {
  public:
    explicit IndexWitness(const SalvageTree& table) : table_(table) {}

    // Adds the entries of `index` (an index of the table on every row, read
    // whole); false, and nothing added, when they cannot be its word: two
    // entries for one key, or an entry not of the index's shape.
    bool addIndex(const SalvageTree& index, const std::vector<file_format::PageRow>& entries);

    bool any() const { return !indexes_.empty(); }
    // The keys the indexes name, every row the table had.
    std::size_t keys() const { return keys_.size(); }
    bool namesKey(const std::string& key) const { return keys_.contains(key); }

    // The key of a row of the table, as the indexes name it.
    std::string keyOf(const file_format::PageRow& row, const file_format::Record& record) const;
    // Every index names the row's key with the values the row has.
    bool names(const std::string& key, const file_format::PageRow& row,
               const file_format::Record& record) const;

  private:
    struct Index {
        // The table's field of each indexed column, in the index's order
        // (none for one the row's fields do not hold, an expression).
        std::vector<std::optional<std::size_t>> fields;
        std::unordered_map<std::string, std::string> values;  // by key
    };
    std::optional<std::string> columnValue(std::size_t field, const file_format::PageRow& row,
                                           const file_format::Record& record) const;
    // The entry's values are the row's, but where the row's cannot be known.
    bool holdsValues(const Index& index, const std::string& entry, const file_format::PageRow& row,
                     const file_format::Record& record) const;

    const SalvageTree& table_;
    std::vector<Index> indexes_;
    std::unordered_set<std::string> keys_;
};

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <utility>

#include "platform/db/repair/page_placement.h"

namespace tavora::db::judging {

// The rows a table took, by their key as its indexes name them: one table
// of slots, a row's found by its key's place and the slots after it, with
// no room asked for a row at a time.
class RowsByKey {
  public:
    using Key = std::uint64_t;
    using Entry = std::pair<Key, const file_format::PageRow*>;

    // Room for `rows` rows without growing.
    void reserve(std::size_t rows);
    std::size_t size() const { return size_; }
    // The entry of `key`; end() when none.
    const Entry* find(Key key) const;
    const Entry* end() const { return nullptr; }
    bool contains(Key key) const { return find(key) != end(); }
    // Takes `row` at `key` unless a row is there already; whether it did.
    bool emplace(Key key, const file_format::PageRow* row);

  private:
    std::size_t firstSlot(Key key) const;
    void growTo(std::size_t slots);

    file_format::LargeVector<Entry> slots_;  // a slot without a row is free
    std::size_t size_ = 0;
};

}  // namespace tavora::db::judging

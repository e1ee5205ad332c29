/*
 * Keeps rows by key in an open-addressed hash table whose slot count is a power of two. Lookup and
 * insertion walk the same path, from the key's first slot onward and wrapping at the end, until
 * they meet the key or a free slot. No entry is removed singly, so a free slot proves the key
 * absent.
 */
#include "platform/db/repair/rows_by_key.h"

#include <algorithm>
#include <bit>

namespace tavora::db::judging {

namespace {

// Slots are at most three quarters taken.
std::size_t slotsFor(std::size_t rows) {
    // 11 rows ask for 15 slots and get 16; 12 ask for 17 and get 32.
    return std::bit_ceil(std::max<std::size_t>(16, rows + rows / 3 + 1));
}

}  // namespace

void RowsByKey::reserve(std::size_t rows) {
    if (slotsFor(rows) > slots_.size())
        growTo(slotsFor(rows));
}

std::size_t RowsByKey::firstSlot(Key key) const {
    // Keys close together (rowids) spread evenly over the slots.
    return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >>
                                    (64 - std::countr_zero(slots_.size())));
}

const RowsByKey::Entry* RowsByKey::find(Key key) const {
    // Room reserved ahead holds no row yet: nothing to look at.
    if (size_ == 0)
        return end();
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = firstSlot(key);; at = (at + 1) & mask) {
        const Entry& slot = slots_[at];
        if (!slot.second)
            return end();
        if (slot.first == key)
            return &slot;
    }
}

// `row` must not be null, or its slot would still count as free.
bool RowsByKey::emplace(Key key, const file_format::PageRow* row) {
    if (slotsFor(size_ + 1) > slots_.size())
        growTo(slotsFor(size_ + 1));
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t at = firstSlot(key);; at = (at + 1) & mask) {
        Entry& slot = slots_[at];
        if (!slot.second) {
            slot = {key, row};
            ++size_;
            return true;
        }
        if (slot.first == key)
            return false;
    }
}

// Each entry is placed anew, as its first slot depends on the slot count; pointers from find() do
// not outlive this.
void RowsByKey::growTo(std::size_t slots) {
    file_format::LargeVector<Entry> held = std::move(slots_);
    slots_.assign(slots, Entry{0, nullptr});
    size_ = 0;
    for (const Entry& entry : held)
        if (entry.second)
            emplace(entry.first, entry.second);
}

}  // namespace tavora::db::judging

/*
 * Judges whether records and pages belong to one tree, by its shape and by what its own pages
 * show. Pages given to learnFrom wait until an answer needs them; learn then gathers their field
 * counts and kinds, which holds compares records with and takes turns into a vote over a page's
 * cells. The const methods thus change state.
 */
#include "platform/db/repair/tree_rule.h"

#include <algorithm>

namespace tavora::db::file_format {

namespace {

constexpr unsigned kNull = 1;

// Numbers are one kind: a REAL column stores whole values as integers.
unsigned kindBit(FieldValue::Type kind) {
    const auto type = kind == FieldValue::Type::Real ? FieldValue::Type::Integer : kind;
    return 1u << static_cast<unsigned>(type);
}

}  // namespace

TreeRule::TreeRule(const TreeShape& shape, const KeptValues* kept, std::size_t tree)
    : shape_(shape), kept_(kept), tree_(tree) {
    counts_.insert(shape.fields.size());
}

// Keeps only the span: the cells must stay in place, since learning reads them later and unheld_
// records their addresses.
void TreeRule::learnFrom(std::uint32_t number, std::span<const Cell> cells) {
    toLearn_.emplace_back(number, cells);
}

void TreeRule::learn() const {
    for (const auto& [number, cells] : toLearn_)
        heldOn_[number] = learnCells(number, cells);
    toLearn_.clear();
}

std::optional<bool> TreeRule::heldWhenLearnt(std::uint32_t number, const Cell& cell) const {
    learn();
    if (!heldOn_.contains(number))
        return std::nullopt;
    return unheld_.empty() || !unheld_.contains(&cell);
}

bool TreeRule::holds(const FieldKinds& record, bool exactly) const {
    if (!fits(shape_, record))
        return false;
    // A tree of one field count (an index's) holds every record that
    // fits it, whatever its pages show.
    if (!exactly && !shape_.fewerFieldsAllowed)
        return true;
    learn();
    if (!exactly)
        return !seen_ || counts_.contains(record.size());
    if (!counts_.contains(record.size()))
        return false;
    // Null passes in any column, another kind only where it was seen: after integers alone, a real
    // passes.
    for (std::size_t i = 0; i < record.size() && seen_; ++i) {
        const unsigned bit = kindBit(record[i]);
        if (bit != kNull && (i >= kinds_.size() || (kinds_[i] & bit) == 0))
            return false;
    }
    return true;
}

bool TreeRule::takes(std::uint32_t number, std::span<const Cell> cells, bool exactly) const {
    Held held;
    // Must come before scratch_ is filled: learnCells reads into it too, and would overwrite the
    // record holds is judging.
    learn();
    if (const auto learnt = heldOn_.find(number); !exactly && learnt != heldOn_.end())
        held = learnt->second;
    else
        for (const Cell& cell : cells)
            if (fieldKindsOf(cell, scratch_)) {
                ++held.read;
                held.held += holds(scratch_, exactly) || keeps(number, cell) == Kept::Yes ? 1 : 0;
            }
    // Takes a strict majority of the readable cells: 3 of 5 pass, 2 of 4 do not, nor does a page
    // with cells but none readable.
    return cells.empty() || 2 * held.held > held.read;
}

TreeRule::Held TreeRule::learnCells(std::uint32_t number, std::span<const Cell> cells) const {
    Held held;
    for (const Cell& cell : cells) {
        const bool read = fieldKindsOf(cell, scratch_);
        held.read += read ? 1 : 0;
        // A cell held by keeps alone adds no count or kind, so it does not widen what holds
        // accepts.
        if (!read || !fits(shape_, scratch_)) {
            if (read && keeps(number, cell) == Kept::Yes)
                ++held.held;  // held, but its kinds are none the program writes
            else
                unheld_.insert(&cell);
            continue;
        }
        ++held.held;
        const FieldKinds* record = &scratch_;
        if (shape_.fewerFieldsAllowed)
            counts_.insert(record->size());
        seen_ = true;
        kinds_.resize(std::max(kinds_.size(), record->size()));
        for (std::size_t i = 0; i < record->size(); ++i)
            kinds_[i] |= kindBit((*record)[i]);
    }
    return held;
}

}  // namespace tavora::db::file_format

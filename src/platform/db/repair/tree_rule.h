#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/db/repair/btree_walk.h"
#include "platform/db/repair/kept_values.h"
#include "platform/db/repair/tree_shape.h"

// What one tree holds, for telling whose a page is: the field counts of its
// records and the kinds of value in each field, as its own pages show them.
namespace tavora::db::file_format {

class TreeRule {
  public:
    // `kept`, when given, tells which cells of its leaves tree `tree`'s
    // table keeps though its shape refuses them.
    explicit TreeRule(const TreeShape& shape, const KeptValues* kept = nullptr,
                      std::size_t tree = 0);

    // The field counts fewer than the columns' and the kinds of value of
    // each field seen on page `number`, one only this tree reaches, learnt
    // when first asked for.  Each of its records is decoded then, once: what
    // the page holds is kept (see heldWhenLearnt).
    void learnFrom(std::uint32_t number, std::span<const Cell> cells);

    // Whether the tree holds `cell` of page `number`, as learnt from the
    // page; none when it was not learnt from.  The same as holds() of the
    // cell's record: a record of a page learnt from that fits the tree has
    // a field count learnt.
    std::optional<bool> heldWhenLearnt(std::uint32_t number, const Cell& cell) const;

    // A tree none of whose own records could be read holds any count its
    // columns allow; `exactly`, only its columns' count or one its pages
    // show, and in each field a kind of value its pages show there.
    bool holds(const FieldKinds& record, bool exactly = false) const;

    // Most of the records of page `number` that read are of this tree (a
    // cell that does not read is no word either way); a page with none
    // (the root of an empty table or index) holds nothing against it.  A
    // cell its table keeps (keeps) is of this tree.
    bool takes(std::uint32_t number, std::span<const Cell> cells, bool exactly = false) const;

    // Whether its table keeps `cell` of page `number`, a cell its shape
    // refuses (KeptValues::keeps); never without `kept`.
    Kept keeps(std::uint32_t number, const Cell& cell) const {
        return kept_ ? kept_->keeps(tree_, number, cell) : Kept::No;
    }

  private:
    void learn() const;
    // Of a page's cells, those whose records read and those the tree holds.
    struct Held {
        std::size_t read = 0;
        std::size_t held = 0;
    };
    // The cells of `cells`, of page `number`, the tree holds, their field
    // counts and kinds of value learnt (but of those its table keeps);
    // those it does not hold are kept in `unheld_`.
    Held learnCells(std::uint32_t number, std::span<const Cell> cells) const;

    const TreeShape& shape_;
    const KeptValues* kept_;
    std::size_t tree_;
    mutable std::vector<std::pair<std::uint32_t, std::span<const Cell>>> toLearn_;
    mutable std::unordered_map<std::uint32_t, Held> heldOn_;  // pages learnt
    mutable std::unordered_set<const Cell*> unheld_;  // cells of those pages the tree does not hold
    mutable std::set<std::size_t> counts_;
    mutable std::vector<unsigned> kinds_;  // per field, a bit for each kind of value seen
    mutable bool seen_ = false;
    mutable FieldKinds scratch_;  // a record's kinds being read, their room used again
};

}  // namespace tavora::db::file_format

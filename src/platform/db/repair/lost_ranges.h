#pragma once

#include <set>
#include <utility>

#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

// By tree: the key ranges its tree lost (see RowVerdicts): those of pages
// not found or damaged, and those a step of the verdicts loses.
class LostRanges {
  public:
    explicit LostRanges(const JudgeInput& in);

    // The key range of a page of table `i`'s tree is lost: the rows its
    // indexes name there may be found on pages no tree reaches, and count.
    void loseRangeOf(std::size_t i, std::uint32_t page);
    // Each tree's lost ranges in key order, those that overlap made one.
    void orderLostRanges();
    // Whether a key of table `i` lies where its tree lost pages (a table
    // without rowids keys its rows by their values: anywhere, when its tree
    // lost any).  The ranges are in order.
    bool inLost(std::size_t i, IndexWitness::Key key) const;

  private:
    const JudgeInput& in_;
    std::vector<std::vector<file_format::KeyRange>> lost_;
    std::set<std::pair<std::size_t, std::uint32_t>> lostPages_;  // tree and page, lost once
};

}  // namespace tavora::db::judging

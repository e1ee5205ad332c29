/*
 * Gathers, tree by tree, the key ranges that were lost, and tells whether a key falls in one.
 * Ranges are appended in no set order, by the constructor and loseRangeOf; orderLostRanges must
 * run after the last of them and before inLost, whose binary search needs sorted ranges that do
 * not overlap.
 */
#include "platform/db/repair/lost_ranges.h"

#include <algorithm>

namespace tavora::db::judging {

LostRanges::LostRanges(const JudgeInput& in) : in_(in) {
    for (const auto& tree : in.placement.trees) {
        lost_.push_back(tree.uncovered);
        lost_.back().insert(lost_.back().end(), tree.damaged.begin(), tree.damaged.end());
    }
}

void LostRanges::loseRangeOf(std::size_t i, std::uint32_t page) {
    if (!lostPages_.insert({i, page}).second)
        return;
    const auto& pages = in_.placement.trees[i].pages;
    const auto found = std::find_if(pages.begin(), pages.end(),
                                    [&](const auto& taken) { return taken.first == page; });
    if (found != pages.end())
        lost_[i].push_back(found->second);
}

void LostRanges::orderLostRanges() {
    for (auto& ranges : lost_) {
        std::sort(ranges.begin(), ranges.end(),
                  [](const auto& a, const auto& b) { return a.from < b.from; });
        std::vector<file_format::KeyRange> merged;
        for (const auto& range : ranges) {
            // Sorted by start, a range can only meet the last merged one: 1 to 5 and 5 to 9 become
            // 1 to 9, while one from 6 stays apart.
            if (!merged.empty() && range.from <= merged.back().upTo)
                merged.back().upTo = std::max(merged.back().upTo, range.upTo);
            else
                merged.push_back(range);
        }
        ranges = std::move(merged);
    }
}

bool LostRanges::inLost(std::size_t i, IndexWitness::Key key) const {
    const auto& ranges = lost_[i];
    if (!in_.isRowidTable(i))
        return !ranges.empty();
    const auto rowid = static_cast<std::int64_t>(key);
    // Finds the first range starting past the rowid; only the one before it can hold it.
    const auto after = std::partition_point(ranges.begin(), ranges.end(),
                                            [&](const auto& range) { return range.from <= rowid; });
    return after != ranges.begin() && std::prev(after)->holds(rowid);
}

}  // namespace tavora::db::judging

#include "platform/db/repair/rows_past_end.h"

#include <algorithm>
#include <unordered_set>
#include <vector>

namespace tavora::db::judging {

namespace {

// The rowids of rows of pages no tree reaches that may be table `i`'s as
// they stand: of its shape, on a page the whole list of free pages does
// not name, that copies no page and that no tree took as misfiled.
std::unordered_set<std::int64_t> strayRowidsOf(const JudgeInput& in, std::size_t i) {
    std::unordered_set<std::int64_t> rowids;
    file_format::FieldKinds kinds;
    for (const auto& stray : in.placement.strays) {
        const auto page = stray.row.page;
        if (stray.mayBeFree || stray.sharedOverflow || evidenceOf(in.placement, page) != 0 ||
            in.placement.misfiled.contains(page))
            continue;
        if (file_format::fieldKindsOf(*stray.row.cell, kinds) &&
            file_format::fits(in.trees[i].shape, kinds))
            rowids.insert(stray.row.cell->rowid);
    }
    return rowids;
}

}  // namespace

void loseRangePastLastRow(const JudgeInput& in, std::size_t i, LostRanges& lost,
                          const JudgedRows& judged) {
    const auto& placed = judged.placedByKey[i];
    const auto& tree = in.placement.trees[i];
    if (placed.size() == in.witnesses[i]->keys() || tree.rows.empty() || tree.pages.empty())
        return;
    const auto& last = *std::max_element(
        tree.pages.begin(), tree.pages.end(),
        [](const auto& a, const auto& b) { return a.second.from < b.second.from; });
    const std::int64_t highest = tree.rows.back().cell->rowid;
    std::vector<std::int64_t> pastEnd;
    in.witnesses[i]->forEachKeyNamedByEvery([&](IndexWitness::Key key) {
        const auto rowid = static_cast<std::int64_t>(key);
        if (rowid > highest && !placed.contains(key) && last.second.holds(rowid))
            pastEnd.push_back(rowid);
    });
    if (pastEnd.empty())
        return;
    const auto strays = strayRowidsOf(in, i);
    if (std::any_of(pastEnd.begin(), pastEnd.end(),
                    [&](std::int64_t rowid) { return strays.contains(rowid); }))
        lost.loseRangeOf(i, last.first);
}

}  // namespace tavora::db::judging

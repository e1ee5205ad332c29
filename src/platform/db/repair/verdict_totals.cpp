/*
 * Sums up a judged salvage: one function counts the rows each witnessed table held, the other
 * folds the remaining signs of damage into a single flag. Parallel lists share the tree's index
 * `i`.
 */
#include "platform/db/repair/verdict_totals.h"

namespace tavora::db::judging {

void countWitnessedRows(const JudgeInput& in, const LostRanges& lost, JudgedRows& judged) {
    for (std::size_t i = 0; i < in.trees.size(); ++i) {
        if (!in.witnessed(i))
            continue;
        const auto& placed = judged.placedByKey[i];
        judged.verdicts.rowsBefore[in.trees[i].name] =
            static_cast<std::int64_t>(in.witnesses[i]->keysWhere([&](IndexWitness::Key key) {
                // A key both placed and in a lost range counts once: of keys 1 to 4, with 1 and 2
                // placed and 2 and 3 lost, three count.
                return placed.contains(key) || lost.inLost(i, key);
            }));
    }
}

void settleAgreement(const JudgeInput& in, RowVerdicts& verdicts) {
    const auto& placement = in.placement;
    // Starts from the flag as already set, so this can only clear it.
    bool agree = verdicts.agree && placement.strays.empty() && verdicts.aside.empty();
    for (std::size_t i = 0; i < in.trees.size() && agree; ++i) {
        const auto& tree = placement.trees[i];
        if (in.trees[i].copied || in.isRowidTable(i))
            agree = tree.whole && tree.damagedCells == 0;
        // Compares counts, not the keys themselves.
        if (agree && in.witnessed(i))
            agree = verdicts.placed[i].size() == in.witnesses[i]->keys();
    }
    for (const auto bits : placement.evidence)
        agree = agree && bits == 0;
    // SQLite takes the pages it writes from the list of free pages.
    agree = agree && placement.freeListWhole;
    verdicts.agree = agree;
}

}  // namespace tavora::db::judging

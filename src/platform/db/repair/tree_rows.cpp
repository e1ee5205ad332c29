#include "platform/db/repair/tree_rows.h"

#include <unordered_set>
#include <vector>

#include "platform/db/repair/rows_lacking.h"
#include "platform/db/repair/rows_past_end.h"

namespace tavora::db::judging {

namespace {

using file_format::PageRow;

// The pages of a tree holding a row its virtual table does not deny.  A
// row denied on such a page is the table's own, changed; a page none of
// whose rows stand there is no witness of whose its rows are.  Asked
// only of the pages of rows outranked or denied.
std::unordered_set<std::uint32_t> pagesStanding(const file_format::TreePlacement& tree) {
    std::unordered_set<std::uint32_t> pages;
    if (tree.outranked.empty() && tree.deniedByModule.empty())
        return pages;
    for (const PageRow& row : tree.rows)
        if (!tree.deniedByModule.contains(row.cell))
            pages.insert(row.page);
    return pages;
}

// Rows its tree holds that are not placed whatever its indexes say:
// those whose overflow pages another cell names too (their pages are
// lost), those its dividers route elsewhere or its key order denies, and
// those of values the program does not write that nothing vouches for
// (Kept::Unvouched).
void setAsideUnrouted(const JudgeInput& in, std::size_t i,
                      const std::unordered_set<std::uint32_t>& standing, LostRanges& lost,
                      JudgedRows& judged) {
    for (const PageRow& row : in.placement.trees[i].sharedOverflow) {
        judged.setAside(row, why::kSharedOverflow, &in.trees[i]);
        lost.loseRangeOf(i, row.page);
    }
    // A row denied on a page that also holds rows in the range its parent
    // gives it is on a page in its place: the tree's own row under a
    // damaged key, told as its table's.
    for (const PageRow& row : in.placement.trees[i].outranked) {
        if (standing.contains(row.page))
            judged.setAside(row, why::kOutranked, &in.trees[i]);
        else
            judged.setAsidePlaceDenied(row, why::kOutranked);
    }
    for (const PageRow& row : in.placement.trees[i].outOfKeyOrder)
        judged.setAsidePlaceDenied(row, why::kOutOfKeyOrder);
    for (const PageRow& row : in.placement.trees[i].unvouched)
        judged.setAside(row, why::kUnvouched, &in.trees[i]);
}

// Rows of table `i`'s own tree that are set aside whatever its indexes
// say: those of a copy or of a page the whole list of free pages names,
// and those a row of a lost page contradicts.  Their pages are lost.
bool setAsideAnyway(const JudgeInput& in, const RowsAgainstTrees& against, std::size_t i,
                    const PageRow& row, LostRanges& lost, JudgedRows& judged) {
    const char* reason = nullptr;
    if (evidenceOf(in.placement, row.page) & file_format::kCopyOfFreePage)
        reason = why::kCopiedPage;
    else if (evidenceOf(in.placement, row.page) & file_format::kOnFreeList)
        reason = why::kFreePage;
    else if (against.contains(row.cell))
        reason = why::kAgainstTree;
    if (!reason)
        return false;
    judged.setAside(row, reason, &in.trees[i]);
    lost.loseRangeOf(i, row.page);
    return true;
}

void judgeWitnessedTree(const JudgeInput& in, const RowsAgainstTrees& against, std::size_t i,
                        LostRanges& lost, JudgedRows& judged) {
    const IndexWitness& witness = *in.witnesses[i];
    auto& placed = judged.placedByKey[i];
    placed.reserve(witness.keys());
    setAsideUnrouted(in, i, pagesStanding(in.placement.trees[i]), lost, judged);
    std::unordered_set<const file_format::Cell*> contested;
    for (const PageRow& row : in.placement.trees[i].rows) {
        if (setAsideAnyway(in, against, i, row, lost, judged))
            continue;
        const auto key = witness.keyOf(row);
        const auto named = [&] { return witness.treeNamed() || witness.names(key, row); };
        const auto taken = placed.find(key);
        if (taken != placed.end() && samePayload(*taken->second, row)) {
            // A copy of a row placed.  A table without rowids holds each row
            // once: the same row twice in its tree (a divider of an older
            // copy of an interior page, since moved down to a leaf) shows a
            // page that is not the one the tree had, and what it held lost.
            if (!in.isRowidTable(i))
                lost.loseRangeOf(i, row.page);
            continue;
        }
        if (taken == placed.end() && named()) {
            placed.emplace(key, &row);
            judged.verdicts.placed[i].push_back(row);
            continue;
        }
        // Two rows of its tree its indexes name alike at one key (a rowid
        // changed): which is the table's they cannot tell, and neither is
        // placed.
        const bool twice = in.isRowidTable(i) && taken != placed.end() && named();
        if (twice && contested.insert(taken->second->cell).second) {
            judged.setAside(*taken->second, why::kKeyTwice, &in.trees[i]);
            lost.loseRangeOf(i, taken->second->page);
        }
        lost.loseRangeOf(i, row.page);
        if (twice)
            judged.setAside(row, why::kKeyTwice, &in.trees[i]);
        else  // a page holding a row its indexes do not name is not the one the tree had there
            judged.denied.push_back({i, &row});
    }
    if (!contested.empty())
        std::erase_if(judged.verdicts.placed[i],
                      [&](const PageRow& row) { return contested.contains(row.cell); });
    if (in.isRowidTable(i)) {
        loseRangeLackingNamedRows(in, i, lost, judged);
        loseRangePastLastRow(in, i, lost, judged);
    }
}

// Two rows of one rowid side by side in a rowid table's tree, with other
// values (a rowid changed): which is the table's, nothing tells.
bool keyTwice(const file_format::PageRows& rows, std::size_t n) {
    const auto same = [&](std::size_t m) {
        return m < rows.size() && rows[m].cell->rowid == rows[n].cell->rowid &&
               !samePayload(rows[m], rows[n]);
    };
    return same(n + 1) || (n > 0 && same(n - 1));
}

void judgeTree(const JudgeInput& in, const RowsAgainstTrees& against, std::size_t i,
               LostRanges& lost, JudgedRows& judged) {
    const auto& tree = in.placement.trees[i];
    bool known = tree.whole && tree.sharedOverflow.empty();
    const auto standing = pagesStanding(tree);
    setAsideUnrouted(in, i, standing, lost, judged);
    file_format::FieldKinds kinds;
    for (std::size_t n = 0; n < tree.rows.size(); ++n) {
        const PageRow& row = tree.rows[n];
        const auto evidence = evidenceOf(in.placement, row.page);
        if (in.isRowidTable(i) && keyTwice(tree.rows, n)) {
            judged.setAside(row, why::kKeyTwice, &in.trees[i]);
            known = false;
        } else if (against.contains(row.cell)) {
            judged.setAside(row, why::kAgainstTree, &in.trees[i]);
            known = false;
        } else if (tree.deniedByModule.contains(row.cell)) {
            if (standing.contains(row.page))
                judged.setAside(row, why::kModuleDenies, &in.trees[i]);
            else
                judged.setAsidePlaceDenied(row, why::kModuleDenies);
            known = false;
        } else if (evidence != 0) {
            judged.setAside(
                row, (evidence & file_format::kOnFreeList) ? why::kFreePage : why::kCopiedPage,
                &in.trees[i]);
            known = false;
        } else if (file_format::fieldKindsOf(*row.cell, kinds) &&
                   copiesAWitnessedRow(in, judged, row, kinds, i)) {
            known = false;
        } else {
            judged.verdicts.placed[i].push_back(row);
        }
    }
    judged.verdicts.rowsBefore[in.trees[i].name] =
        known ? static_cast<std::int64_t>(tree.rows.size() + tree.damagedCells) : -1;
}

}  // namespace

void judgeTrees(const JudgeInput& in, const RowsAgainstTrees& against, LostRanges& lost,
                JudgedRows& judged) {
    // The witnessed tables first: a row of another that copies one of
    // their rows is not placed again.
    for (std::size_t i = 0; i < in.trees.size(); ++i)
        if (in.witnessed(i))
            judgeWitnessedTree(in, against, i, lost, judged);
    for (std::size_t i = 0; i < in.trees.size(); ++i)
        if (in.trees[i].copied && !in.witnesses[i]->any())
            judgeTree(in, against, i, lost, judged);
}

}  // namespace tavora::db::judging

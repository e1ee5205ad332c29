/*
 * Keeps the record of which rows were placed or set aside, and recognises rows that repeat one
 * already placed. startVerdicts makes the per-tree lists, which are found by the tree's number in
 * the input. The copy check compares a row with the rows in placedByKey, so it sees only those
 * placed before it is asked.
 */
#include "platform/db/repair/judged_rows.h"

namespace tavora::db::judging {

void JudgedRows::setAside(const file_format::PageRow& row, const char* reason,
                          const SalvageTree* from) {
    // Known by the cell's address, so the cells must stay where they are while the verdicts are
    // made.
    asideCells.insert(row.cell);
    verdicts.aside.push_back({row, reason, from});
}

void JudgedRows::setAsideDeniedByItsTree(const file_format::PageRow& row) {
    asideCells.insert(row.cell);
    verdicts.aside.push_back({row, why::kOutranked, nullptr, true});
}

// One entry a tree in each list, copied or not, so that the numbers agree.
JudgedRows startVerdicts(const JudgeInput& in) {
    JudgedRows judged;
    judged.verdicts.placed.resize(in.trees.size());
    judged.placedByKey.resize(in.trees.size());
    for (std::size_t i = 0; i < in.trees.size(); ++i) {
        judged.verdicts.witnessed.push_back(in.witnessed(i));
        // The indexes may name more rows than the tree still holds, so their count of keys is the
        // room to make when there are any.
        if (in.trees[i].copied)
            judged.verdicts.placed[i].reserve(in.witnessed(i) ? in.witnesses[i]->keys()
                                                              : in.placement.trees[i].rows.size());
    }
    return judged;
}

namespace {

// `fields`: the row's record, or its fields' kinds; `keyOf(witness)`: the
// row's key as the witness names it.
template <class Fields, class KeyOf>
bool copiesAWitnessedRowOf(const JudgeInput& in, const JudgedRows& judged,
                           const file_format::PageRow& row, const Fields& fields,
                           const KeyOf& keyOf, std::optional<std::size_t> except) {
    for (std::size_t j = 0; j < in.trees.size(); ++j) {
        // The order matters: witnessed is asked before the table's witness is used below. An empty
        // except equals no number, so no table is then passed over.
        if (j == except || !in.witnessed(j) || !file_format::fits(in.trees[j].shape, fields))
            continue;
        const auto& placed = judged.placedByKey[j];
        // The key is worked out anew for each table, since one goes by rowid and another by a
        // digest of its own key fields.
        const auto found = placed.find(keyOf(*in.witnesses[j]));
        // The same key is not enough, as different rows of two tables can share a rowid: the
        // payloads must match too.
        if (found != placed.end() && samePayload(*found->second, row))
            return true;
    }
    return false;
}

}  // namespace

bool copiesAWitnessedRow(const JudgeInput& in, const JudgedRows& judged,
                         const file_format::PageRow& row, const file_format::Record& record,
                         std::optional<std::size_t> except) {
    return copiesAWitnessedRowOf(
        in, judged, row, record,
        [&](const IndexWitness& witness) { return witness.keyOf(row, record); }, except);
}

bool copiesAWitnessedRow(const JudgeInput& in, const JudgedRows& judged,
                         const file_format::PageRow& row, const file_format::FieldKinds& kinds,
                         std::optional<std::size_t> except) {
    return copiesAWitnessedRowOf(
        in, judged, row, kinds, [&](const IndexWitness& witness) { return witness.keyOf(row); },
        except);
}

}  // namespace tavora::db::judging

#include "platform/db/repair/kept_rows.h"

namespace tavora::db::judging {

namespace {

// Every other table whose shape the row fits has whole indexes, and they
// deny it.
bool othersDeny(const JudgeInput& in, std::size_t table, const file_format::PageRow& row,
                const file_format::Record& record) {
    for (std::size_t t = 0; t < in.trees.size(); ++t) {
        if (t == table || !in.trees[t].copied || !file_format::fits(in.trees[t].shape, record))
            continue;
        if (!in.witnessed(t))
            return false;
        const IndexWitness& witness = *in.witnesses[t];
        if (witness.names(witness.keyOf(row, record), row, record))
            return false;
    }
    return true;
}

}  // namespace

void placeKeptRows(const JudgeInput& in, JudgedRows& judged) {
    file_format::Record record;
    for (std::size_t i = 0; i < in.trees.size(); ++i) {
        for (const file_format::PageRow& row : in.placement.trees[i].keptIfOthersDeny) {
            if (evidenceOf(in.placement, row.page) != 0 ||
                !file_format::decodeFieldKindsInto(row.cell->payload, record) ||
                !othersDeny(in, i, row, record))
                continue;
            if (in.witnessed(i)) {
                const IndexWitness& witness = *in.witnesses[i];
                const auto key = witness.keyOf(row, record);
                if (judged.placedByKey[i].contains(key) || !witness.names(key, row, record))
                    continue;
                judged.placedByKey[i].emplace(key, &row);
            }
            judged.verdicts.placed[i].push_back(row);
        }
    }
}

}  // namespace tavora::db::judging

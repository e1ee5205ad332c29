/*
 * Finds the one table a row read from the pages can be put down to, and answers none as soon as
 * two are possible. The strict and the looser question share one scan of the trees and differ only
 * in how the record is tested against a table's shape. The third starts from the strict answer and
 * withdraws it when a rival table turns up. Trees and witnesses are read by the same index, so the
 * two lists must run in the same order.
 */
#include "platform/db/repair/row_owner.h"

namespace tavora::db {

namespace {

std::optional<std::size_t> soleTable(
    const std::vector<SalvageTree>& trees,
    const std::vector<std::unique_ptr<IndexWitness>>& witnesses, const file_format::PageRow& row,
    const file_format::Record& record,
    const std::function<bool(const file_format::TreeShape&)>& takes,
    const std::function<bool(std::size_t)>& mayHold) {
    std::optional<std::size_t> owner;
    for (std::size_t t = 0; t < trees.size(); ++t) {
        if (!trees[t].copied || !takes(trees[t].shape) || !mayHold(t))
            continue;
        const IndexWitness& witness = *witnesses[t];
        // A table with no whole index passes on its shape alone; one that has any must also name
        // the row under the key worked out for that table.
        if (witness.any() && !witness.names(witness.keyOf(row, record), row, record))
            continue;
        // If tables 0 and 2 both pass, 0 is noted first and 2 ends the search with none, so the
        // order of the trees never picks an owner.
        if (owner)
            return std::nullopt;
        owner = t;
    }
    return owner;
}

}  // namespace

std::optional<std::size_t> soleOwner(const std::vector<SalvageTree>& trees,
                                     const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                     const file_format::PageRow& row,
                                     const file_format::Record& record,
                                     const std::function<bool(std::size_t)>& mayHold) {
    return soleTable(
        trees, witnesses, row, record,
        [&](const file_format::TreeShape& shape) { return file_format::fits(shape, record); },
        mayHold);
}

std::optional<std::size_t> soleKeeper(const std::vector<SalvageTree>& trees,
                                      const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                      const file_format::PageRow& row,
                                      const file_format::TextReadsAsNumber& readsAsNumber,
                                      const std::function<bool(std::size_t)>& mayHold) {
    file_format::Record record;
    // The caller hands over no record, so it is decoded here; a payload that does not decode, or
    // no rule for texts, gives none.
    if (!readsAsNumber || !file_format::decodeRecordInto(row.cell->payload, record))
        return std::nullopt;
    return soleTable(
        trees, witnesses, row, record,
        [&](const file_format::TreeShape& shape) {
            return file_format::keptAsStored(shape, record, readsAsNumber);
        },
        mayHold);
}

std::optional<std::size_t> toldOwner(const std::vector<SalvageTree>& trees,
                                     const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                     const file_format::PageRow& row,
                                     const file_format::Record& record,
                                     const file_format::TextReadsAsNumber& readsAsNumber,
                                     const std::function<bool(std::size_t)>& mayHaveLost) {
    const auto owner = soleOwner(trees, witnesses, row, record, [](std::size_t) { return true; });
    // An owner with an index got here only because that index named the row, so no rival is
    // sought. Without a rule for texts rivals cannot be tested, and the strict answer stands.
    if (!owner || witnesses[*owner]->any() || !readsAsNumber)
        return owner;
    for (std::size_t t = 0; t < trees.size(); ++t) {
        // A table whose shape fits needs no second look: it would have made the owner ambiguous
        // above, had its index not denied the row.
        if (t == *owner || !trees[t].copied || !mayHaveLost(t) ||
            file_format::fits(trees[t].shape, record) ||
            !file_format::keptAsStored(trees[t].shape, record, readsAsNumber))
            continue;
        const IndexWitness& witness = *witnesses[t];
        if (!witness.any() || witness.names(witness.keyOf(row, record), row, record))
            return std::nullopt;
    }
    return owner;
}

}  // namespace tavora::db

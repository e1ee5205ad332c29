#include "platform/db/repair/row_owner.h"

namespace tavora::db {

std::optional<std::size_t> soleOwner(const std::vector<SalvageTree>& trees,
                                     const std::vector<std::unique_ptr<IndexWitness>>& witnesses,
                                     const file_format::PageRow& row,
                                     const file_format::Record& record,
                                     const std::function<bool(std::size_t)>& mayHold) {
    std::optional<std::size_t> owner;
    for (std::size_t t = 0; t < trees.size(); ++t) {
        if (!trees[t].copied || !file_format::fits(trees[t].shape, record) || !mayHold(t))
            continue;
        const IndexWitness& witness = *witnesses[t];
        if (witness.any() && !witness.names(witness.keyOf(row, record), row, record))
            continue;
        if (owner)
            return std::nullopt;
        owner = t;
    }
    return owner;
}

}  // namespace tavora::db

#include "platform/db/repair/kept_values.h"

#include <utility>

namespace tavora::db::file_format {

KeptValues::KeptValues(PageCache& pages, const std::vector<PlacementTree>& trees,
                       TextReadsAsNumber readsAsNumber)
    : pages_(pages), trees_(trees), readsAsNumber_(std::move(readsAsNumber)) {}

Kept KeptValues::keeps(std::size_t tree, std::uint32_t page, const Cell& cell) const {
    if (!readsAsNumber_ || !trees_[tree].copied || trees_[tree].shape.kind != TreeKind::Table)
        return Kept::No;
    const auto [judged, first] = judged_.try_emplace(&cell, tree, Kept::No);
    if (first || judged->second.first != tree)
        judged->second = {tree, judge(tree, page, cell)};
    return judged->second.second;
}

Kept KeptValues::judge(std::size_t tree, std::uint32_t page, const Cell& cell) const {
    const auto [ordered, first] = ordered_.try_emplace(page, false);
    if (first) {
        const ReadPage* read = pages_.read(page);
        ordered->second = read && wholeAndOrdered(*read);
    }
    // Its field count, read with its page, before its record is decoded.
    if (!ordered->second || !fieldKindsOf(cell, kinds_) ||
        !takesFieldCount(trees_[tree].shape, kinds_.size()) ||
        !decodeRecordInto(cell.payload, record_) ||
        !keptAsStored(trees_[tree].shape, record_, readsAsNumber_))
        return Kept::No;
    for (std::size_t t = 0; t < trees_.size(); ++t)
        if (t != tree && trees_[t].copied && fits(trees_[t].shape, record_))
            return Kept::IfOthersDeny;
    return Kept::Yes;
}

}  // namespace tavora::db::file_format

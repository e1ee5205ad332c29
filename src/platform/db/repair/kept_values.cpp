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

namespace {

// Whether the cell at `at` of a leaf lies in key order with the cells
// beside it: a rowid a fault changed breaks it, with one of its neighbours.
bool inKeyOrder(const ReadPage& page, std::size_t at) {
    const auto& cells = page.cells;
    return (at == 0 || cells[at - 1].rowid < cells[at].rowid) &&
           (at + 1 == cells.size() || cells[at].rowid < cells[at + 1].rowid);
}

// Whether a field of `record`, read from its cell's own page, is one `shape`
// refuses whose value lies on the overflow pages: a text or a real, which
// SQLite may have stored as it is (see FieldRule::keeps), is told by its
// value; any other kind by its kind alone.
bool refusedValueElsewhere(const TreeShape& shape, const Record& record) {
    for (std::size_t i = 0; i < record.size() && i < shape.fields.size(); ++i)
        if (!record.hasValue(i) && !shape.fields[i].takes(record[i].type) &&
            (record[i].type == FieldValue::Type::Text || record[i].type == FieldValue::Type::Real))
            return true;
    return false;
}

}  // namespace

Kept KeptValues::judge(std::size_t tree, std::uint32_t page, const Cell& cell) const {
    const ReadPage* read = pages_.read(page);
    if (!read || read->page.type != PageType::TableLeaf || read->cells.empty() ||
        &cell < read->cells.data() || &cell >= read->cells.data() + read->cells.size())
        return Kept::No;
    // Its field count, read with its page, before its record is decoded; its
    // overflow pages are read only for a value the table's shape refuses.
    const TreeShape& shape = trees_[tree].shape;
    if (!fieldKindsOf(cell, kinds_) || !takesFieldCount(shape, kinds_.size()) ||
        !decodeFieldKindsInto(cell.payload, record_) ||
        (refusedValueElsewhere(shape, record_) && !decodeRecordInto(cell.payload, record_)) ||
        !keptAsStored(shape, record_, readsAsNumber_))
        return Kept::No;
    if (!read->whole || !inKeyOrder(*read, static_cast<std::size_t>(&cell - read->cells.data())))
        return Kept::Unvouched;
    for (std::size_t t = 0; t < trees_.size(); ++t)
        if (t != tree && trees_[t].copied && trees_[t].columnsKnown &&
            fits(trees_[t].shape, record_))
            return Kept::IfOthersDeny;
    return Kept::Yes;
}

}  // namespace tavora::db::file_format

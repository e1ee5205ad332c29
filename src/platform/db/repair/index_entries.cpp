#include "platform/db/repair/index_entries.h"

#include <algorithm>
#include <string_view>

#include "platform/basic/text.h"
#include "platform/db/repair/comparable_value.h"

namespace tavora::db {

namespace {

// Records are compared only where they lie whole on their own page: the
// overflow pages of a row are read only when its values are written.
bool onItsPage(const file_format::Cell& cell) {
    return cell.payload.size() == cell.payload.local().size();
}

}  // namespace

KnownIndexEntries::KnownIndexEntries(const std::vector<SalvageTree>& trees,
                                     const file_format::Placement& placement,
                                     const RowVerdicts& verdicts)
    : trees_(trees), placement_(placement), verdicts_(verdicts) {
    for (std::size_t i = 0; i < trees.size(); ++i) {
        const SalvageTree& index = trees[i];
        if (index.copied || index.shape.kind != file_format::TreeKind::Index ||
            index.indexKeyFields != 1 || index.indexColumns.size() < 2)
            continue;
        for (std::size_t t = 0; t < trees.size(); ++t)
            if (trees[t].copied && trees[t].shape.kind == file_format::TreeKind::Table &&
                basic::equalsNoCase(trees[t].name, index.countsRowsOf))
                indexes_.emplace_back(i, t);
    }
}

const std::unordered_map<std::int64_t, const file_format::PageRow*>& KnownIndexEntries::placedOf(
    std::size_t table) {
    auto [found, added] = placed_.try_emplace(table);
    if (added)
        for (const file_format::PageRow& row : verdicts_.placed[table])
            found->second.emplace(row.cell->rowid, &row);
    return found->second;
}

// Whether `entry_` is an entry of index `index` on table `table`.
bool KnownIndexEntries::entryOf(std::size_t index, std::size_t table) {
    const SalvageTree& of = trees_[index];
    const SalvageTree& rows = trees_[table];
    const std::size_t width = of.indexColumns.size();
    if (entry_.size() != width || entry_.back().type != file_format::FieldValue::Type::Integer)
        return false;
    const auto& placed = placedOf(table);
    const auto row = placed.find(entry_.back().integer);
    if (row == placed.end() || !onItsPage(*row->second->cell) ||
        !file_format::decodeRecordInto(row->second->cell->payload, row_))
        return false;
    for (std::size_t i = 0; i + 1 < width; ++i) {
        const auto column = std::find_if(
            rows.fieldColumns.begin(), rows.fieldColumns.end(), [&](const std::string& name) {
                return !of.indexColumns[i].empty() && basic::equalsNoCase(name, of.indexColumns[i]);
            });
        if (column == rows.fieldColumns.end())
            return false;  // an expression, or the rowid: not compared
        const auto field = static_cast<std::size_t>(column - rows.fieldColumns.begin());
        const std::uint64_t value = file_format::comparableHash(entry_[i]);
        if (field == rows.rowidField) {
            const file_format::FieldValue rowid{
                file_format::FieldValue::Type::Integer, row->second->cell->rowid, 0, {}};
            if (value != file_format::comparableHash(rowid))
                return false;
        } else if (field < row_.size() ? value != file_format::comparableHash(row_[field])
                                       : !(field < rows.fieldDefaults.size() &&
                                           rows.fieldDefaults[field] == value)) {
            return false;
        }
    }
    return true;
}

std::size_t KnownIndexEntries::PayloadPrint::operator()(const file_format::Cell* cell) const {
    const auto local = cell->payload.local();
    return std::hash<std::string_view>()(
        {reinterpret_cast<const char*>(local.data()), local.size()});
}

bool KnownIndexEntries::PayloadPrint::operator()(const file_format::Cell* a,
                                                 const file_format::Cell* b) const {
    return file_format::samePayload(a->payload, b->payload);
}

bool KnownIndexEntries::heldBy(std::size_t index, const file_format::Cell& cell) {
    auto [held, added] = held_.try_emplace(index);
    if (added)
        for (const file_format::PageRow& entry : placement_.trees[index].rows)
            held->second.insert(entry.cell);
    return held->second.contains(&cell);
}

bool KnownIndexEntries::accounts(const file_format::PageRow& cell) {
    if (indexes_.empty() || !onItsPage(*cell.cell) ||
        !file_format::decodeRecordInto(cell.cell->payload, entry_))
        return false;
    return std::any_of(indexes_.begin(), indexes_.end(), [&](const auto& index) {
        return entry_.size() == trees_[index.first].indexColumns.size() &&
               (heldBy(index.first, *cell.cell) || entryOf(index.first, index.second));
    });
}

}  // namespace tavora::db

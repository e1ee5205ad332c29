/*
 * Tests a decoded index cell against the known indexes, by looking for the same payload in an
 * index's own tree or by finding the row its rowid names and comparing column values. The
 * constructor pairs indexes with their tables; accounts() then decodes the cell into entry_, which
 * entryOf() and holdsEntry() read, while row_ is scratch for the row under test. Lookup maps are
 * filled on first use and keep pointers into the placement, so the constructor's arguments must
 * outlive the object and stay unchanged. Calls share these members, so one object cannot serve
 * concurrent calls.
 */
#include "platform/db/repair/index_entries.h"

#include <algorithm>
#include <string_view>

#include "platform/basic/text.h"
#include "platform/db/repair/comparable_value.h"
#include "platform/db/repair/tree_shape.h"

namespace tavora::db {

bool onItsPage(const file_format::Cell& cell) {
    return cell.payload.size() == cell.payload.local().size();
}

KnownIndexEntries::KnownIndexEntries(const std::vector<SalvageTree>& trees,
                                     const std::vector<SalvageTree>& lost,
                                     const file_format::Placement& placement,
                                     const RowVerdicts& verdicts)
    : trees_(trees), placement_(placement), verdicts_(verdicts) {
    const auto add = [&](const SalvageTree& index, std::optional<std::size_t> tree) {
        // At least one indexed column followed by a single key field, the rowid, is required:
        // entryOf() reads an entry's last field as that rowid.
        if (index.copied || index.shape.kind != file_format::TreeKind::Index ||
            index.indexKeyFields != 1 || index.indexColumns.size() < 2)
            return;
        // An index whose table has no copied table tree is left out here, even when its own tree
        // is known.
        for (std::size_t t = 0; t < trees.size(); ++t)
            if (trees[t].copied && trees[t].shape.kind == file_format::TreeKind::Table &&
                basic::equalsNoCase(trees[t].name, index.countsRowsOf))
                indexes_.push_back({&index, tree, t});
    };
    for (std::size_t i = 0; i < trees.size(); ++i)
        add(trees[i], i);
    for (const SalvageTree& index : lost)
        add(index, std::nullopt);
}

const KnownIndexEntries::ByRowid& KnownIndexEntries::givenTo(std::size_t table) {
    auto [found, added] = given_.try_emplace(table);
    if (added) {
        // Placed rows go in first and emplace keeps an existing key, so if a placed row and a
        // stray both have rowid 7, the placed one is compared.
        for (const file_format::PageRow& row : verdicts_.placed[table])
            found->second.emplace(row.cell->rowid, &row);
        for (const file_format::StrayRow& stray : placement_.strays)
            if (stray.tree == table)
                found->second.emplace(stray.row.cell->rowid, &stray.row);
    }
    return found->second;
}

const std::unordered_multimap<std::int64_t, const file_format::PageRow*>&
KnownIndexEntries::givenToNone() {
    if (!givenToNone_) {
        givenToNone_.emplace();
        for (const file_format::StrayRow& stray : placement_.strays)
            if (!stray.tree)
                givenToNone_->emplace(stray.row.cell->rowid, &stray.row);
    }
    return *givenToNone_;
}

// Whether `entry_` is an entry of `index`.
bool KnownIndexEntries::entryOf(const Known& index) {
    if (entry_.size() != index.index->indexColumns.size() ||
        entry_.back().type != file_format::FieldValue::Type::Integer)
        return false;
    const std::int64_t rowid = entry_.back().integer;
    const auto& given = givenTo(index.table);
    // A row given to the table whose values differ does not settle the matter: unplaced rows with
    // the same rowid are still tried, and those must also fit the table's shape.
    if (const auto row = given.find(rowid);
        row != given.end() && holdsEntry(index, *row->second, false))
        return true;
    const auto [from, to] = givenToNone().equal_range(rowid);
    return std::any_of(from, to,
                       [&](const auto& row) { return holdsEntry(index, *row.second, true); });
}

bool KnownIndexEntries::holdsEntry(const Known& index, const file_format::PageRow& row,
                                   bool mustFit) {
    const SalvageTree& of = *index.index;
    const SalvageTree& rows = trees_[index.table];
    if (!onItsPage(*row.cell) || !file_format::decodeRecordInto(row.cell->payload, row_) ||
        (mustFit && !file_format::fits(rows.shape, row_)))
        return false;
    // The last field is left out because the rowid lookup has already matched it: with three index
    // columns, fields 0 and 1 are compared.
    for (std::size_t i = 0; i + 1 < of.indexColumns.size(); ++i) {
        const auto column = std::find_if(
            rows.fieldColumns.begin(), rows.fieldColumns.end(), [&](const std::string& name) {
                return !of.indexColumns[i].empty() && basic::equalsNoCase(name, of.indexColumns[i]);
            });
        if (column == rows.fieldColumns.end())
            return false;  // an expression, or the rowid: not compared
        const auto field = static_cast<std::size_t>(column - rows.fieldColumns.begin());
        const std::uint64_t value = file_format::comparableHash(entry_[i]);
        // SQLite stores an INTEGER PRIMARY KEY as null in the record, so its value comes from the
        // cell's rowid. Records may also be shorter than the table, as after ALTER TABLE ADD
        // COLUMN: with 3 stored fields, field 3 is compared with the hash in fieldDefaults[3], and
        // the row is refused if there is none.
        if (field == rows.rowidField) {
            const file_format::FieldValue rowid{
                file_format::FieldValue::Type::Integer, row.cell->rowid, 0, {}};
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

// Hashes the bytes on the cell's own page, so an entry that spills over is hashed by its local
// part; samePayload() settles equality.
std::size_t KnownIndexEntries::PayloadPrint::operator()(const file_format::Cell* cell) const {
    const auto local = cell->payload.local();
    return std::hash<std::string_view>()(
        {reinterpret_cast<const char*>(local.data()), local.size()});
}

bool KnownIndexEntries::PayloadPrint::operator()(const file_format::Cell* a,
                                                 const file_format::Cell* b) const {
    return file_format::samePayload(a->payload, b->payload);
}

// `index` is a position in the constructor's `trees`, and placement_.trees is read at the same
// position.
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
    // The field count is compared first, so a cell of another width costs no lookup. An index
    // without a tree can match through entryOf() alone.
    return std::any_of(indexes_.begin(), indexes_.end(), [&](const Known& index) {
        return entry_.size() == index.index->indexColumns.size() &&
               ((index.tree && heldBy(*index.tree, *cell.cell)) || entryOf(index));
    });
}

}  // namespace tavora::db

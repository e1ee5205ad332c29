#include "platform/db/repair/key_order.h"

#include <optional>

namespace tavora::db {

namespace {

using file_format::PageRow;
using file_format::PageRows;

// A key as its tree orders it: a rowid, or the fields of a table without
// rowids' key from `first` on.
struct Key {
    std::int64_t rowid = 0;
    file_format::Record record;
    std::size_t first = 0;
};

class Keys {
  public:
    Keys(const SalvageTree& table, const file_format::ValuesCompared& compared)
        : table_(table), compared_(compared) {}

    bool rowids() const { return table_.shape.kind == file_format::TreeKind::Table; }

    std::optional<Key> ofRow(const PageRow& row) const {
        if (rowids())
            return Key{row.cell->rowid, {}, 0};
        return fields(row, 0);
    }

    std::optional<Key> ofEntry(const PageRow& entry, std::size_t leading) const {
        auto key = fields(entry, leading);
        if (!key || !rowids())
            return key;
        const file_format::FieldValue& rowid = key->record[leading];
        if (rowid.type != file_format::FieldValue::Type::Integer)
            return std::nullopt;
        return Key{rowid.integer, {}, 0};
    }

    // Below zero when `a` comes first; none where SQLite cannot tell.
    std::optional<int> compare(const Key& a, const Key& b) const {
        if (rowids())
            return (a.rowid > b.rowid) - (a.rowid < b.rowid);
        if (!compared_ || table_.keyOrder.size() != table_.keyFields)
            return std::nullopt;
        for (std::size_t i = 0; i < table_.keyFields; ++i) {
            const auto& [collation, descending] = table_.keyOrder[i];
            const auto order =
                compared_(a.record[a.first + i], b.record[b.first + i], collation);
            if (!order)
                return std::nullopt;
            if (*order != 0)
                return descending ? -*order : *order;
        }
        return 0;
    }

  private:
    // The record of `row`, whose key fields start at `first`.
    std::optional<Key> fields(const PageRow& row, std::size_t first) const {
        Key key;
        key.first = first;
        const std::size_t width = rowids() ? 1 : table_.keyFields;
        if (!file_format::decodeRecordKeptInto(row.cell->payload, key.record) ||
            key.record.size() < first + width)
            return std::nullopt;
        return key;
    }

    const SalvageTree& table_;
    const file_format::ValuesCompared& compared_;
};

// The rows on either side of rows[at]'s place in key order that the pages
// show (see keyOrderDenies).
struct Sides {
    std::optional<std::size_t> below;
    std::optional<std::size_t> above;
};

Sides sidesOf(const PageRows& rows, std::size_t at, bool rowids) {
    const bool before = at > 0 && (rowids || rows[at - 1].page == rows[at].page);
    const bool after = at + 1 < rows.size() && (rowids || rows[at + 1].page == rows[at].page);
    Sides sides{before ? std::optional(at - 1) : std::nullopt,
                after ? std::optional(at + 1) : std::nullopt};
    if (rowids)
        return sides;
    const auto onPage = [&](std::uint32_t page, bool last) {
        std::optional<std::size_t> found;
        for (std::size_t i = 0; i < rows.size() && (last || !found); ++i)
            if (rows[i].page == page)
                found = i;
        return found;
    };
    if (const std::uint32_t left = rows[at].cell->child; left != 0) {
        // An interior cell: the keys of the page left of it lie below it,
        // those of the page left of the next cell above it.
        if (const auto last = onPage(left, true))
            sides.below = last;
        if (after && rows[at + 1].cell->child != 0)
            if (const auto first = onPage(rows[at + 1].cell->child, false))
                sides.above = first;
        return sides;
    }
    // A leaf's first or last row: the cell whose page it is lies above
    // the leaf, and the cell before that one below it.
    std::optional<std::size_t> parent;
    for (std::size_t i = 0; i < rows.size() && !parent; ++i)
        if (rows[i].cell->child == rows[at].page)
            parent = i;
    if (!parent)
        return sides;
    if (!after)
        sides.above = parent;
    if (!before && *parent > 0 && rows[*parent - 1].page == rows[*parent].page)
        sides.below = *parent - 1;
    return sides;
}

}  // namespace

bool keyOrderDenies(const SalvageTree& table, const PageRows& rows, const PageRow& row,
                    const PageRow& entry, std::size_t leading,
                    const file_format::ValuesCompared& compared) {
    const Keys keys(table, compared);
    std::optional<std::size_t> at;
    for (std::size_t i = 0; i < rows.size() && !at; ++i)
        if (rows[i].cell == row.cell)
            at = i;
    if (!at)
        return false;
    const Sides sides = sidesOf(rows, *at, keys.rowids());
    const auto rowKey = keys.ofRow(row);
    const auto entryKey = keys.ofEntry(entry, leading);
    if ((!sides.below && !sides.above) || !rowKey || !entryKey)
        return false;
    bool denied = false;
    // `side` is below the row (`sign` -1) or above it (+1).
    const auto holds = [&](std::optional<std::size_t> side, int sign) {
        if (!side)
            return true;
        const auto key = keys.ofRow(rows[*side]);
        if (!key)
            return false;
        const auto rowOrder = keys.compare(*rowKey, *key);
        const auto entryOrder = keys.compare(*entryKey, *key);
        if (!rowOrder || !entryOrder || *rowOrder * sign <= 0)
            return false;
        denied = denied || *entryOrder * sign <= 0;
        return true;
    };
    return holds(sides.below, 1) && holds(sides.above, -1) && denied;
}

}  // namespace tavora::db

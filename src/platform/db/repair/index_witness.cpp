/*
 * Holds the entries of a table's indexes as keys with digests of values, and tells from them
 * whether a row is as the indexes name it. addIndex turns each entry into a key and value digests,
 * and arrange orders them so that find can answer. A row goes the other way: keyOf gives its key,
 * and names looks that up in each index and compares the digests there with the row's own. The
 * keys of rows and of entries must be built alike, or no row would be found. The const lookups
 * still write the shared reader and each index's last found place.
 */
#include "platform/db/repair/index_witness.h"

#include <algorithm>
#include <limits>

#include "platform/basic/text.h"
#include "platform/db/repair/comparable_value.h"

namespace tavora::db {

// The table is held by reference, so it must outlive the witness.
IndexWitness::IndexWitness(const SalvageTree& table) : table_(table) {
    // A rowid is held in the cell itself, so only a table without rowids needs fields of the
    // record for its key: its first keyFields ones.
    if (table.shape.kind != file_format::TreeKind::Table)
        for (std::uint32_t i = 0; i < table.keyFields; ++i)
            reader_.ask(i);
}

IndexWitness::Key IndexWitness::keyOf(const file_format::PageRow& row) const {
    // The cast keeps the bits, so rowid -1 becomes the greatest key; entryKey casts the same way.
    if (table_.shape.kind == file_format::TreeKind::Table)
        return static_cast<Key>(row.cell->rowid);
    return keyOf(reader_.of(row));
}

IndexWitness::Key IndexWitness::keyOf(const file_format::PageRow& row,
                                      const file_format::Record& record) const {
    if (table_.shape.kind == file_format::TreeKind::Table)
        return static_cast<Key>(row.cell->rowid);
    return keyOf(reader_.of(row, record));
}

// Starts from 0 and folds in the key's fields in order, as entryKey does for an entry; a change to
// one must be made to the other.
IndexWitness::Key IndexWitness::keyOf(const FieldReader::Fields& fields) const {
    Key key = 0;
    for (std::size_t i = 0; i < table_.keyFields && i < fields.count; ++i)
        key = file_format::combinedHash(key, file_format::comparableHash(fields.values[i]));
    return key;
}

std::optional<std::uint64_t> IndexWitness::columnValue(std::size_t field,
                                                       const file_format::PageRow& row,
                                                       const FieldReader::Fields& fields) const {
    // SQLite stores NULL in the record for a column that is the rowid's alias, while an index
    // entry holds the number, so the digest is made from the cell's rowid.
    if (field == table_.rowidField) {
        const file_format::FieldValue rowid{
            file_format::FieldValue::Type::Integer, row.cell->rowid, 0, {}};
        return file_format::comparableHash(rowid);
    }
    if (field < fields.count)
        return file_format::comparableHash(fields.values[field]);
    // A record may be shorter than the table, as rows written before a column was added are: the
    // column's default then stands in, or none when there is no digest of it.
    return field < table_.fieldDefaults.size() ? table_.fieldDefaults[field] : std::nullopt;
}

std::optional<IndexWitness::Key> IndexWitness::entryKey(const file_format::FieldValue* values,
                                                        std::size_t width,
                                                        std::size_t leading) const {
    if (table_.shape.kind == file_format::TreeKind::Table) {
        // In an index of a rowid table the last field is the rowid, so an entry that ends in
        // another type is refused.
        if (values[width - 1].type != file_format::FieldValue::Type::Integer)
            return std::nullopt;
        return static_cast<Key>(values[width - 1].integer);
    }
    Key key = 0;
    // The indexed values come first and the key last: with width 5 and leading 2, fields 2, 3 and
    // 4 make the key.
    for (std::size_t i = leading; i < width; ++i)
        key = file_format::combinedHash(key, file_format::comparableHash(values[i]));
    return key;
}

IndexWitness::Key IndexWitness::entryKeyOf(const file_format::PageRow& entry, std::size_t width,
                                           std::size_t leading) const {
    // The result is taken unchecked, so the entry must be of an index that addIndex took: one
    // entry without a key makes it refuse the whole index.
    return *entryKey(reader_.first(*entry.cell, width), width, leading);
}

bool IndexWitness::addIndex(const SalvageTree& index, const file_format::PageRows& entries) {
    // Everything is gathered in a local Index, and the early returns come before keys_ and
    // indexes_ change, so a refused index leaves no entries behind.
    const bool rowids = table_.shape.kind == file_format::TreeKind::Table;
    const std::size_t keyFields = index.indexKeyFields;
    const std::size_t width = index.indexColumns.size();
    if (keyFields != (rowids ? 1 : table_.keyFields) || keyFields == 0 ||
        width != index.shape.fields.size())
        return false;
    const std::size_t leading = width - keyFields;
    Index read;
    for (std::size_t i = 0; i < leading; ++i) {
        const auto& column = index.indexColumns[i];
        const auto found = std::find_if(
            table_.fieldColumns.begin(), table_.fieldColumns.end(), [&](const std::string& name) {
                // An expression has no column name; without the test for empty it could match a
                // field whose name is empty too.
                return !column.empty() && basic::equalsNoCase(name, column);
            });
        read.fields.push_back(found == table_.fieldColumns.end()
                                  ? std::nullopt
                                  : std::optional<std::size_t>(static_cast<std::size_t>(
                                        found - table_.fieldColumns.begin())));
    }
    read.at.reserve(entries.size());
    read.values.reserve(entries.size() * leading);
    for (const auto& entry : entries) {
        if (!file_format::fieldKindsOf(*entry.cell, kinds_) || kinds_.size() != width)
            return false;
        const file_format::FieldValue* values = reader_.first(*entry.cell, width);
        const auto key = entryKey(values, width, leading);
        if (!key)
            return false;
        // The start is taken before the values are added: with two indexed columns the third
        // entry's values start at 4.
        read.at.emplace_back(*key, read.values.size());
        for (std::size_t i = 0; i < leading; ++i)
            read.values.push_back(file_format::comparableHash(values[i]));
    }
    // Must come before the count below, which relies on each key standing once in the index.
    if (!read.arrange(rowids))
        return false;  // two entries for one key
    // The keys it names that none before it does.
    for (const auto& [key, at] : read.at)
        keys_ += std::none_of(indexes_.begin(), indexes_.end(),
                              [&](const Index& earlier) { return earlier.find(key).has_value(); })
                     ? 1
                     : 0;
    // From now on rows are read with these fields too. The rowid's field is left out, as
    // columnValue takes it from the cell.
    for (const auto& field : read.fields)
        if (field && *field != table_.rowidField)
            reader_.ask(static_cast<std::uint32_t>(*field));
    // Added only after the count, so that the index was not compared with itself there.
    indexes_.push_back(std::move(read));
    return true;
}

std::size_t IndexWitness::keysWhere(const std::function<bool(Key)>& counts) const {
    std::size_t keys = 0;
    // Goes by forEachKey, so a key that several indexes name is counted once.
    forEachKey([&](Key key) { keys += counts(key) ? 1 : 0; });
    return keys;
}

// With a first index naming 1, 2, 3 and a second naming 2, 3, 4, the first gives 1, 2, 3 and the
// second only 4.
void IndexWitness::forEachKey(const std::function<void(Key)>& take) const {
    // Each index's keys that none before it names.
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        for (const auto& [key, at] : indexes_[i].at)
            if (std::none_of(indexes_.begin(), indexes_.begin() + static_cast<std::ptrdiff_t>(i),
                             [&](const Index& earlier) { return earlier.find(key).has_value(); }))
                take(key);
}

void IndexWitness::forEachKeyNamedByEvery(const std::function<void(Key)>& take) const {
    // The first index is read below, so there must be one. When it is the only one, there is no
    // other to ask and all its keys are taken.
    if (indexes_.empty())
        return;
    // Those of the first index that every other names.
    for (const auto& [key, at] : indexes_.front().at)
        if (std::all_of(indexes_.begin() + 1, indexes_.end(),
                        [&](const Index& index) { return index.find(key).has_value(); }))
            take(key);
}

bool IndexWitness::Index::arrange(bool rowids) {
    // Slots hold entry numbers from 1 in 32 bits, so the entries must be few enough to be numbered
    // so.
    if (rowids && !at.empty() && at.size() < std::numeric_limits<std::uint32_t>::max()) {
        const auto [low, high] =
            std::minmax_element(at.begin(), at.end(), [](const auto& a, const auto& b) {
                // Compared as signed rowids, so that a negative one is the lowest and the test
                // below sees it.
                return static_cast<std::int64_t>(a.first) < static_cast<std::int64_t>(b.first);
            });
        const auto lowest = static_cast<std::int64_t>(low->first);
        // Rowids from the least to the greatest possible would wrap this to 0; the test for a
        // lowest above 0 rules that out.
        const std::uint64_t span = high->first - low->first + 1;
        // Slots for the rowids, when they take few more than the entries.
        if (lowest > 0 && span <= 4 * at.size() + 4096) {
            // Rowids 5, 9, 7 give first 5 and span 5, and slots 1, 0, 3, 0, 2 by order of arrival.
            // The second pass puts the entries in order 5, 7, 9 and renumbers the slots 1, 0, 2,
            // 0, 3.
            first = low->first;
            slots.assign(static_cast<std::size_t>(span), 0);
            for (std::size_t i = 0; i < at.size(); ++i) {
                auto& slot = slots[static_cast<std::size_t>(at[i].first - first)];
                // A slot already taken means a second entry for the same rowid.
                if (slot != 0)
                    return false;
                slot = static_cast<std::uint32_t>(i + 1);
            }
            file_format::LargeVector<std::pair<Key, std::size_t>> ordered;
            ordered.reserve(at.size());
            for (auto& slot : slots)
                if (slot != 0) {
                    ordered.push_back(at[slot - 1]);
                    // The old number has just been used, so the slot can now take the entry's
                    // place in the new order.
                    slot = static_cast<std::uint32_t>(ordered.size());
                }
            at = std::move(ordered);
            placeValuesInKeyOrder();
            return true;
        }
    }
    // Sorted as unsigned keys, which puts negative rowids after the positive ones; find compares
    // them the same way.
    std::sort(at.begin(), at.end());
    if (std::adjacent_find(at.begin(), at.end(), [](const auto& a, const auto& b) {
            return a.first == b.first;
        }) != at.end())
        return false;
    placeValuesInKeyOrder();
    return true;
}

// Rows are mostly asked for in key order: with the entries' values in that
// order too, each is found next to the one before.
void IndexWitness::Index::placeValuesInKeyOrder() {
    const std::size_t width = fields.size();
    file_format::LargeVector<std::uint64_t> ordered;
    ordered.reserve(values.size());
    for (auto& [key, start] : at) {
        // The old start must be read before the next line writes the new one over it.
        const auto from = values.begin() + static_cast<std::ptrdiff_t>(start);
        start = ordered.size();
        ordered.insert(ordered.end(), from, from + static_cast<std::ptrdiff_t>(width));
    }
    values = std::move(ordered);
}

std::optional<std::size_t> IndexWitness::Index::find(Key key) const {
    if (!slots.empty()) {
        // With first 5, key 7 looks in slot 2; a key outside the slots, or a slot of 0, is not
        // named.
        if (key < first || key - first >= slots.size() || slots[key - first] == 0)
            return std::nullopt;
        return at[slots[key - first] - 1].second;
    }
    // From the last key found, a step or two on; else a search of the whole.
    for (std::size_t i = last; i < at.size() && i < last + 2; ++i) {
        if (at[i].first == key) {
            last = i;
            return at[i].second;
        }
        // Past the key in sorted order, so it cannot be further on, but it may still lie before
        // last: the search below covers that.
        if (at[i].first > key)
            break;
    }
    // Paired with 0, the least start there is, the key sorts no later than its own entry, so the
    // search stops on that entry whatever its start.
    const auto found = std::lower_bound(at.begin(), at.end(), std::make_pair(key, std::size_t{0}));
    if (found == at.end() || found->first != key)
        return std::nullopt;
    last = static_cast<std::size_t>(found - at.begin());
    return found->second;
}

template <class Read>
bool IndexWitness::namesWith(Key key, const file_format::PageRow& row, const Read& read) const {
    bool named = false;
    std::optional<FieldReader::Fields> fields;  // read when an index names the key
    for (const Index& index : indexes_) {
        const auto found = index.find(key);
        if (!found)
            continue;
        // Read at most once for the row, however many indexes name its key.
        if (!fields)
            fields = read();
        // A column without a value to compare, such as an expression, neither confirms nor denies
        // the row; an index of such columns alone names it by key.
        for (std::size_t i = 0; i < index.fields.size(); ++i) {
            const auto value =
                index.fields[i] ? columnValue(*index.fields[i], row, *fields) : std::nullopt;
            // One differing digest settles it against the row, even if an earlier index agreed.
            if (value && *value != index.values[*found + i])
                return false;
        }
        named = true;
    }
    return named;
}

bool IndexWitness::names(Key key, const file_format::PageRow& row) const {
    return namesWith(key, row, [&] { return reader_.of(row); });
}

bool IndexWitness::names(Key key, const file_format::PageRow& row,
                         const file_format::Record& record) const {
    return namesWith(key, row, [&] { return reader_.of(row, record); });
}

bool IndexWitness::namesKey(Key key) const {
    return std::any_of(indexes_.begin(), indexes_.end(),
                       [&](const Index& index) { return index.find(key).has_value(); });
}

}  // namespace tavora::db

#include "platform/db/repair/index_witness.h"

#include <algorithm>
#include <array>
#include <limits>
#include <map>
#include <unordered_set>

#include "platform/basic/text.h"
#include "platform/db/repair/comparable_value.h"

namespace tavora::db {

namespace {

// `record`, when the values of its fields `fields` ask for are read; else
// the whole record of `row`, its payload put together into `whole`.
template <class Fields>
const file_format::Record& withValues(const file_format::PageRow& row,
                                      const file_format::Record& record, const Fields& fields,
                                      file_format::Record& whole) {
    for (const auto& field : fields)
        if (field && !record.hasValue(*field)) {
            file_format::decodeRecordInto(row.cell->payload, whole);
            return whole;
        }
    return record;
}

// Whether `rows` (a rowid table's) ascend, and each rowid of `unheld` lies
// between two of them on one page whose rows `pages` counts as all named.
bool amidAgreeingRows(const std::vector<IndexWitness::Key>& unheld,
                      const file_format::PageRows& rows,
                      const std::map<std::uint32_t, std::pair<std::size_t, std::size_t>>& pages) {
    const auto below = [](const file_format::PageRow& a, const file_format::PageRow& b) {
        return a.cell->rowid < b.cell->rowid;
    };
    if (!std::is_sorted(rows.begin(), rows.end(), below))
        return false;
    return std::all_of(unheld.begin(), unheld.end(), [&](IndexWitness::Key key) {
        const auto rowid = static_cast<std::int64_t>(key);
        const auto after = std::partition_point(
            rows.begin(), rows.end(),
            [&](const file_format::PageRow& row) { return row.cell->rowid < rowid; });
        if (after == rows.begin() || after == rows.end() || after->cell->rowid == rowid ||
            std::prev(after)->page != after->page)
            return false;
        const auto counts = pages.find(after->page);
        return counts != pages.end() && counts->second.second == 0;
    });
}

}  // namespace

IndexWitness::Key IndexWitness::keyOf(const file_format::PageRow& row,
                                      const file_format::Record& given) const {
    if (table_.shape.kind == file_format::TreeKind::Table)
        return static_cast<Key>(row.cell->rowid);
    file_format::Record whole;
    const std::optional<std::size_t> last =
        table_.keyFields > 0 ? std::optional(table_.keyFields - 1) : std::nullopt;
    const auto& record = withValues(row, given, std::array{last}, whole);
    Key key = 0;
    for (std::size_t i = 0; i < table_.keyFields && i < record.size(); ++i)
        key = file_format::combinedHash(key, file_format::comparableHash(record[i]));
    return key;
}

std::optional<std::uint64_t> IndexWitness::columnValue(std::size_t field,
                                                       const file_format::PageRow& row,
                                                       const file_format::Record& record) const {
    if (field == table_.rowidField) {
        const file_format::FieldValue rowid{
            file_format::FieldValue::Type::Integer, row.cell->rowid, 0, {}};
        return file_format::comparableHash(rowid);
    }
    if (field < record.size())
        return file_format::comparableHash(record[field]);
    return field < table_.fieldDefaults.size() ? table_.fieldDefaults[field] : std::nullopt;
}

std::optional<IndexWitness::Key> IndexWitness::entryKey(const file_format::Record& record,
                                                        std::size_t leading) const {
    if (table_.shape.kind == file_format::TreeKind::Table) {
        if (record.back().type != file_format::FieldValue::Type::Integer)
            return std::nullopt;
        return static_cast<Key>(record.back().integer);
    }
    Key key = 0;
    for (std::size_t i = leading; i < record.size(); ++i)
        key = file_format::combinedHash(key, file_format::comparableHash(record[i]));
    return key;
}

bool IndexWitness::addIndex(const SalvageTree& index, const file_format::PageRows& entries) {
    const bool rowids = table_.shape.kind == file_format::TreeKind::Table;
    const std::size_t keyFields = index.indexKeyFields;
    if (keyFields != (rowids ? 1 : table_.keyFields) || keyFields == 0 ||
        index.indexColumns.size() != index.shape.fields.size())
        return false;
    const std::size_t leading = index.indexColumns.size() - keyFields;
    Index read;
    for (std::size_t i = 0; i < leading; ++i) {
        const auto& column = index.indexColumns[i];
        const auto found = std::find_if(
            table_.fieldColumns.begin(), table_.fieldColumns.end(), [&](const std::string& name) {
                return !column.empty() && basic::equalsNoCase(name, column);
            });
        read.fields.push_back(found == table_.fieldColumns.end()
                                  ? std::nullopt
                                  : std::optional<std::size_t>(static_cast<std::size_t>(
                                        found - table_.fieldColumns.begin())));
    }
    read.at.reserve(entries.size());
    read.values.reserve(entries.size() * leading);
    file_format::Record record;
    for (const auto& entry : entries) {
        if (!file_format::decodeRecordInto(entry.cell->payload, record) ||
            record.size() != index.indexColumns.size())
            return false;
        const auto key = entryKey(record, leading);
        if (!key)
            return false;
        read.at.emplace_back(*key, read.values.size());
        for (std::size_t i = 0; i < leading; ++i)
            read.values.push_back(file_format::comparableHash(record[i]));
    }
    if (!read.arrange(rowids))
        return false;  // two entries for one key
    // The keys it names that none before it does.
    for (const auto& [key, at] : read.at)
        keys_ += std::none_of(indexes_.begin(), indexes_.end(),
                              [&](const Index& earlier) { return earlier.find(key).has_value(); })
                     ? 1
                     : 0;
    indexes_.push_back(std::move(read));
    return true;
}

std::size_t IndexWitness::keysWhere(const std::function<bool(Key)>& counts) const {
    std::size_t keys = 0;
    forEachKey([&](Key key) { keys += counts(key) ? 1 : 0; });
    return keys;
}

void IndexWitness::forEachKey(const std::function<void(Key)>& take) const {
    // Each index's keys that none before it names.
    for (std::size_t i = 0; i < indexes_.size(); ++i)
        for (const auto& [key, at] : indexes_[i].at)
            if (std::none_of(indexes_.begin(), indexes_.begin() + static_cast<std::ptrdiff_t>(i),
                             [&](const Index& earlier) { return earlier.find(key).has_value(); }))
                take(key);
}

bool IndexWitness::namedByEvery(Key key) const {
    return std::all_of(indexes_.begin(), indexes_.end(),
                       [&](const Index& index) { return index.find(key).has_value(); });
}

bool IndexWitness::Index::arrange(bool rowids) {
    if (rowids && !at.empty() && at.size() < std::numeric_limits<std::uint32_t>::max()) {
        const auto [low, high] =
            std::minmax_element(at.begin(), at.end(), [](const auto& a, const auto& b) {
                return static_cast<std::int64_t>(a.first) < static_cast<std::int64_t>(b.first);
            });
        const auto lowest = static_cast<std::int64_t>(low->first);
        const std::uint64_t span = high->first - low->first + 1;
        // Slots for the rowids, when they take few more than the entries.
        if (lowest > 0 && span <= 4 * at.size() + 4096) {
            first = low->first;
            slots.assign(static_cast<std::size_t>(span), 0);
            for (std::size_t i = 0; i < at.size(); ++i) {
                auto& slot = slots[static_cast<std::size_t>(at[i].first - first)];
                if (slot != 0)
                    return false;
                slot = static_cast<std::uint32_t>(i + 1);
            }
            file_format::LargeVector<std::pair<Key, std::size_t>> ordered;
            ordered.reserve(at.size());
            for (auto& slot : slots)
                if (slot != 0) {
                    ordered.push_back(at[slot - 1]);
                    slot = static_cast<std::uint32_t>(ordered.size());
                }
            at = std::move(ordered);
            placeValuesInKeyOrder();
            return true;
        }
    }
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
        const auto from = values.begin() + static_cast<std::ptrdiff_t>(start);
        start = ordered.size();
        ordered.insert(ordered.end(), from, from + static_cast<std::ptrdiff_t>(width));
    }
    values = std::move(ordered);
}

std::optional<std::size_t> IndexWitness::Index::find(Key key) const {
    if (!slots.empty()) {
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
        if (at[i].first > key)
            break;
    }
    const auto found = std::lower_bound(at.begin(), at.end(), std::make_pair(key, std::size_t{0}));
    if (found == at.end() || found->first != key)
        return std::nullopt;
    last = static_cast<std::size_t>(found - at.begin());
    return found->second;
}

bool IndexWitness::names(Key key, const file_format::PageRow& row,
                         const file_format::Record& given) const {
    bool named = false;
    file_format::Record whole;
    for (const Index& index : indexes_) {
        const auto found = index.find(key);
        if (!found)
            continue;
        const auto& record = withValues(row, given, index.fields, whole);
        for (std::size_t i = 0; i < index.fields.size(); ++i) {
            const auto value =
                index.fields[i] ? columnValue(*index.fields[i], row, record) : std::nullopt;
            if (value && *value != index.values[*found + i])
                return false;
        }
        named = true;
    }
    return named;
}

std::optional<IndexWitness::Disagreement> IndexWitness::disagreement(
    const SalvageTree& table, const SalvageTree& index, const file_format::PageRows& entries,
    const file_format::PageRows& rows) {
    IndexWitness alone(table);
    if (!alone.addIndex(index, entries))
        return std::nullopt;
    // Each page's count of what the other side names as it is, and of what
    // it does not.
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> treePages;
    std::map<std::uint32_t, std::pair<std::size_t, std::size_t>> indexPages;
    // The keys of rows the index names as they are, and the rows it does not.
    std::unordered_set<Key> held;
    std::vector<const file_format::PageRow*> unnamed;
    file_format::Record record;
    for (const auto& row : rows) {
        if (!file_format::decodeFieldKindsInto(row.cell->payload, record))
            continue;
        const Key key = alone.keyOf(row, record);
        const bool named = alone.names(key, row, record);
        if (named)
            held.insert(key);
        else
            unnamed.push_back(&row);
        ++(named ? treePages[row.page].first : treePages[row.page].second);
    }
    const std::size_t leading = index.indexColumns.size() - index.indexKeyFields;
    std::vector<Key> unheld;  // keys of entries the tree does not hold as they name them
    for (const auto& entry : entries) {
        file_format::decodeRecordInto(entry.cell->payload, record);
        const Key key = *alone.entryKey(record, leading);
        const bool confirmed = held.contains(key);
        ++(confirmed ? indexPages[entry.page].first : indexPages[entry.page].second);
        if (!confirmed)
            unheld.push_back(key);
    }
    Disagreement found;
    found.oneKeyChanged =
        unheld.size() == 1 &&
        std::any_of(unnamed.begin(), unnamed.end(), [&](const file_format::PageRow* row) {
            return file_format::decodeFieldKindsInto(row->cell->payload, record) &&
                   alone.names(unheld.front(), *row, record);
        });
    if (table.shape.kind == file_format::TreeKind::Table)
        found.unheldAmidAgreeingRows = amidAgreeingRows(unheld, rows, treePages);
    auto differing = [](const auto& pages, std::set<std::uint32_t>& into, bool& agreeNowhere) {
        for (const auto& [page, counts] : pages)
            if (counts.second > 0) {
                into.insert(page);
                agreeNowhere = agreeNowhere && counts.first == 0;
            }
    };
    differing(treePages, found.treePages, found.treePagesAgreeNowhere);
    differing(indexPages, found.indexPages, found.indexPagesAgreeNowhere);
    return found;
}

}  // namespace tavora::db

#include "platform/db/repair/lost_index_entries.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "platform/db/repair/comparable_value.h"
#include "platform/db/repair/index_entries.h"

namespace tavora::db {

namespace {

using file_format::PageRow;

// A row read from a table's pages, and the table it was placed in or set
// aside from (none when not known).
struct RowRead {
    const PageRow* row;
    const SalvageTree* table;
};

// The fields of rows of one table (and field count) that hold each value an
// entry holds before its rowid: a bit for each of a row's first 64 fields.
using Fields = std::vector<std::uint64_t>;
using RowsOf = std::pair<const SalvageTree*, std::size_t>;
using Mappings = std::map<RowsOf, Fields>;

bool isIndexPage(file_format::PageCache& pages, std::uint32_t number) {
    const auto* page = pages.read(number);
    return page && file_format::kindOf(page->page.type) == file_format::TreeKind::Index;
}

// The digest of the last `count` values of `record`, as an index's key.
std::uint64_t keyOfLast(const file_format::Record& record, std::size_t count) {
    std::uint64_t key = 0;
    for (std::size_t i = record.size() - count; i < record.size(); ++i)
        key = file_format::combinedHash(key, file_format::comparableHash(record[i]));
    return key;
}

class LostIndexPages {
  public:
    LostIndexPages(const std::vector<SalvageTree>& trees, const RowVerdicts& verdicts,
                   file_format::PageCache& pages) {
        for (const AsideRow& aside : verdicts.aside)
            if (!aside.from && isIndexPage(pages, aside.row.page))
                candidates_[aside.row.page].push_back(aside.row.cell);
        if (candidates_.empty())
            return;
        // The tables without rowids the list knows, by their keys' fields.
        for (std::size_t t = 0; t < trees.size(); ++t)
            if (trees[t].copied && trees[t].shape.kind == file_format::TreeKind::Index &&
                trees[t].keyFields > 0)
                keyFields_.insert(trees[t].keyFields);
        // Only the rows the entries name are held.
        std::unordered_set<std::int64_t> rowids;
        std::unordered_set<std::uint64_t> keys;
        for (const auto& [page, cells] : candidates_)
            for (const file_format::Cell* cell : cells) {
                if (!readEntry(*cell))
                    continue;
                if (entry_.back().type == file_format::FieldValue::Type::Integer)
                    rowids.insert(entry_.back().integer);
                for (const std::size_t count : keyFields_)
                    if (entry_.size() > count)
                        keys.insert(keyOfLast(entry_, count));
            }
        for (std::size_t t = 0; t < trees.size(); ++t) {
            if (trees[t].shape.kind == file_format::TreeKind::Table) {
                for (const PageRow& row : verdicts.placed[t])
                    if (rowids.contains(row.cell->rowid))
                        rows_.emplace(row.cell->rowid, RowRead{&row, &trees[t]});
            } else if (trees[t].copied && trees[t].keyFields > 0) {
                for (const PageRow& row : verdicts.placed[t])
                    if (file_format::decodeFieldKindsInto(row.cell->payload, row_) &&
                        row_.size() >= trees[t].keyFields && row_.hasValue(trees[t].keyFields - 1))
                        if (const auto key = keyOfFirst(trees[t].keyFields); keys.contains(key))
                            keyedRows_.emplace(key, RowRead{&row, &trees[t]});
            }
        }
        for (const AsideRow& aside : verdicts.aside)
            if (!isIndexPage(pages, aside.row.page) && rowids.contains(aside.row.cell->rowid))
                rows_.emplace(aside.row.cell->rowid, RowRead{&aside.row, aside.from});
        for (const auto& [page, cells] : candidates_)
            if (auto agreed = agreedBy(cells))
                agreed_.emplace(page, std::move(*agreed));
        // An interior page leads to pages of the same entries.
        std::erase_if(agreed_, [&](const auto& page) {
            const auto& children = pages.read(page.first)->children;
            return std::any_of(children.begin(), children.end(), [&](std::uint32_t child) {
                return candidates_.contains(child) && !agreed_.contains(child);
            });
        });
    }

    LostIndexEntries found() const {
        LostIndexEntries entries;
        for (const auto& [page, mappings] : agreed_) {
            const auto& cells = candidates_.at(page);
            entries.cells.insert(cells.begin(), cells.end());
            for (const auto& [rows, fields] : mappings)
                if (rows.first && std::find(entries.tables.begin(), entries.tables.end(),
                                            rows.first) == entries.tables.end())
                    entries.tables.push_back(rows.first);
        }
        return entries;
    }

  private:
    // Reads `cell` into `entry_`: false unless it is a record of two fields
    // or more on its own page.
    bool readEntry(const file_format::Cell& cell) {
        return onItsPage(cell) && file_format::decodeRecordInto(cell.payload, entry_) &&
               entry_.size() >= 2;
    }

    // The digest of the first `count` values of `row_`, as its key.
    std::uint64_t keyOfFirst(std::size_t count) const {
        std::uint64_t key = 0;
        for (std::size_t i = 0; i < count; ++i)
            key = file_format::combinedHash(key, file_format::comparableHash(row_[i]));
        return key;
    }

    // The mappings every one of `cells` agrees with; none when there are none.
    std::optional<Mappings> agreedBy(const std::vector<const file_format::Cell*>& cells) {
        std::optional<Mappings> agreed;
        for (const file_format::Cell* cell : cells) {
            Mappings named = mappingsOfEntry(*cell);
            agreed = agreed ? common(*agreed, named) : std::move(named);
            if (agreed->empty())
                return std::nullopt;
        }
        return agreed;
    }

    // The tables (and field counts) whose row the cell's key names (its last
    // value a rowid, or its last values a table without rowids' key) holds
    // each value before the key, with the fields that do.
    Mappings mappingsOfEntry(const file_format::Cell& cell) {
        Mappings named;
        if (!readEntry(cell))
            return named;
        if (entry_.back().type == file_format::FieldValue::Type::Integer) {
            const auto [from, to] = rows_.equal_range(entry_.back().integer);
            for (auto it = from; it != to; ++it)
                addMapping(it->second, 1, named);
        }
        for (const std::size_t count : keyFields_) {
            if (entry_.size() <= count)
                continue;
            const auto [from, to] = keyedRows_.equal_range(keyOfLast(entry_, count));
            for (auto it = from; it != to; ++it)
                if (it->second.table->keyFields == count)
                    addMapping(it->second, count, named);
        }
        return named;
    }

    // Adds to `named` the fields of `read` that hold each of `entry_`'s
    // values before its last `keyFields` (`read`'s key, already matched):
    // none where one is held by none, or where `entry_` is `read` itself.
    void addMapping(const RowRead& read, std::size_t keyFields, Mappings& named) {
        // A field on the row's overflow pages, not read, may hold any.
        if (!file_format::decodeFieldKindsInto(read.row->cell->payload, row_))
            return;
        const std::size_t leading = entry_.size() - keyFields;
        if (read.table && read.table->shape.kind == file_format::TreeKind::Index &&
            row_.size() == entry_.size() && row_.valuesRead >= row_.size() &&
            std::equal(row_.begin(), row_.end(), entry_.begin(), [](const auto& a, const auto& b) {
                return file_format::comparableHash(a) == file_format::comparableHash(b);
            }))
            return;
        Fields fields(leading, 0);
        for (std::size_t j = 0; j < row_.size() && j < 64; ++j) {
            const std::uint64_t value = row_.hasValue(j) ? file_format::comparableHash(row_[j]) : 0;
            for (std::size_t i = 0; i < leading; ++i)
                if (!row_.hasValue(j) || file_format::comparableHash(entry_[i]) == value)
                    fields[i] |= std::uint64_t{1} << j;
        }
        if (std::find(fields.begin(), fields.end(), 0) != fields.end())
            return;
        auto [mapping, first] = named.try_emplace({read.table, row_.size()}, fields);
        if (!first)
            for (std::size_t i = 0; i < fields.size(); ++i)
                mapping->second[i] |= fields[i];
    }

    // The mappings of both, with the fields both name.
    static Mappings common(const Mappings& a, const Mappings& b) {
        Mappings both;
        for (const auto& [rows, fields] : a) {
            const auto other = b.find(rows);
            if (other == b.end() || other->second.size() != fields.size())
                continue;
            Fields kept(fields.size());
            for (std::size_t i = 0; i < fields.size(); ++i)
                kept[i] = fields[i] & other->second[i];
            if (std::find(kept.begin(), kept.end(), 0) == kept.end())
                both.emplace(rows, std::move(kept));
        }
        return both;
    }

    std::set<std::size_t> keyFields_;                            // of the tables without rowids
    std::unordered_multimap<std::int64_t, RowRead> rows_;        // by rowid
    std::unordered_multimap<std::uint64_t, RowRead> keyedRows_;  // by their key's digest
    std::map<std::uint32_t, std::vector<const file_format::Cell*>> candidates_;  // by page
    std::map<std::uint32_t, Mappings> agreed_;                                   // by page
    file_format::Record entry_;
    file_format::Record row_;
};

}  // namespace

LostIndexEntries entriesOfLostIndexes(const std::vector<SalvageTree>& trees,
                                      const RowVerdicts& verdicts, file_format::PageCache& pages) {
    return LostIndexPages(trees, verdicts, pages).found();
}

}  // namespace tavora::db

#include "platform/db/repair/index_witness.h"

#include <algorithm>

#include "platform/basic/text.h"
#include "platform/db/repair/comparable_value.h"

namespace tavora::db {

std::string IndexWitness::keyOf(const file_format::PageRow& row,
                                const file_format::Record& record) const {
    if (table_.shape.kind == file_format::TreeKind::Table)
        return file_format::comparableInteger(row.cell->rowid);
    std::string key;
    for (std::size_t i = 0; i < table_.keyFields && i < record.size(); ++i)
        key += file_format::comparable(record[i]);
    return key;
}

std::optional<std::string> IndexWitness::columnValue(std::size_t field,
                                                     const file_format::PageRow& row,
                                                     const file_format::Record& record) const {
    if (field == table_.rowidField)
        return file_format::comparableInteger(row.cell->rowid);
    if (field < record.size())
        return file_format::comparable(record[field]);
    return field < table_.fieldDefaults.size() ? table_.fieldDefaults[field] : std::nullopt;
}

bool IndexWitness::holdsValues(const Index& index, const std::string& entry,
                               const file_format::PageRow& row,
                               const file_format::Record& record) const {
    std::string_view rest = entry;
    for (const auto& field : index.fields) {
        const std::string_view part = file_format::firstComparable(rest);
        if (part.empty())
            return false;
        rest.remove_prefix(part.size());
        const auto value = field ? columnValue(*field, row, record) : std::nullopt;
        if (value && *value != part)
            return false;
    }
    return rest.empty();
}

bool IndexWitness::addIndex(const SalvageTree& index,
                            const std::vector<file_format::PageRow>& entries) {
    const std::size_t keyFields = index.indexKeyFields;
    const std::size_t tableKeyFields =
        table_.shape.kind == file_format::TreeKind::Table ? 1 : table_.keyFields;
    if (keyFields != tableKeyFields || keyFields == 0 ||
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
    read.values.reserve(entries.size());
    for (const auto& entry : entries) {
        const auto record = file_format::decodeRecord(entry.cell->payload);
        if (!record || record->size() != index.indexColumns.size())
            return false;
        std::string key;
        for (std::size_t i = leading; i < record->size(); ++i)
            key += file_format::comparable((*record)[i]);
        std::string values;
        for (std::size_t i = 0; i < leading; ++i)
            values += file_format::comparable((*record)[i]);
        if (!read.values.emplace(std::move(key), std::move(values)).second)
            return false;
    }
    for (const auto& [key, values] : read.values)
        keys_.insert(key);
    indexes_.push_back(std::move(read));
    return true;
}

bool IndexWitness::names(const std::string& key, const file_format::PageRow& row,
                         const file_format::Record& record) const {
    return std::all_of(indexes_.begin(), indexes_.end(), [&](const Index& index) {
        const auto found = index.values.find(key);
        return found != index.values.end() && holdsValues(index, found->second, row, record);
    });
}

}  // namespace tavora::db

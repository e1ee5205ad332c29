/*
 * Reads chosen fields of a record from the cell's own page, or from the whole payload put together
 * when a value lies past that page. Either way a value stands at its field's index, so callers
 * need not know which was taken. The caches compare cell addresses, not contents: a cell must stay
 * unchanged in its place while it is asked about.
 */
#include "platform/db/repair/field_reader.h"

#include <algorithm>

namespace tavora::db {

void FieldReader::ask(std::uint32_t field) {
    const auto at = std::lower_bound(asked_.begin(), asked_.end(), field);
    if (at == asked_.end() || *at != field)
        asked_.insert(at, field);
    // The cached row may have been read without this field.
    readCell_ = nullptr;
}

std::span<const std::uint32_t> FieldReader::askedBelow(std::size_t count) const {
    const auto end = std::lower_bound(asked_.begin(), asked_.end(), count);
    return std::span(asked_.data(), static_cast<std::size_t>(end - asked_.begin()));
}

const file_format::FieldValue* FieldReader::valuesOf(const file_format::Cell& cell,
                                                     std::span<const std::uint32_t> fields) {
    // read_ may point into room_ or whole_, which are about to be overwritten.
    readCell_ = nullptr;
    // The list ascends, so its last field sets the size: fields 1 and 4 need five places.
    if (!fields.empty() && room_.size() <= fields.back())
        room_.resize(fields.back() + std::size_t{1});
    if (file_format::fieldValuesInto(cell.payload.local(), fields, room_.data()))
        return room_.data();
    return wholeOf(cell).data();
}

const file_format::Record& FieldReader::wholeOf(const file_format::Cell& cell) {
    if (&cell != wholeCell_) {
        file_format::decodeRecordKeptInto(cell.payload, whole_);
        wholeCell_ = &cell;
    }
    return whole_;
}

FieldReader::Fields FieldReader::readRow(const file_format::PageRow& row) {
    Fields read;
    if (file_format::fieldKindsOf(*row.cell, kinds_)) {
        read = {valuesOf(*row.cell, askedBelow(kinds_.size())), kinds_.size()};
    } else {
        file_format::decodeFieldKindsInto(row.cell->payload, unreadable_);
        read = of(row, unreadable_);
    }
    // Stored last, because both branches above can clear readCell_.
    read_ = read;
    readCell_ = row.cell;
    return read_;
}

FieldReader::Fields FieldReader::of(const file_format::PageRow& row,
                                    const file_format::Record& record) {
    // Values are read from the front, so the last field asked for having its value means the
    // earlier ones have theirs.
    const auto asked = askedBelow(record.size());
    if (asked.empty() || record.hasValue(asked.back()))
        return {record.data(), record.size()};
    readCell_ = nullptr;
    const file_format::Record& whole = wholeOf(*row.cell);
    return {whole.data(), whole.size()};
}

const file_format::FieldValue* FieldReader::first(const file_format::Cell& cell,
                                                  std::size_t count) {
    // The list only grows: after a call for 3 fields, one for 5 adds 3 and 4, and one for 2 uses
    // its start.
    while (firstFields_.size() < count)
        firstFields_.push_back(static_cast<std::uint32_t>(firstFields_.size()));
    return valuesOf(cell, std::span(firstFields_.data(), count));
}

}  // namespace tavora::db

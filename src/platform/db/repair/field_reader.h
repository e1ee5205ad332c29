#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/db/repair/page_placement.h"

namespace tavora::db {

// The values of some of the fields of records read one after another: of
// a table's rows, those its indexes compare (index_witness.h); of an
// index's entries, all of them.  Only the fields asked for are read, from
// the bytes on the cell's own page when they lie there, into room used
// again record after record: a value is good until the next record is read.
class FieldReader {
  public:
    // A record as read: the values of the fields asked for, each at its
    // field's place (the others unread), and how many fields it has.
    struct Fields {
        const file_format::FieldValue* values = nullptr;
        std::size_t count = 0;
    };

    // Asks for `field` of every row from now on.
    void ask(std::uint32_t field);

    // The fields of the row's record asked for, read once for the row last
    // asked about.  A record that does not read stands as far as it reads
    // (decodeFieldKindsInto).
    Fields of(const file_format::PageRow& row) {
        return row.cell == readCell_ ? read_ : readRow(row);
    }
    // The same of a row whose record is read into `record`, which may have
    // its fields' kinds alone past the values read (decodeFieldKindsInto):
    // the row's payload is then read whole.
    Fields of(const file_format::PageRow& row, const file_format::Record& record);
    // The values of the first `count` fields of the record of `cell`,
    // which reads and has as many.
    const file_format::FieldValue* first(const file_format::Cell& cell, std::size_t count);

  private:
    Fields readRow(const file_format::PageRow& row);
    // The values of the fields `fields` lists (ascending) of the record of
    // `cell`, which reads: from its own page, or from its payload put
    // together when one lies past it.
    const file_format::FieldValue* valuesOf(const file_format::Cell& cell,
                                            std::span<const std::uint32_t> fields);
    // The record of `cell` put together from its payload, once for the
    // cell last asked about: a row's keys and values are asked for one
    // after another, and its overflow pages are read once for them.  Its
    // bytes are kept for the other witnesses and stages that compare them
    // (decodeRecordKeptInto).
    const file_format::Record& wholeOf(const file_format::Cell& cell);
    // The fields asked for that a record of `count` fields has.
    std::span<const std::uint32_t> askedBelow(std::size_t count) const;

    std::vector<std::uint32_t> asked_;             // ascending
    std::vector<std::uint32_t> firstFields_;       // 0, 1, 2 …
    const file_format::Cell* readCell_ = nullptr;  // the row last read, its fields in read_
    Fields read_;
    std::vector<file_format::FieldValue> room_;  // by field
    file_format::Record whole_;
    const file_format::Cell* wholeCell_ = nullptr;  // the cell whose record whole_ holds
    file_format::FieldKinds kinds_;
    file_format::Record unreadable_;
};

}  // namespace tavora::db

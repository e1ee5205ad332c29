#pragma once

#include "platform/db/repair/page_reader.h"
#include "platform/db/repair/record_decoder.h"
#include "platform/db/repair/tree_shape.h"

namespace tavora::db::file_format {

// Whether SQLite would have stored the values of one cell as they are in a
// table (keptAsStored: a real of a fraction in an INTEGER column, say),
// asked of several tables: its record is decoded once, when first a table
// takes its field count, and its overflow pages read no more than that.
class StoredValues {
  public:
    // `kinds`: the cell's fields' kinds; `readsAsNumber`, SQLite's rule for
    // the file's texts: without it, no table keeps the values.
    StoredValues(const Cell& cell, const FieldKinds& kinds, const TextReadsAsNumber& readsAsNumber)
        : cell_(cell), kinds_(kinds), readsAsNumber_(readsAsNumber) {}

    bool keptIn(const TreeShape& shape);

  private:
    enum class Read : std::uint8_t { Not, Whole, Unreadable };

    const Cell& cell_;
    const FieldKinds& kinds_;
    const TextReadsAsNumber& readsAsNumber_;
    Read read_ = Read::Not;
    Record record_;
};

}  // namespace tavora::db::file_format

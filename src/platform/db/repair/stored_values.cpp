/*
 * Rules a table out by field count before decoding the record, which later calls share.
 */
#include "platform/db/repair/stored_values.h"

namespace tavora::db::file_format {

bool StoredValues::keptIn(const TreeShape& shape) {
    if (!readsAsNumber_ || !takesFieldCount(shape, kinds_.size()))
        return false;
    // A failed decode is remembered too, so later tables get false without a retry.
    if (read_ == Read::Not)
        read_ = decodeRecordInto(cell_.payload, record_) ? Read::Whole : Read::Unreadable;
    return read_ == Read::Whole && keptAsStored(shape, record_, readsAsNumber_);
}

}  // namespace tavora::db::file_format

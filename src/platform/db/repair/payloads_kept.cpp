/*
 * Keeps whole payloads by first overflow page, up to a byte limit; a payload passed in must span
 * overflow pages.
 */
#include "platform/db/repair/payloads_kept.h"

#include <algorithm>

namespace tavora::db::file_format {

PayloadsKept::Whole PayloadsKept::find(const Payload& payload) const {
    const auto kept = byFirstPage_.find(payload.overflowPages().front());
    if (kept == byFirstPage_.end())
        return nullptr;
    const Bytes local = payload.local();
    // Cells can share a first page, so size and local bytes must match too; checking size first
    // bounds the comparison.
    for (const Whole& whole : kept->second)
        if (whole->size() == payload.size() &&
            std::equal(local.begin(), local.end(), whole->begin()))
            return whole;
    return nullptr;
}

void PayloadsKept::keep(const Payload& payload, const Whole& whole) {
    // One that would pass the limit is skipped; a smaller one may still fit later.
    if (held_ + whole->size() > most_)
        return;
    held_ += whole->size();
    byFirstPage_[payload.overflowPages().front()].push_back(whole);
}

}  // namespace tavora::db::file_format

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/db/repair/page_reader.h"

// The payloads a repair puts together from overflow pages to compare values
// that lie there, kept for the steps that read the record again: each
// witness, the census and the writing read the rows they judge, and a
// repair may judge the file's pages twice.
namespace tavora::db::file_format {

// The bytes kept at most: a few large payloads, or many small ones.
inline constexpr std::uint64_t kPayloadBytesKept = std::uint64_t{32} << 20;

// Payloads put together (decodeRecordKeptInto), found again by their first
// overflow page, their size and their bytes on their own page, so that each
// is put together once from the pages of one file however often, and from
// whichever read of those pages, it is asked for.  Past `most` bytes no
// more are kept.
class PayloadsKept {
  public:
    using Whole = std::shared_ptr<const std::vector<std::uint8_t>>;

    explicit PayloadsKept(std::uint64_t most = kPayloadBytesKept) : most_(most) {}
    PayloadsKept(const PayloadsKept&) = delete;
    PayloadsKept& operator=(const PayloadsKept&) = delete;

    // The bytes of `payload` (one that spans overflow pages) when kept;
    // null otherwise.
    Whole find(const Payload& payload) const;
    // Keeps `whole`, the bytes of `payload`, while there is room.
    void keep(const Payload& payload, const Whole& whole);

  private:
    std::unordered_map<std::uint32_t, std::vector<Whole>> byFirstPage_;
    std::uint64_t held_ = 0;
    std::uint64_t most_;
};

}  // namespace tavora::db::file_format

#include "repair_sweep_fault_list.h"

#include <algorithm>

namespace tavora::db::sweep {

FileFaults::FileFaults(const SweepFile& file, std::size_t index, std::vector<SweepCase>& cases)
    : file_(file),
      index_(index),
      layout_(file.layout),
      data_(file.intactBytes.begin(), file.intactBytes.end()),
      pages_(data_),
      cases_(cases) {}

SweepCase FileFaults::single(const std::string& kind, std::uint32_t page, const std::string& detail,
                             Patch patch) const {
    return {.file = index_,
            .kind = kind,
            .page = page,
            .detail = detail,
            .patches = {std::move(patch)},
            .cutTo = std::nullopt,
            .damaged = {page},
            .unwitnessed = {},
            .freeTwins = {},
            .routingOnly = false,
            .cellOf = std::nullopt,
            .chainCopied = std::nullopt,
            .indistinct = std::nullopt,
            .olderIndexes = std::nullopt,
            .renamedAs = std::nullopt};
}

std::optional<std::pair<std::string, std::int64_t>> FileFaults::rowOfOverflowPage(
    std::uint32_t page) const {
    for (const auto& [table, places] : layout_.places)
        for (const auto& [rowid, place] : places)
            if (std::find(place.overflow.begin(), place.overflow.end(), page) !=
                place.overflow.end())
                return {{table, rowid}};
    return std::nullopt;
}

void FileFaults::add(SweepCase fault) {
    const bool changes =
        fault.cutTo ||
        std::any_of(fault.patches.begin(), fault.patches.end(), [&](const Patch& patch) {
            return file_.intactBytes.compare(patch.at, patch.bytes.size(), patch.bytes) != 0;
        });
    if (changes)
        cases_.push_back(std::move(fault));
}

Patch FileFaults::randomPage(std::mt19937& random, std::uint32_t page) const {
    return {std::size_t{page - 1} * layout_.pageSize, randomBytes(random, layout_.pageSize)};
}

}  // namespace tavora::db::sweep

/*
 * Builds faults of one file as byte patches against its intact bytes, with pages numbered from 1.
 * A fault begins as one patched page, may gain further pages, and joins the caller's list of cases
 * only if it would change the file. The intact file is only read: a fault made by running SQL
 * comes from a scratch copy beside it.
 */
#include "repair_sweep_fault_list.h"

#include <algorithm>
#include <filesystem>

#include "db_test_support.h"

namespace tavora::db::sweep {

// The file, its layout and the case list are held by reference and must outlive this object.
// `data_` is declared before `pages_`, so it is filled when `pages_` is built from it.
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
            .renamedAs = std::nullopt,
            .keptFromFreeList = std::nullopt,
            .statementOf = std::nullopt};
}

std::optional<SweepCase> FileFaults::writtenWithSchemaWritable(const std::string& kind,
                                                               const std::string& detail,
                                                               const std::string& statement,
                                                               const Params& params) const {
    const std::filesystem::path scratch = file_.intact.string() + ".written";
    // `copy_file` fails if its target exists, so a leftover copy goes first.
    std::filesystem::remove(scratch);
    std::filesystem::copy_file(file_.intact, scratch);
    {
        // The inner block ends the database's life before the copy's bytes are read.
        auto db = Database::open(scratch);
        db.execute("PRAGMA writable_schema = ON");
        db.execute(statement, params);
    }
    const std::string written = testing::fileBytes(scratch);
    std::filesystem::remove(scratch);
    const std::size_t pageSize = layout_.pageSize;
    std::optional<SweepCase> fault;
    for (std::size_t at = 0; at < written.size(); at += pageSize) {
        const std::string page = written.substr(at, pageSize);
        if (file_.intactBytes.compare(at, pageSize, page) == 0)
            continue;
        // With pages of 4096 bytes, offset 8192 is page 3.
        const auto number = static_cast<std::uint32_t>(at / pageSize) + 1;
        if (!fault) {
            fault = single(kind, number, detail, {at, page});
            continue;
        }
        fault->patches.push_back({at, page});
        fault->damaged.insert(number);
    }
    return fault;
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
    // A cut counts as a change without a look at its length; a patch counts only if its bytes
    // differ from those already there.
    const bool changes =
        fault.cutTo ||
        std::any_of(fault.patches.begin(), fault.patches.end(), [&](const Patch& patch) {
            return file_.intactBytes.compare(patch.at, patch.bytes.size(), patch.bytes) != 0;
        });
    if (changes)
        cases_.push_back(std::move(fault));
}

Patch FileFaults::randomPage(std::mt19937& random, std::uint32_t page) const {
    // Widened before the multiplication, so that a far page's offset doesn't overflow 32 bits;
    // `page` must be at least 1.
    return {std::size_t{page - 1} * layout_.pageSize, randomBytes(random, layout_.pageSize)};
}

}  // namespace tavora::db::sweep

#pragma once

#include <filesystem>
#include <ios>
#include <memory>
#include <string>

#include "platform/db/repair/file_in_memory.h"

namespace tavora::db {

// The working copy as read into memory, once its header is mended, and
// whether the header claimed something the pages gainsay.
struct WorkingCopy {
    std::unique_ptr<FileInMemory> bytes;
    bool gainsaid = false;
};

// Writes `value` over the header's bytes at `offset` in the working copy.
void writeHeader(const std::filesystem::path& work, std::streamoff offset, const std::string& value);

// Copies the original to `work` with the journal a crash left beside it,
// which SQLite then rolls back in the copy as it would in the original, and
// mends the header fields the pages gainsay (see header_claims.h): the copy
// in memory is the file the repair reads.
WorkingCopy makeWorkingCopy(const std::filesystem::path& original,
                            const std::filesystem::path& work);

}  // namespace tavora::db

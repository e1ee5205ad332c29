#pragma once

#include <filesystem>

namespace tavora::db {

// Has the system start writing to the disk what was written of `file` so
// far, without waiting for it: the disk writes while the repair goes on,
// and the sync before the file takes the original's place has less left to
// wait for.  Only a hint: the sync is what makes it sure.
void startWritingBack(const std::filesystem::path& file);

}  // namespace tavora::db

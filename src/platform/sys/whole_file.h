#pragma once

#include <filesystem>
#include <string>

namespace tavora::sys {

// The bytes of a whole file; error 53 when it does not exist, 75 when it
// cannot be read.
std::string readWholeFile(const std::filesystem::path& path);

}  // namespace tavora::sys

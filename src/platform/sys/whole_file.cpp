/*
 * Reads a regular file into a string byte for byte, raising one error when there is no such file
 * and another when it cannot be opened.
 */
#include "platform/sys/whole_file.h"

#include <fstream>
#include <iterator>

#include "platform/basic/error.h"

namespace tavora::sys {

std::string readWholeFile(const std::filesystem::path& path) {
    constexpr int kPathFileAccessError = 75;
    std::error_code ec;
    // With ec nothing is thrown here; folders and failed lookups also count as not found.
    if (!std::filesystem::is_regular_file(path, ec)) {
        throw basic::Error(basic::err::FileNotFound, "File not found: " + path.string());
    }
    std::ifstream in(path, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad() || !in.is_open()) {
        throw basic::Error(kPathFileAccessError, "Path/File access error: " + path.string());
    }
    return bytes;
}

}  // namespace tavora::sys

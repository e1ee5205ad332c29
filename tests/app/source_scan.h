#pragma once

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>

namespace tavora::testsupport {

// What the program's own sources (those outside src/platform) make, as the
// first group of each match of `made`: each (file under src, name) pair.
inline std::set<std::pair<std::string, std::string>> madeInSources(const std::regex& made) {
    namespace fs = std::filesystem;
    std::set<std::pair<std::string, std::string>> found;
    const fs::path src = fs::path(TAVORA_SOURCE_DIR) / "src";
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file() ||
            entry.path().string().find("/platform/") != std::string::npos) {
            continue;
        }
        std::ifstream file(entry.path());
        std::stringstream text;
        text << file.rdbuf();
        const std::string body = text.str();
        for (std::sregex_iterator it(body.begin(), body.end(), made), end; it != end; ++it) {
            found.emplace(fs::relative(entry.path(), src).generic_string(), (*it)[1].str());
        }
    }
    return found;
}

}  // namespace tavora::testsupport

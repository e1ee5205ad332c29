/*
 * Finds files built into the program by scanning embeddedFileTable, either for one exact name or
 * for all names with a prefix.
 */
#include "shell/schema/embedded_files.h"

#include <algorithm>
#include <string>

#include "platform/basic/error.h"

namespace tavora::schema {

namespace {
auto allFiles() {
    // This vector is a temporary copy of the entries, but views made from them outlive it, since
    // they point at the table's own strings.
    return std::vector<detail::EmbeddedFile>(detail::embeddedFileTable,
                                             detail::embeddedFileTable + detail::embeddedFileCount);
}
}  // namespace

std::string_view embeddedFile(std::string_view name) {
    for (const auto& file : allFiles())
        if (name == file.name)
            return file.text;
    throw basic::Error(basic::err::FileNotFound, "Embedded file not found: " + std::string(name));
}

std::vector<std::string_view> embeddedFileNames(std::string_view prefix) {
    std::vector<std::string_view> names;
    for (const auto& file : allFiles()) {
        std::string_view name = file.name;
        if (name.starts_with(prefix))
            names.push_back(name);
    }
    // Sorting makes the result independent of the table's order, so numbered schema steps come out
    // in sequence.
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tavora::schema

/*
 * Gives the test process a folder tree of its own and points its environment there. The first
 * processFolder() call builds the tree and sets the variables, later calls return the same path,
 * and scratchFolder() works below it. That first call belongs before other threads start, since
 * setenv must not run alongside getenv.
 */
#include "support/process_folder.h"

#include <stdlib.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>
#include <system_error>

namespace tavora::testsupport {

namespace fs = std::filesystem;

namespace {

fs::path makeProcessFolder() {
    const char* tmp = std::getenv("TMPDIR");
    // mkdtemp replaces the X's in place, so this must be a writable string; afterwards it holds
    // the real name.
    std::string pattern =
        ((tmp != nullptr && *tmp != '\0') ? fs::path(tmp) : fs::path("/tmp")) / "tavora-test-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    }
    const fs::path folder(pattern);
    const auto point = [&folder](const char* variable, const char* sub) {
        const auto path = folder / sub;
        fs::create_directories(path);
        ::setenv(variable, path.c_str(), 1);
    };
    // Font caches stay shared: fontconfig writes them atomically, and a
    // fresh cache per process would make every Qt test scan the fonts.
    if (std::getenv("XDG_CACHE_HOME") == nullptr) {
        // Has to run before HOME is redirected below, or the cache would land in the temporary
        // folder.
        if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
            ::setenv("XDG_CACHE_HOME", (fs::path(home) / ".cache").c_str(), 1);
        }
    }
    point("TMPDIR", "tmp");
    point("HOME", "home");
    point("XDG_CONFIG_HOME", "home/.config");
    point("XDG_DATA_HOME", "home/.local/share");
    point("XDG_RUNTIME_DIR", "runtime");
    // Mode 0700, which the XDG rules demand of a runtime folder.
    fs::permissions(folder / "runtime", fs::perms::owner_all, fs::perm_options::replace);
    return folder;
}

// Removes the folder when the process ends normally.
struct ProcessFolder {
    fs::path path = makeProcessFolder();
    ~ProcessFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

}  // namespace

const fs::path& processFolder() {
    static const ProcessFolder folder;
    return folder.path;
}

fs::path scratchFolder(std::string_view name) {
    const auto folder = processFolder() / "scratch" / name;
    fs::remove_all(folder);
    fs::create_directories(folder);
    return folder;
}

}  // namespace tavora::testsupport

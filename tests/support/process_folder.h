#pragma once

#include <filesystem>
#include <string_view>

namespace tavora::testsupport {

// The folder of this test process, made fresh when the process starts and
// removed when it ends.  TMPDIR, HOME and XDG_CONFIG_HOME point into it, so
// tests that ctest runs side by side never share a data folder, a printout
// folder, a settings file or the web account's key file.
const std::filesystem::path& processFolder();

// A folder of this process for one use, emptied (made when missing).
std::filesystem::path scratchFolder(std::string_view name);

}  // namespace tavora::testsupport

#pragma once

#include <filesystem>

namespace tavora::sys {

// Starts the program file on its own, with no arguments, and returns at once
// without waiting for it.  Error 53 when the file is missing, error 5 when it
// cannot be started (not an executable file, or the system refused).
void startProgram(const std::filesystem::path& program);

}  // namespace tavora::sys

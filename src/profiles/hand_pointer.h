#pragma once

#include <filesystem>

namespace tavora::profiles {

// The hand pointer of the profile screens' buttons and chart: a cursor file
// of the program folder.
std::filesystem::path handPointerFile();

}  // namespace tavora::profiles

#pragma once

#include <filesystem>

#include "platform/sys/registry_store.h"

namespace tavora::shell {

// The folder of the registry store the program reads; empty means the
// store's default folder (tests point it at a folder of their own).
inline std::filesystem::path gRegistryFolder;

// The program's registry store.
sys::RegistryStore registryStore();

}  // namespace tavora::shell

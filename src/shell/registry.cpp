/*
 * Builds a registry store anew on each call, from whatever gRegistryFolder holds at that moment.
 */
#include "shell/registry.h"

namespace tavora::shell {

sys::RegistryStore registryStore() {
    return sys::RegistryStore(gRegistryFolder.empty() ? sys::RegistryStore::defaultFolder()
                                                      : gRegistryFolder);
}

}  // namespace tavora::shell

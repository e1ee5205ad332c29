/*
 * Joins the cursor's path onto the shared program folder at each call.
 */
#include "profiles/hand_pointer.h"

#include "shell/shared_state.h"

namespace tavora::profiles {

std::filesystem::path handPointerFile() {
    return shell::gProgramFolder / "Graphics" / "hand32.cur";
}

}  // namespace tavora::profiles

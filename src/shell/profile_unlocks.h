#pragma once

#include <cstdint>

namespace tavora::shell {

// The profiles whose password was given in this run (at sign-in, at the
// password check of a guarded screen, or when the password was set or
// removed).  A profile with a password may be deleted, chosen for editing or
// edited only once it is listed here.  Only ids are kept, never a password.
void markProfileUnlocked(std::int32_t userId);
bool isProfileUnlocked(std::int32_t userId);
// A deleted profile leaves the list.
void forgetProfileUnlock(std::int32_t userId);
// The list as a run starts: empty.
void forgetProfileUnlocks();

}  // namespace tavora::shell

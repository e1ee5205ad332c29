/*
 * Keeps the ids of unlocked profiles in one function-local set that all the functions here share;
 * marking an id twice or forgetting an absent one changes nothing.
 */
#include "shell/profile_unlocks.h"

#include <set>

namespace tavora::shell {

namespace {
std::set<std::int32_t>& unlocked() {
    static std::set<std::int32_t> ids;
    return ids;
}
}  // namespace

void markProfileUnlocked(std::int32_t userId) {
    unlocked().insert(userId);
}

bool isProfileUnlocked(std::int32_t userId) {
    return unlocked().contains(userId);
}

void forgetProfileUnlock(std::int32_t userId) {
    unlocked().erase(userId);
}

void forgetProfileUnlocks() {
    unlocked().clear();
}

}  // namespace tavora::shell

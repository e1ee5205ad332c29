/*
 * Counts unequal bytes between texts of equal length, and accepts a small share.
 */
#include "platform/db/repair/text_damage.h"

#include <algorithm>
#include <cstddef>

namespace tavora::db {

bool fewBytesOff(const std::string& damaged, const std::string& text) {
    if (damaged.size() != text.size())
        return false;
    std::size_t apart = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
        apart += damaged[i] != text[i] ? 1 : 0;
    // Up to 47 bytes two may differ, then a sixteenth: 64 allow 4.
    return apart <= std::max<std::size_t>(2, text.size() / 16);
}

}  // namespace tavora::db

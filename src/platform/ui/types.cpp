/*
 * Both functions read "&&" as one literal ampersand, so the text shown and the key found agree.
 */
#include "platform/ui/types.h"

namespace tavora::ui {

std::string withoutAccessKeys(std::string_view caption) {
    std::string plain;
    plain.reserve(caption.size());
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                plain += '&';
                ++i;
            }
            // A lone "&" adds nothing, even at the end: "E&xit" gives "Exit".
            continue;
        }
        plain += caption[i];
    }
    return plain;
}

char accessKey(std::string_view caption) {
    // Stopping one short keeps caption[i + 1] in range.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') {
            continue;
        }
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return caption[i + 1];
    }
    return 0;
}

}  // namespace tavora::ui

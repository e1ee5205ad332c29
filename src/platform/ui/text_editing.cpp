/*
 * Edits a text and its selection as plain values, without touching a control or raising events. A
 * typed key is turned into a selection to replace and a string to put there, and
 * replaceSelection() does the actual edit.
 */
#include "platform/ui/text_editing.h"

#include <algorithm>

namespace tavora::ui {

std::string EditState::selText() const {
    // Needs a clamped selection: substr throws std::out_of_range when selStart is past the end.
    return text.substr(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selLength));
}

void EditState::clampSelection() {
    const int length = static_cast<int>(text.size());
    selStart = std::clamp(selStart, 0, length);
    // Comes after selStart is clamped, since the room left depends on it: in 5 bytes, start 3 and
    // length 9 become 3 and 2.
    selLength = std::clamp(selLength, 0, length - selStart);
}

void EditState::replaceSelection(const std::string& inserted) {
    clampSelection();
    text.replace(static_cast<std::size_t>(selStart), static_cast<std::size_t>(selLength), inserted);
    selStart += static_cast<int>(inserted.size());
    selLength = 0;
}

bool applyTypedKey(EditState& state, int keyAscii, int maxLength, std::string_view lineBreak) {
    const bool multiLine = !lineBreak.empty();
    state.clampSelection();
    if (keyAscii == 8) {
        if (state.selLength == 0) {
            if (state.selStart == 0) {
                return false;
            }
            // A line break and a character of several bytes go as one.
            int from = state.selStart - 1;
            // With the caret at 3 in "a\r\n", from goes from 2 to 1, so both bytes are deleted.
            if (from > 0 &&
                state.text.compare(static_cast<std::size_t>(from - 1), 2, "\r\n") == 0) {
                --from;
            }
            // UTF-8 continuation bytes have the top bits 10; stepping back over them reaches the
            // character's first byte.
            while (from > 0 &&
                   (static_cast<unsigned char>(state.text[static_cast<std::size_t>(from)]) &
                    0xC0) == 0x80) {
                --from;
            }
            // Must be computed before selStart is overwritten.
            state.selLength = state.selStart - from;
            state.selStart = from;
        }
        state.replaceSelection("");
        return true;
    }
    std::string inserted;
    if (keyAscii == 13) {
        if (!multiLine) {
            return false;
        }
        inserted = lineBreak;
    } else if (keyAscii < 32 && keyAscii != 9) {
        return false;
    } else if (keyAscii == 9 && !multiLine) {
        return false;
    } else {
        inserted = std::string(1, static_cast<char>(keyAscii));
    }
    // The selected bytes are about to go, so they don't count: a full field still accepts a key
    // that replaces a selection.
    const int remaining = static_cast<int>(state.text.size()) - state.selLength;
    if (maxLength > 0 && remaining + static_cast<int>(inserted.size()) > maxLength) {
        return false;
    }
    state.replaceSelection(inserted);
    return true;
}

}  // namespace tavora::ui

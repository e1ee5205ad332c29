#pragma once

#include <string>

namespace tavora::ui {

// The text of an edit field with its selection (positions in bytes).
struct EditState {
    std::string text;
    int selStart = 0;
    int selLength = 0;

    std::string selText() const;
    // Replaces the selection with `inserted`; the caret ends after it.
    void replaceSelection(const std::string& inserted);
    // Keeps the selection within the text.
    void clampSelection();
};

// Applies one typed key (after KeyPress) as an edit field does: printable
// characters replace the selection, backspace deletes, Enter makes a new line
// only in a multi-line field.  maxLength 0 means no limit.  Returns whether
// the text changed.
bool applyTypedKey(EditState& state, int keyAscii, int maxLength, bool multiLine);

}  // namespace tavora::ui

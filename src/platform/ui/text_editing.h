#pragma once

#include <string>
#include <string_view>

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
// characters replace the selection, backspace deletes, Enter inserts
// `lineBreak` and Tab a tab, both only in a multi-line field (one whose
// lineBreak is not empty).  maxLength 0 means no limit.  Returns whether the
// text changed.
bool applyTypedKey(EditState& state, int keyAscii, int maxLength, std::string_view lineBreak);

// A control with an edit field (text box, editable combo box, rich-text box)
// as a renderer drives it: the keys the user types, the edits the widget
// makes itself (deleting, pasting) and the caret the user moves.
class EditField {
  public:
    virtual const EditState& editState() const = 0;
    // What ends a line of the text; empty for a single-line field.
    virtual std::string_view lineBreak() const = 0;
    // KeyPress for each key, then the edit and Change, as typing does.
    virtual bool userType(const std::string& keys) = 0;
    // The widget's own edit as a whole: the text with the selection it left,
    // then Change.  Refused (false) by a locked or unusable field.
    virtual bool userEdit(EditState next) = 0;
    // The user moved the caret or selected text.
    virtual bool userSelectText(int start, int length) = 0;

  protected:
    ~EditField() = default;
};

}  // namespace tavora::ui

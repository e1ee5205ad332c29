/*
 * Keeps a text box's text and selection in one EditState. Edits from code and from the user are
 * built as a complete next state and go through store(), which raises Change only when storeEdit()
 * returns true. Gaining the focus goes to storeEdit() directly.
 */
#include "platform/ui/text_box.h"

namespace tavora::ui {

TextBox::TextBox(const ControlInit& init) : Control(init, ControlKind::TextBox) {
    setBackColor(colors::Window);
}

bool TextBox::store(EditState next, Origin origin) {
    if (!storeEdit(edit_, std::move(next), origin)) {
        return false;
    }
    raiseChange(onChange, origin);
    return true;
}

void TextBox::setText(std::string value) {
    store(textFromCode(edit_, std::move(value)), Origin::Code);
}

void TextBox::setSelStart(int value) {
    EditState next = edit_;
    next.selStart = value;
    next.selLength = 0;
    store(std::move(next), Origin::Code);
}

void TextBox::setSelLength(int value) {
    EditState next = edit_;
    next.selLength = value;
    store(std::move(next), Origin::Code);
}

void TextBox::setSelText(const std::string& value) {
    EditState next = edit_;
    next.replaceSelection(value);
    store(std::move(next), Origin::Code);
}

void TextBox::selectAll() {
    EditState next = edit_;
    next.selStart = 0;
    next.selLength = static_cast<int>(next.text.size());
    store(std::move(next), Origin::Code);
}

void TextBox::focusArrived(Origin origin) {
    if (origin == Origin::Code && !multiLine_) {
        // Bypasses store(), so onChange is not raised: the text stays the same and only the
        // selection differs.
        storeEdit(edit_, EditState{edit_.text, 0, static_cast<int>(edit_.text.size())}, origin);
    }
}

bool TextBox::userType(const std::string& keys) {
    return typeKeys(keys, locked_, [this](int key) {
        // Copied afresh for each key, so a key builds on what the one before left; a refused key
        // just drops the copy.
        EditState next = edit_;
        if (applyTypedKey(next, key, maxLength_, lineBreak())) {
            store(std::move(next), Origin::User);
        }
    });
}

bool TextBox::userSetText(std::string value) {
    return userEdit(EditState{std::move(value), edit_.selStart, edit_.selLength});
}

bool TextBox::userEdit(EditState next) {
    if (!isUsable() || locked_) {
        return false;
    }
    // The result is ignored: true means the edit was accepted, even if no Change was raised.
    store(std::move(next), Origin::User);
    return true;
}

bool TextBox::userSelectText(int start, int length) {
    // Does not look at locked_, so text in a locked box can still be selected.
    if (!isShown()) {
        return false;
    }
    store(EditState{edit_.text, start, length}, Origin::User);
    return true;
}

}  // namespace tavora::ui

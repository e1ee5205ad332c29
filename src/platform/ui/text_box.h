#pragma once

#include <functional>
#include <string>

#include "platform/ui/control.h"
#include "platform/ui/text_editing.h"

namespace tavora::ui {

enum class ScrollBars { None, Horizontal, Vertical, Both };

// A text box.  Setting Text or SelText from code fires Change when the text
// changes; so does typing.  Selection positions count bytes of the text;
// lines of a multi-line box end in "\r\n".
class TextBox : public Control, public EditField {
  public:
    explicit TextBox(const ControlInit& init);

    const std::string& text() const { return edit_.text; }
    // A new text puts the caret at the start (see Control::textFromCode).
    void setText(std::string value);
    bool locked() const { return locked_; }
    void setLocked(bool value) { assign(locked_, value, Property::Locked); }
    int maxLength() const { return maxLength_; }  // 0: no limit
    void setMaxLength(int value) { assign(maxLength_, value, Property::MaxLength); }
    const std::string& passwordChar() const { return passwordChar_; }  // "" or one character
    void setPasswordChar(std::string value) {
        assign(passwordChar_, std::move(value), Property::PasswordChar);
    }
    bool multiLine() const { return multiLine_; }
    void setMultiLine(bool value) { assign(multiLine_, value, Property::MultiLine); }
    ScrollBars scrollBars() const { return scrollBars_; }
    void setScrollBars(ScrollBars value) { assign(scrollBars_, value, Property::Style); }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment value) { assign(alignment_, value, Property::Alignment); }

    int selStart() const { return edit_.selStart; }
    int selLength() const { return edit_.selLength; }
    std::string selText() const { return edit_.selText(); }
    void setSelStart(int value);  // clears the selection length, as typing would
    void setSelLength(int value);
    void setSelText(const std::string& value);
    // Selects the whole text (SelStart 0, SelLength the length).
    void selectAll();

    std::function<void()> onChange;

    // The user typed `keys`: for each, KeyPress (which may change or discard
    // it), then the edit and Change.  A locked box takes KeyPress only.
    bool userType(const std::string& keys) override;
    // The user's new text as a whole, the selection kept.
    bool userSetText(std::string value);

    // EditField
    const EditState& editState() const override { return edit_; }
    std::string_view lineBreak() const override { return multiLine_ ? "\r\n" : ""; }
    bool userEdit(EditState next) override;
    bool userSelectText(int start, int length) override;

  protected:
    // A one-line box the program gives the focus to selects its whole text,
    // so that typing replaces the starting value; the user's Tab and click
    // are the front end's business, and a box of lines keeps its caret.
    void focusArrived(Origin origin) override;

  private:
    bool store(EditState next, Origin origin);

    EditState edit_;
    bool locked_ = false;
    int maxLength_ = 0;
    std::string passwordChar_;
    bool multiLine_ = false;
    ScrollBars scrollBars_ = ScrollBars::None;
    Alignment alignment_ = Alignment::Left;
};

}  // namespace tavora::ui

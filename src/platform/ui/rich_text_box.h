#pragma once

#include <functional>
#include <string>

#include "platform/sys/rich_text.h"
#include "platform/ui/control.h"
#include "platform/ui/text_editing.h"

namespace tavora::draw {
class Printer;
}

namespace tavora::ui {

// A rich-text box: shows a rich-text document loaded from a file, or plain
// text, which the user may edit unless the box is locked.  Text is the plain
// text (paragraphs ended by "\n"); setting it from code fires Change and
// drops the styles, and so does the user's edit.  Selection positions count
// bytes of Text.
class RichTextBox : public Control, public EditField {
  public:
    explicit RichTextBox(const ControlInit& init);

    // Loads a rich-text file (error 53 when it is missing); Change fires.
    void loadFile(const std::string& path);
    const std::string& fileName() const { return fileName_; }
    const sys::RichDocument& document() const { return document_; }

    const std::string& text() const { return edit_.text; }
    void setText(std::string value);
    bool locked() const { return locked_; }
    void setLocked(bool value) { assign(locked_, value, Property::Locked); }
    int selStart() const { return edit_.selStart; }
    int selLength() const { return edit_.selLength; }
    std::string selText() const { return edit_.selText(); }
    void setSelStart(int value);
    void setSelLength(int value);

    // Prints the text (or only the selection) on the printer's pages,
    // word-wrapped to the page width within one-inch margins, starting new
    // pages as they fill.
    void print(draw::Printer& printer, bool selectionOnly = false) const;

    std::function<void()> onChange;

    // EditField
    const EditState& editState() const override { return edit_; }
    std::string_view lineBreak() const override { return "\n"; }
    bool userType(const std::string& keys) override;
    bool userEdit(EditState next) override;
    bool userSelectText(int start, int length) override;

  private:
    void store(EditState next, Origin origin);
    // The user's edit: the styles go, the plain text stays.
    void storeUserText(EditState next);

    std::string fileName_;
    sys::RichDocument document_;
    EditState edit_;
    bool locked_ = false;
};

}  // namespace tavora::ui

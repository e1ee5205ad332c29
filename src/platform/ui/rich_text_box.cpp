/*
 * Holds one text in two forms: the parsed document with its styles, and the plain edit state that
 * selection and typing work on. Text from code fills the document first and then the edit state,
 * while a user's edit that alters the text empties the document. Both paths end in store, which
 * reports Change only when storeEdit returns true.
 */
#include "platform/ui/rich_text_box.h"

#include <sstream>

#include "platform/draw/printer.h"

namespace tavora::ui {

namespace {

constexpr double MarginTwips = 1440;

}  // namespace

RichTextBox::RichTextBox(const ControlInit& init) : Control(init, ControlKind::RichTextBox) {
    setBackColor(colors::Window);
}

void RichTextBox::store(EditState next, Origin origin) {
    if (storeEdit(edit_, std::move(next), origin)) {
        raiseChange(onChange, origin);
    }
}

void RichTextBox::storeUserText(EditState next) {
    // The widget keeps showing what the user made of the document; only a
    // later text from code is shown afresh.
    if (next.text != edit_.text) {
        // Emptied before store reports Change, so a handler doesn't see the new text beside the
        // old styles.
        document_ = {};
    }
    store(std::move(next), Origin::User);
}

void RichTextBox::loadFile(const std::string& path) {
    document_ = sys::loadRichText(path);
    fileName_ = path;
    changed(Property::Picture);
    store(EditState{document_.plainText(), 0, 0}, Origin::Code);
}

void RichTextBox::setText(std::string value) {
    document_ = sys::parseRichText(value);
    store(textFromCode(edit_, std::move(value)), Origin::Code);
}

void RichTextBox::setSelStart(int value) {
    // A new start sets the length back to 0, so code must set the start before the length.
    store(EditState{edit_.text, value, 0}, Origin::Code);
}

void RichTextBox::setSelLength(int value) {
    store(EditState{edit_.text, edit_.selStart, value}, Origin::Code);
}

bool RichTextBox::userType(const std::string& keys) {
    return typeKeys(keys, locked_, [this](int key) {
        EditState next = edit_;
        if (applyTypedKey(next, key, 0, lineBreak())) {
            storeUserText(std::move(next));
        }
    });
}

bool RichTextBox::userEdit(EditState next) {
    if (!isUsable() || locked_) {
        return false;
    }
    storeUserText(std::move(next));
    return true;
}

bool RichTextBox::userSelectText(int start, int length) {
    if (!isShown()) {
        return false;
    }
    store(EditState{edit_.text, start, length}, Origin::User);
    return true;
}

void RichTextBox::print(draw::Printer& printer, bool selectionOnly) const {
    draw::Canvas& page = printer.page();
    // One-inch margins in whatever scale the page is in.
    const double marginX = MarginTwips * page.scaleWidth() / page.widthTwips();
    // Worked out per axis, as the two scales may differ: on a page 15840 twips high with a scale
    // height of 11, this is 1440 * 11 / 15840 = 1.
    const double marginY = MarginTwips * page.scaleHeight() / page.heightTwips();
    const double left = page.scaleLeft() + marginX;
    const double top = page.scaleTop() + marginY;
    const double right = page.scaleLeft() + page.scaleWidth() - marginX;
    const double bottom = page.scaleTop() + page.scaleHeight() - marginY;
    page.setFont(font());
    page.moveTo(left, top);
    const auto newLine = [&] {
        page.moveTo(left, page.currentY() + page.textHeight());
        // Breaks the page when the foot of the next line would pass the margin, not its top.
        if (page.currentY() + page.textHeight() > bottom) {
            printer.newPage();
            page.moveTo(left, top);
        }
    };
    std::istringstream lines(selectionOnly ? edit_.selText() : edit_.text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        std::string word;
        bool first = true;
        while (words >> word) {
            const std::string piece = first ? word : " " + word;
            // A wrapped word loses its leading space. The first word of a paragraph isn't wrapped,
            // as that would only leave an empty line.
            if (!first && page.currentX() + page.textWidth(piece) > right) {
                newLine();
                page.printText(word);
            } else {
                page.printText(piece);
            }
            first = false;
        }
        // Also runs for a line without words, so empty paragraphs stay as blank lines.
        newLine();
    }
}

}  // namespace tavora::ui

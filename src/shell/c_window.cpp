/*
 * Places windows and carries text between the clipboard and the text box that has the focus. Copy
 * and cut share copySelection, which empties the clipboard, finds the box and stores its
 * selection; cut then clears that selection. A failed clipboard step is raised as one of three
 * numbered errors, which tells the caller the step and not the cause.
 */
#include "shell/c_window.h"

#include <string>

#include "platform/basic/error.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

namespace {

[[noreturn]] void raise(int number, const char* description) {
    throw basic::Error(number, description);
}

// The text box that has the focus on the active screen, or nullptr.
ui::TextBox* activeTextBox() {
    ui::Form* form = ui::forms().active();
    ui::Control* control = form != nullptr ? form->activeControl() : nullptr;
    // This check is what makes the static_cast below valid; a missing form, a missing control and
    // a control of another kind end alike in nullptr.
    if (control == nullptr || control->kind() != ui::ControlKind::TextBox) {
        return nullptr;
    }
    return static_cast<ui::TextBox*>(control);
}

void clearClipboard() {
    try {
        ui::host().setClipboardText({});
    } catch (const std::exception&) {
        raise(CWindow::kCannotClearClipboard, "Could not clear clipboard.");
    }
}

// Puts the active text box's selection on the clipboard; the box.
ui::TextBox& copySelection() {
    // Clearing comes before the search for the box, so a copy with no text box in focus raises its
    // error with the clipboard already emptied.
    clearClipboard();
    ui::TextBox* box = activeTextBox();
    if (box == nullptr) {
        raise(CWindow::kCannotCopyToClipboard,
              "Could not set text from active control to clipboard.");
    }
    try {
        ui::host().setClipboardText(box->selText());
    } catch (const std::exception&) {
        raise(CWindow::kCannotCopyToClipboard,
              "Could not set text from active control to clipboard.");
    }
    return *box;
}

}  // namespace

void CWindow::OnTop(ui::Form& form, bool on) {
    form.setTopMost(on);
}

void CWindow::Center(ui::Form& form) {
    float containerWidth = 0;
    float containerHeight = 0;
    ui::Form* main = ui::forms().mdiMain();
    // Without a main window even an MDI child is centred by the screen's size.
    if (form.kind() == ui::FormKind::MdiChild && main != nullptr) {
        containerWidth = static_cast<float>(main->scaleWidth());
        containerHeight = static_cast<float>(main->scaleHeight());
    } else {
        const ui::ScreenMetrics screen = ui::host().screen();
        containerWidth = static_cast<float>(screen.widthTwips());
        containerHeight = static_cast<float>(screen.heightTwips());
    }
    // Half of the spare room goes before the window: 12000 for the container and 5730 for the form
    // give 3135. A form larger than its container gets a negative position.
    const float left = (containerWidth - static_cast<float>(form.width())) / 2;
    const float top = (containerHeight - static_cast<float>(form.height())) / 2;
    form.move(left, top);
}

void CWindow::EditCopy() {
    copySelection();
}

void CWindow::EditCut() {
    // copySelection raises when it fails, so the selected text is removed only after it has been
    // handed to the clipboard.
    copySelection().setSelText({});
}

void CWindow::EditPaste() {
    ui::TextBox* box = activeTextBox();
    if (box == nullptr) {
        raise(kCannotPasteFromClipboard, "Could not paste text from clipboard to active control.");
    }
    try {
        // Reading the clipboard and writing to the box share one handler, so either failure raises
        // the same error.
        box->setSelText(ui::host().clipboardText());
    } catch (const std::exception&) {
        raise(kCannotPasteFromClipboard, "Could not paste text from clipboard to active control.");
    }
}

}  // namespace tavora::shell

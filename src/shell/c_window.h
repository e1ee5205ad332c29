#pragma once

#include "platform/ui/form.h"

namespace tavora::shell {

// Window utilities a screen makes when it needs them.
class CWindow {
  public:
    // Errors of the edit operations (numbers 80040203 to 80040205 hex).
    static constexpr int kCannotClearClipboard = static_cast<int>(0x80040203u);
    static constexpr int kCannotCopyToClipboard = static_cast<int>(0x80040204u);
    static constexpr int kCannotPasteFromClipboard = static_cast<int>(0x80040205u);

    // Keeps the window above every other window (on) or ends that, without
    // moving, sizing or activating it.
    void OnTop(ui::Form& form, bool on);
    // Centres the window: an MDI child in its main window's client area,
    // any other window on the screen.  The size stays.
    void Center(ui::Form& form);

    // The clipboard and the selected text of the active screen's text box.
    void EditCopy();
    void EditCut();
    void EditPaste();
};

}  // namespace tavora::shell

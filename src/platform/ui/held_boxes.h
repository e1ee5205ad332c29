#pragma once

#include <vector>

#include "platform/ui/host.h"

namespace tavora::ui {

// While one lives, an OK-only box asked for through msgBox is kept rather
// than shown, and answered OK at once: the caller (a check run before a
// press is let through) decides first and shows what it kept afterwards.
// Boxes with a choice show as always; a box of the same words as one kept
// already is answered and kept once.  Scopes nest; the innermost keeps.
class HeldBoxes {
  public:
    HeldBoxes();
    ~HeldBoxes();
    HeldBoxes(const HeldBoxes&) = delete;
    HeldBoxes& operator=(const HeldBoxes&) = delete;

    // Keeps `box` in the innermost scope; false with none, or for a box
    // with a choice.
    static bool hold(const MessageBox& box);
    // The boxes kept so far, in the order asked; the scope is empty after.
    std::vector<MessageBox> release();

  private:
    std::vector<MessageBox> held_;
    HeldBoxes* outer_;
};

// Shows boxes kept earlier, one after the other.
void showBoxes(const std::vector<MessageBox>& boxes);

}  // namespace tavora::ui

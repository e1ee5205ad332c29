#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/form.h"

namespace tavora::ui {
class TextBox;
}

namespace tavora::shell {

// The texts of a screen's boxes as last loaded or saved, so that a close can
// tell whether the user changed any of them since.
class TypedText {
  public:
    TypedText() = default;
    explicit TypedText(std::vector<const ui::TextBox*> boxes);
    // Every text box of the form (control arrays included).
    static TypedText ofForm(const ui::Form& form);

    // The boxes' texts now count as stored.
    void keep();
    bool changed() const;

  private:
    std::vector<const ui::TextBox*> boxes_;
    std::vector<std::string> kept_;
};

// Whether a close in this mode comes from outside the screen's own buttons,
// so typed text must be settled first: the window's close box or Alt+F4
// (ControlMenu), the main window opening another screen (FormOwner) or the
// program's end (MdiForm).  A screen's own buttons unload it by Code and keep
// what they do.
bool closedFromOutside(ui::UnloadMode mode);

// "Would you like to save the changes to <what>?" with Yes, No and Cancel;
// Yes runs `save`.  True when the close may go on: No, or a save that
// succeeded; false on Cancel or a failed save, and the screen stays as it is.
bool askToSaveChanges(std::string_view what, std::string_view title,
                      const std::function<bool()>& save);

}  // namespace tavora::shell

/*
 * Compares the present texts of a set of boxes with copies taken at the last keep(), and settles
 * with the user what becomes of changes when a window closes.
 */
#include "shell/unsaved_text.h"

#include <algorithm>
#include <utility>

#include "platform/ui/host.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

// The boxes are held as bare pointers and must outlive this object.
TypedText::TypedText(std::vector<const ui::TextBox*> boxes) : boxes_(std::move(boxes)) {
    keep();
}

TypedText TypedText::ofForm(const ui::Form& form) {
    std::vector<const ui::TextBox*> boxes;
    for (const ui::Control* control : form.controls()) {
        if (control->kind() == ui::ControlKind::TextBox) {
            // The kind test above is what makes this downcast valid.
            boxes.push_back(static_cast<const ui::TextBox*>(control));
        }
    }
    return TypedText(std::move(boxes));
}

void TypedText::keep() {
    kept_.clear();
    for (const ui::TextBox* box : boxes_) {
        kept_.push_back(box->text());
    }
}

bool TypedText::changed() const {
    // With both ends given, std::equal also compares the lengths.
    return !std::equal(
        boxes_.begin(), boxes_.end(), kept_.begin(), kept_.end(),
        [](const ui::TextBox* box, const std::string& kept) { return box->text() == kept; });
}

bool closedFromOutside(ui::UnloadMode mode) {
    return mode == ui::UnloadMode::ControlMenu || mode == ui::UnloadMode::FormOwner ||
           mode == ui::UnloadMode::MdiForm;
}

bool askToSaveChanges(std::string_view what, std::string_view title,
                      const std::function<bool()>& save) {
    const auto answer =
        ui::msgBox("Would you like to save the changes to " + std::string(what) + "?",
                   ui::Buttons::YesNoCancel, ui::Icon::Question, std::string(title));
    if (answer == ui::Answer::Cancel) {
        return false;
    }
    // No ends the test here, so save runs just for Yes.
    return answer == ui::Answer::No || save();
}

}  // namespace tavora::shell

/*
 * Finds text boxes by name for callers that hold only the form, and builds paths under the program
 * folder, which must be set before they are asked for.
 */
#include "profiles/profile_screens.h"

#include "platform/ui/form.h"
#include "platform/ui/text_box.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::profiles {

namespace {
ui::TextBox* textBoxOf(const ui::Form& form, std::string_view boxName) {
    // The cast gives null for a control of another kind as well, so callers treat that like a
    // missing box.
    return dynamic_cast<ui::TextBox*>(form.control(boxName));
}
}  // namespace

std::string textOf(const ui::Form& form, std::string_view boxName) {
    auto* box = textBoxOf(form, boxName);
    return box != nullptr ? box->text() : std::string();
}

void setTextOf(ui::Form& form, std::string_view boxName, const std::string& text) {
    // A name without a text box is passed over silently.
    if (auto* box = textBoxOf(form, boxName)) {
        box->setText(text);
    }
}

std::string documentPath(std::string_view fileName) {
    return (shell::gProgramFolder / "Textfiles" / fileName).string();
}

std::string graphicPath(std::string_view fileName) {
    return (shell::gProgramFolder / "Graphics" / fileName).string();
}

void showDocument(std::string_view fileName, const std::string& caption) {
    shell::MessageBanner::subShowMessageBanner(documentPath(fileName), caption);
}

}  // namespace tavora::profiles

/*
 * Gives the wizard its message boxes, number reading and guarded focus and screen changes.
 */
#include "profiles/wizard_support.h"

#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "platform/ui/text_box.h"
#include "shell/screen_openers.h"
#include "shell/sign_in.h"

namespace tavora::profiles::wizard {

void say(const std::string& title, const std::string& text) {
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::None, title);
}

void inform(const std::string& title, const std::string& text) {
    ui::msgBox(text, ui::Buttons::OK, ui::Icon::Information, title);
}

double numberIn(const ui::TextBox& box, const std::string& field, bool emptyIsZero) {
    // Only an empty box can count as 0; other unreadable text throws NotANumber with the field's
    // name, so the catcher can say which box is wrong.
    if (emptyIsZero && box.text().empty()) {
        return 0;
    }
    const auto number = basic::toNumber(box.text());
    if (!number) {
        throw NotANumber{field};
    }
    return *number;
}

std::optional<double> numberOrNothing(const ui::TextBox& box) {
    return basic::toNumber(box.text());
}

std::string fieldName(std::string_view label) {
    std::string name(label);
    // Strips trailing blanks and equals signs in any mix, so "Weight = " becomes "Weight"; a label
    // made only of these becomes empty.
    while (!name.empty() && (name.back() == ' ' || name.back() == '=')) {
        name.pop_back();
    }
    return name;
}

void focusIfUsable(ui::Control& control) {
    if (control.isUsable()) {
        control.setFocus();
    }
}

void openIfAvailable(std::string_view screen) {
    // A screen without a registered opener is skipped silently.
    if (shell::screens().has(screen)) {
        shell::screens().show(screen);
    }
}

}  // namespace tavora::profiles::wizard

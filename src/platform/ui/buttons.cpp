/*
 * Check boxes and option buttons each send changes from code and from the user through one store,
 * which records the value, reports its origin to the observers and then raises Click, except when
 * an option goes off. A user click is offered to What's This help before the usability test.
 */
#include "platform/ui/buttons.h"

#include "platform/basic/error.h"
#include "platform/ui/form.h"
#include "platform/ui/whats_this.h"

namespace tavora::ui {

bool CheckBox::store(int value, Origin origin) {
    if (value < check::Unchecked || value > check::Grayed) {
        throw basic::Error(380, "Invalid property value");
    }
    if (!assign(value_, value, Property::Value, origin)) {
        return false;
    }
    raise(onClick);
    return true;
}

void CheckBox::setValue(int value) {
    store(value, Origin::Code);
}

bool CheckBox::userClick() {
    if (takeWhatsThisClick(*this)) {
        return true;
    }
    if (!isUsable()) {
        return false;
    }
    store(value_ == check::Unchecked ? check::Checked : check::Unchecked, Origin::User);
    return true;
}

bool OptionButton::store(bool value, Origin origin) {
    if (!assign(value_, value, Property::Value, origin)) {
        return false;
    }
    if (!value) {
        return true;
    }
    for (Control* sibling : form().controlsIn(container())) {
        if (sibling != this && sibling->kind() == ControlKind::OptionButton) {
            auto* option = static_cast<OptionButton*>(sibling);
            // Using assign rather than store tells the observers but starts no second sweep of the
            // group.
            option->assign(option->value_, false, Property::Value, origin);
        }
    }
    raise(onClick);
    return true;
}

void OptionButton::setValue(bool value) {
    store(value, Origin::Code);
}

bool OptionButton::userClick() {
    if (takeWhatsThisClick(*this)) {
        return true;
    }
    if (!isUsable()) {
        return false;
    }
    // An option already on stays on: store finds nothing changed, and the click still counts as
    // handled.
    store(true, Origin::User);
    return true;
}

}  // namespace tavora::ui

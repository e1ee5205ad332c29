/*
 * Sends values from code and from the user through store(), which raises onChange after assign()
 * reports a change; userSetValue() refuses while the control is not usable.
 */
#include "platform/ui/date_picker.h"

namespace tavora::ui {

bool DatePicker::store(basic::DateTime value, Origin origin) {
    if (!assign(value_, value, Property::Value, origin)) {
        return false;
    }
    raise(onChange);
    return true;
}

void DatePicker::setValue(basic::DateTime value) {
    store(value, Origin::Code);
}

bool DatePicker::userSetValue(basic::DateTime value) {
    if (!isUsable()) {
        return false;
    }
    store(value, Origin::User);
    return true;
}

}  // namespace tavora::ui

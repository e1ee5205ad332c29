/*
 * Translates Qt's keys, modifiers and mouse buttons into the numbers and bits that the ui
 * namespace uses. The three functions are independent and hold no state apart from a constant
 * lookup table.
 */
#include "platform/qt/key_codes.h"

#include <map>

#include "platform/ui/types.h"

namespace tavora::qt {

int keyCode(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        return qtKey;  // the same numbers as the letters' and digits' codes
    }
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) {
        // Works by offset, so both sets must number F1 to F12 without gaps: Qt::Key_F3 becomes
        // ui::key::F1 + 2.
        return ui::key::F1 + (qtKey - Qt::Key_F1);
    }
    // Built once, on the first call that gets this far. Qt reports Shift+Tab as Key_Backtab, so
    // both map to Tab and the Shift is left to shiftState; Return and the keypad's Enter likewise
    // share a code.
    static const std::map<int, int> kKeys = {
        {Qt::Key_Backspace, ui::key::Back},
        {Qt::Key_Tab, ui::key::Tab},
        {Qt::Key_Backtab, ui::key::Tab},
        {Qt::Key_Return, ui::key::Return},
        {Qt::Key_Enter, ui::key::Return},
        {Qt::Key_Escape, ui::key::Escape},
        {Qt::Key_Space, ui::key::Space},
        {Qt::Key_PageUp, ui::key::PageUp},
        {Qt::Key_PageDown, ui::key::PageDown},
        {Qt::Key_End, ui::key::End},
        {Qt::Key_Home, ui::key::Home},
        {Qt::Key_Left, ui::key::Left},
        {Qt::Key_Up, ui::key::Up},
        {Qt::Key_Right, ui::key::Right},
        {Qt::Key_Down, ui::key::Down},
        {Qt::Key_Delete, ui::key::Delete},
        {Qt::Key_Shift, 16},
        {Qt::Key_Control, 17},
        {Qt::Key_Alt, 18},
        {Qt::Key_Insert, 45},
    };
    const auto it = kKeys.find(qtKey);
    return it == kKeys.end() ? 0 : it->second;
}

// Each modifier adds its own bit, so Ctrl+Shift gives Ctrl | Shift. Others, such as Meta, add
// nothing.
int shiftState(Qt::KeyboardModifiers modifiers) {
    int shift = 0;
    if (modifiers & Qt::ShiftModifier) {
        shift |= ui::shift::Shift;
    }
    if (modifiers & Qt::ControlModifier) {
        shift |= ui::shift::Ctrl;
    }
    if (modifiers & Qt::AltModifier) {
        shift |= ui::shift::Alt;
    }
    return shift;
}

// Buttons held together combine in the same way; none held, or only side buttons, gives 0.
int mouseButtons(Qt::MouseButtons buttons) {
    int bits = 0;
    if (buttons & Qt::LeftButton) {
        bits |= ui::mouse::Left;
    }
    if (buttons & Qt::RightButton) {
        bits |= ui::mouse::Right;
    }
    if (buttons & Qt::MiddleButton) {
        bits |= ui::mouse::Middle;
    }
    return bits;
}

}  // namespace tavora::qt

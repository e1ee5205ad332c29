#pragma once

#include <Qt>

namespace tavora::qt {

// The key code of KeyDown/KeyUp for a Qt key (letters as upper case, digits,
// function keys, arrows ...); 0 for keys the screens never see.
int keyCode(int qtKey);
// The shift:: bits of the modifiers held.
int shiftState(Qt::KeyboardModifiers modifiers);
// The mouse:: bits of a button set.
int mouseButtons(Qt::MouseButtons buttons);

}  // namespace tavora::qt

#pragma once

// The new-profile wizard walked by keys alone on the Qt front end.
#include "platform/qt/renderer.h"
#include "profiles/frm_new_profile.h"

namespace tavora::wizardkeys {

// From the wizard's start page to its last page as a person does it with
// the keyboard: Ann Lee, 40, 160 pounds to stay at, 2100 calories, the
// nutritional defaults program; Tab moves down each page and Space presses
// the focused button or option.  Every page must give the keys to one of
// its controls as it comes up.  Ends with the keys on the first Finish
// button (`cmdFinish[0]`), not pressed.
void walkToLastPage(qt::Renderer& renderer, profiles::frmNewProfile& wizard);

}  // namespace tavora::wizardkeys

#pragma once

#include "platform/ui/form.h"

namespace tavora::shell {

// The control of `form` that takes the keys when the screen opens, for the
// screens whose typing does not start at the first control of their tab
// order: the first of its row that can take them.  nullptr for any other
// screen (the first control of its tab order takes them), and when none of
// its row can.  Start-up makes it the rule of every window (ui::Forms).
ui::Control* openingFocus(const ui::Form& form);

}  // namespace tavora::shell

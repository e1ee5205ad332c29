#pragma once

#include <string>
#include <utility>

#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// The number-only check of the intake dialogs' boxes, run on every edit: a
// text that is not empty and not wholly a number (a lone "-" or "." too)
// brings "Please enter numbers only." and the box is set back to `fallback`.
inline void checkNumbersOnly(ui::TextBox& box, const std::string& fallback) {
    if (box.text().empty() || basic::isNumeric(box.text()))
        return;
    ui::msgBox("Please enter numbers only.", ui::Buttons::OK);
    box.setText(fallback);
}

// Makes `box` a number-only box: its Change runs the check above.
inline void keepNumbersOnly(ui::TextBox& box, std::string fallback) {
    box.onChange = [&box, fallback = std::move(fallback)] { checkNumbersOnly(box, fallback); };
}

// The refusal of a portion box (Record Now, Change Portion): "Please enter
// a portion amount", then the box is emptied and takes the focus.
inline void refusePortion(ui::TextBox& box) {
    ui::msgBox("Please enter a portion amount", ui::Buttons::OK);
    box.setText("");
    if (box.isUsable())
        box.setFocus();
}

}  // namespace tavora::intake

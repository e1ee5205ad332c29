/*
 * Links the living scopes into a chain: innermost points to the newest, and each scope remembers
 * the one it replaced.
 */
#include "platform/ui/held_boxes.h"

#include <algorithm>
#include <utility>

namespace tavora::ui {

namespace {
HeldBoxes* innermost = nullptr;
}  // namespace

HeldBoxes::HeldBoxes() : outer_(std::exchange(innermost, this)) {}

HeldBoxes::~HeldBoxes() {
    // Scopes must end in the reverse order of their start, or innermost would point to a destroyed
    // one. Boxes not released by now are dropped.
    innermost = outer_;
}

bool HeldBoxes::hold(const MessageBox& box) {
    if (innermost == nullptr || box.buttons != Buttons::OK) {
        return false;
    }
    // The same words twice in one check say nothing new.
    auto& held = innermost->held_;
    if (std::none_of(held.begin(), held.end(),
                     [&](const MessageBox& earlier) { return earlier.text == box.text; })) {
        held.push_back(box);
    }
    return true;
}

std::vector<MessageBox> HeldBoxes::release() {
    return std::exchange(held_, {});
}

void showBoxes(const std::vector<MessageBox>& boxes) {
    for (const auto& box : boxes) {
        host().messageBox(box);
    }
}

}  // namespace tavora::ui

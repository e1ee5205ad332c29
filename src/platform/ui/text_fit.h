#pragma once

#include <string_view>

#include "platform/ui/types.h"

namespace tavora::ui {

// How high a caption is when its words wrap within `width` twips: its lines,
// each of the font's height and a little air, in twips.  A word longer than
// the width takes a line of its own.
double wrappedTextHeight(const Font& font, std::string_view text, double width);

}  // namespace tavora::ui

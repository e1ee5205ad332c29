#pragma once

#include <string_view>

#include "platform/draw/canvas.h"

namespace tavora::nutrients {

// Prints a bar row's label at the pen without ending the line, in the pen's
// font, made smaller a quarter point at a time when its text (trailing
// blanks left out) would otherwise reach x `right`: a long label ("MonoFat",
// "SolFiber") stays clear of the row's first glyph.  The font's size is put
// back afterwards.
void printRowLabel(draw::Canvas& page, std::string_view label, double right);

}  // namespace tavora::nutrients

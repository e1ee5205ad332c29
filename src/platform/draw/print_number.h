#pragma once

#include <string>

namespace tavora::draw {

// A number as a print list writes it: the sign place (a blank, or "-"), the
// general form with up to 15 significant digits and no zero before the
// decimal point (".5"), then one blank: " 12 ", "-.5 ", " 1E+20 ".
std::string printedNumber(double value);

}  // namespace tavora::draw

#pragma once

#include <vector>

#include "nutrients/compare_drawing.h"
#include "platform/draw/printer.h"

namespace tavora::nutrients {

// Prints the foods below the heading of the normalisation on the printer's
// page in progress, whose frame the caller has drawn: the heading in red at
// (1000, 1000), two empty lines, then one block per food from x 100 (the
// pane's drawing in Arial 10 with the solid bar font).  A block that would
// end below 0.9 of the page's height goes to a new page with the frame
// "Fair Compare", unless it is the first block on its page.
void printComparison(draw::Printer& printer, const std::vector<ComparedFood>& foods,
                     Normalization normalization);

}  // namespace tavora::nutrients

namespace tavora::nutrients::Module9 {

// The comparison screen's list (the screen is loaded first when needed),
// normalised as its option buttons say, printed by printComparison below
// the frame File > Print/Reports > "Selected Food Comparison" has started;
// an empty list says "No foods selected to compare " and prints nothing.
void subDisplayCompare();

}  // namespace tavora::nutrients::Module9

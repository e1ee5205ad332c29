#pragma once

#include "platform/draw/printer.h"

namespace tavora::recipes {

// Prints the builder's shown recipe (gRecipeID) below the page frame already
// on the printer's page: the name and helpings, the ingredients with their
// serving sizes and portions, the preparation text and the bars of one
// helping from gNutrBars (summed just before), with the four shares.  A
// page that fills up continues on a new page begun with the frame.
// Failures reach the caller, which reports them and kills the document.
void printRecipe(draw::Printer& printer);

}  // namespace tavora::recipes

namespace tavora::recipes::Module7 {

// printRecipe on the system printer.
void subPrintRecipe();

}  // namespace tavora::recipes::Module7

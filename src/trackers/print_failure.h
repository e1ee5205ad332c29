#pragma once

#include "platform/draw/printer.h"

namespace tavora::trackers {

// Inside a catch block of a report: abandons the document and says why in
// an "Unable to Print" box (error number, " - ", description).
void reportPrintFailure(draw::Printer& printer);

}  // namespace tavora::trackers

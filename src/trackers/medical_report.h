#pragma once

#include "platform/draw/printer.h"

namespace tavora::trackers {

class frmMedCheck;

// Prints the readings the tracker shows below its chart on the page in
// progress: the statistic's name, the headings of the grid's visible
// columns (column c at x = 1000 + 1200 (c - 1)) and one line per reading;
// a page that fills past 9350 units gets its frame and the table goes on on
// a new page under the name and the headings repeated.  Every page ends with
// the "Medical Checker" frame.  Neither starts nor ends the document.
void subPrintMedReport(frmMedCheck& screen, draw::Printer& printer);

}  // namespace tavora::trackers

#pragma once

#include <functional>

#include "platform/basic/error.h"

namespace tavora::mainwindow {

// How a print command tells the user that printing failed.
using PrintFailureReport = std::function<void(const basic::Error& error)>;

// Runs the printing of one document.  A failure on the way (a printer that
// stops answering, error 482) is told once through `report`, the document is
// cancelled and gPrintError becomes 2; nothing after the failure is
// printed.  A routine that tells its own failure and sets gPrintError
// instead of raising it has the document cancelled without a second box.
// gPrintError is 0 when the printing starts.  True when it ran through.
bool printOrCancel(const std::function<void()>& print, const PrintFailureReport& report);

// " 482 - <description>" with a stop icon, titled "Unable to Print": the
// report of the print and report commands.
void reportUnableToPrint(const basic::Error& error);

}  // namespace tavora::mainwindow

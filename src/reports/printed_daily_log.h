#pragma once

#include "reports/report_progress.h"

namespace tavora::reports::Module6 {

// The text report on the system printer, for the options' date range (both
// days included), as up to two documents.  First the daily log (the screen's
// log with page breaks, the rows of later pages at size 11), when the range
// holds intake; otherwise "No Foods Recorded from ...".  Then, when the range
// holds water or coffee/tea, the "Water & Coffee/Tea" log: one row a day,
// the totals and the daily averages over every day of the range.  Any
// failure ends the call: " <n> - <text>" titled "Unable to Print", the
// document in progress is abandoned (none of it is printed) and, for a
// printer error (482), gPrintError becomes 2.  Progress: "Printing Daily Log"
// with the rows counted, "Print Status" and 0, then "Printing Water &
// Coffee/Tea Log" with the number of water rows as the gauge's maximum.
void subPrinterDailyLog(ReportOptions& dialog);

// The daily log's column titles at the printer's y; afterwards Arial 10,
// black, not bold, one empty line below the titles.
void subPrinterDoHeader();

}  // namespace tavora::reports::Module6

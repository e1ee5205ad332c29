#pragma once

#include "reports/report_pages.h"
#include "reports/report_progress.h"

namespace tavora::draw {
class Canvas;
}

namespace tavora::reports {

// The daily log of the current profile over the options' date range (both
// days included): a framed page titled "Daily Log (<start> To <stop>)" with
// the column titles, then every UserRecorder row by day and meal (day
// headings in blue, meal headings in green), one food line each with its
// serving size, servings, rating, grams and calories, and after each day
// the day's calorie total and personal rating total.  A row that leaves the
// pen below y 9500 while another row follows begins a new framed page with
// the column titles.  Ratings count in the day's total only when they read
// as numbers ("High" and "Not Rated" show and count nothing).  No rows:
// "No Foods Recorded from ..." and nothing is drawn.  A result that cannot
// be read is reported once and the log stops.  Progress: "Printing Daily
// Log" with the gauge counting every row, then "Print Status" and 0.
void drawDailyLog(ReportPages& pages, ReportOptions& options);

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

// The column titles at the pen's y; afterwards Arial 10, black, not bold,
// one empty line below the titles.
void subDoHeader(draw::Canvas& page);

}  // namespace tavora::reports::Module6

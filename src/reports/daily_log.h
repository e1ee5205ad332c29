#pragma once

#include <optional>

#include "platform/draw/color.h"
#include "reports/report_pages.h"
#include "reports/report_progress.h"

namespace tavora::draw {
class Canvas;
}

namespace tavora::reports {

// How the daily log looks on its surface.
struct DailyLogStyle {
    // Meal headings, serving size, servings, rating and carbohydrate.
    draw::Color green;
    // The titles "Serving Size" and "Srvgs".
    draw::Color quantityTitles;
    // Font size of the rows below the titles of the second and later pages.
    double sizeAfterBreak;
    // The rules above the day's totals; unset, they take the text colour.
    std::optional<draw::Color> totalsRules;
    // Printed: the column titles come from subPrinterDoHeader, and the first
    // failure ends the log and reaches the caller, which tells it.  On the
    // screen a failing step is told ("Error <n> <text> in subPrintDailyLog ")
    // and the log goes on, and the progress ends on "Print Status" and 0.
    bool printed;
};
inline constexpr DailyLogStyle kScreenLog{draw::rgb(0, 128, 0), draw::colors::Black, 10,
                                          std::nullopt, false};
inline constexpr DailyLogStyle kPrintedLog{draw::rgb(0, 255, 0), draw::rgb(0, 255, 0), 11,
                                           draw::colors::Black, true};

// The daily log of the current profile over the options' date range (both
// days included): a framed page titled "Daily Log (<start> To <stop>)" with
// the column titles, then every UserRecorder row by day and meal (day
// headings in blue, meal headings in green), one food line each with its
// serving size, servings, rating, grams and calories (the food's name and
// code wrap at blanks within the name column), and after each day
// the day's calorie total and personal rating total.  A row that leaves the
// pen below y 9500 while another row follows begins a new framed page with
// the column titles.  Ratings count in the day's total only when they read
// as numbers ("High" and "Not Rated" show and count nothing).  No rows:
// "No Foods Recorded from ..." and nothing is drawn.  A result that cannot
// be read ends the log (see DailyLogStyle for how it is told).  Progress:
// "Printing Daily Log" with the gauge counting every row.  True when the
// range held rows.
bool drawDailyLog(ReportPages& pages, ReportOptions& options,
                  const DailyLogStyle& style = kScreenLog);

// The column titles at the pen's y in the style's colours; afterwards Arial
// 10, black, not bold, one empty line below the titles.
void columnTitles(draw::Canvas& page, const DailyLogStyle& style);

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

// The column titles of the report screen's daily log.
void subDoHeader(draw::Canvas& page);

}  // namespace tavora::reports::Module6

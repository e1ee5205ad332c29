#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "nutrients/bar_glyphs.h"
#include "platform/basic/error.h"
#include "reports/report_pages.h"
#include "reports/report_progress.h"

namespace tavora::reports {

// One nutrient of a bar page: its label, group, glyphs and colour from the
// nutrient table, and the figures drawn: whole bars and the fraction of a
// bar eaten, against the target in bars.
struct BarRow {
    std::int32_t NutrCode = 0;
    std::string NutrName;
    std::int32_t MyGroup = 0;
    nutrients::BarGlyphs glyphs;
    std::int32_t Color = 0;
    std::int32_t WholeBars = 0;
    double Fraction = 0;
    std::int32_t TargetBars = 0;
};

// The figures of one bar page: the day's calorie target and calories
// eaten, and one row per record of the nutrient model in table order (the
// row's position, from 1, chooses its unit).  Today's page takes them from
// the nutrient table; the average page takes averaged rows.
struct BarPageFigures {
    double targetCalories = 0;
    double consumedCalories = 0;
    std::vector<BarRow> rows;
    // Averaged figures draw the rule under the calories in black without
    // making it the pen's colour, show "Printing Average Data" and let
    // window events run after every row, do not move on after a narrow
    // quarter glyph, and report a failing row and go on with the next.
    bool averaged = false;
};

// Today's figures: gTargetCal, record 1's total and records 1 to 65 of
// gNutrBars as the intake tracker last computed them.
BarPageFigures todaysFigures();

// The averaged figures: gTargetCal, record 1's average total, and the
// rows of gNutrBars with the whole bars, fraction and target bars of the
// same records of gNutrAvg.
BarPageFigures averageFigures();

// Draws the bar page below a page frame already on pages.page(): the
// calorie lines against the target, one row of glyphs for each row whose
// group is from 1 to level (target marks and label, full, partial and
// hollow cells, the row completed to a whole hundred, the consumed and
// target figures), and the energy shares of fat, carbohydrate, protein and
// alcohol.  A row that would run into the footer goes on a new page begun
// with `continuation`'s frame.  Progress: "Printing Bar Report", the gauge
// counting the rows, then "Print Status" and 0.
void drawBarPage(ReportPages& pages, const BarPageFigures& figures, int level,
                 ReportProgress& progress, const PageFrameText& continuation);

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

// "Error <n> <text> in subRefreshPrintRecorder " in a box with OK.
void reportBarFailure(const basic::Error& error);

// Today's bar page printed as a document of its own, framed with `frame`'s
// texts.  A failure anywhere is reported ("Error <n> <text> in
// subRefreshPrintRecorder "), the document is cancelled and gPrintError
// becomes 2.
void subRefreshPrintRecorder(int level, ReportProgress& progress, const PageFrameText& frame);

// Today's bar page on the report screen below the frame already drawn; a
// failure is reported as on the printer and ends the page where it stands.
void subShowRecorderBars(ReportPages& screen, ReportProgress& dialog, int level,
                         const PageFrameText& frame);

// The energy shares line under the daily log on the report screen, from
// the averages of the log's range (gNutrAvg), from where the log left the
// pen; then "Print Status" and 0.  A failing step is reported and the next
// one follows.
void subShowCalorieSplit(ReportPages& screen, ReportProgress& dialog);

// Family, boldness and size of a bar-report element's font on the report
// screen's page (the printer's fonts for the same names); other names
// change nothing.
void subSetReportFont(draw::Canvas& report, std::string_view element);

// The averaged bar page below the frame already drawn on the report
// screen's page, or printed as a document of its own; failures as for
// today's bars.
void subShowAverageBars(ReportPages& screen, ReportProgress& frm, int level,
                        const PageFrameText& frame);
void subPrintAverageBars(ReportProgress& frm, int level, const PageFrameText& frame);

}  // namespace tavora::reports::Module6

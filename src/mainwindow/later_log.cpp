/*
 * Asks how many Later Log forms to print and sends them to the printer, one page per copy, as a
 * single document. Two menu items share the same prompt, and only an answer that laterLogCopies
 * accepts goes on to subPrintLaterLog. The whole job then runs inside printOrCancel, with
 * drawSheet filling each page from top to bottom. Drawing relies on the page's current position
 * and font, so its steps depend on their order.
 */
#include "mainwindow/later_log.h"

#include <array>

#include "mainwindow/main_menu_commands.h"
#include "mainwindow/print_failure.h"
#include "platform/basic/error.h"
#include "platform/basic/numeric.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"

namespace tavora::mainwindow {

namespace {

// Coordinates are in the scale that drawSheet sets: 8000 units across and 11000 down.
constexpr double kPageWidth = 8000;
constexpr double kPageHeight = 11000;
constexpr double kLeftMargin = 600;

// Left edges of the six columns, and the end of the last rule.
constexpr std::array<double, 7> kColumns{600, 1250, 2900, 3950, 4600, 6250, 7300};
constexpr std::array<const char*, 6> kHeadings{"Date", "Food or Food #", "Portion",
                                               "Date", "Food or Food #", "Portion"};
constexpr int kFoodRules = 25;
constexpr int kExerciseLines = 5;
constexpr int kWritingLines = 4;

constexpr const char* kLaterLogTitle = "Larkwell  --  LATER LOG";
constexpr const char* kExerciseHeading = "Exercise Recorder";
constexpr const char* kExerciseLine =
    "Target_____ Heart Rt_____ W___ C___ Dist/Reps____ Time_____ Cd:/Dist____ Cal____";
constexpr const char* kDailyTotals =
    "                    Daily Totals:   Dist/Reps____ Time_____ Cd:/Dist____ Cal____";
constexpr const char* kObservations =
    "Observations/Improvements/Behaviors:____________________________________________";
constexpr const char* kGoals =
    "Goals/Other_____________________________________________________________________";
const std::string kWritingLine(80, '_');

void setFont(draw::Canvas& page, double points, bool bold, bool underline = false) {
    page.setFontSize(points);
    page.setFontBold(bold);
    page.setFontUnderline(underline);
}

// The text is measured in the font now set, so the font must be chosen first. Text 1000 units wide
// on the 8000-unit page starts at 3500.
void printCentred(draw::Canvas& page, const char* text) {
    page.setCurrentX(page.scaleWidth() / 2 - page.textWidth(text) / 2);
    page.print(text);
}

void printAtMargin(draw::Canvas& page, std::string_view text) {
    page.setCurrentX(kLeftMargin);
    page.printText(text);
    page.endLine();
}

void printWritingPart(draw::Canvas& page, const char* heading) {
    printAtMargin(page, heading);
    for (int i = 0; i < kWritingLines; ++i) {
        printAtMargin(page, kWritingLine);
    }
    page.endLine();
}

// Sets the scale, fonts and start position itself, so a page does not depend on what the page
// before it left behind.
void drawSheet(draw::Canvas& page) {
    page.setScale(0, 0, kPageWidth, kPageHeight);
    page.setFontName("Arial");
    setFont(page, 16, true);
    page.setCurrentY(1000);
    printCentred(page, kLaterLogTitle);
    page.endLine();

    setFont(page, 12, false, true);
    // The semicolon keeps printing on the same line, so all six headings share one row.
    for (std::size_t c = 0; c < kHeadings.size(); ++c) {
        page.setCurrentX(kColumns[c]);
        page.print(kHeadings[c], draw::semicolon);
    }
    page.setDrawWidth(2);
    page.setCurrentY(page.currentY() + 150);
    for (int rule = 0; rule < kFoodRules; ++rule) {
        // Each rule lies 175 units below the last, so the 25 rules take up 4375 units.
        const double y = page.currentY() + 175;
        page.setCurrentY(y);
        // The last entry of kColumns is only a right edge, so the loop stops one short of it. Each
        // rule ends 100 units before the next edge, which leaves a gap: the first runs from 600 to
        // 1150.
        for (std::size_t c = 0; c + 1 < kColumns.size(); ++c) {
            page.line(kColumns[c], y, kColumns[c + 1] - 100, y);
        }
    }

    page.setCurrentY(page.currentY() + 150);
    setFont(page, 16, true);
    printCentred(page, kExerciseHeading);
    page.endLine();
    // The form lines are set in a fixed-pitch face so that their blanks line
    // up from line to line.
    page.setFontName("Courier New");
    setFont(page, 10, false);
    for (int i = 0; i < kExerciseLines; ++i) {
        printAtMargin(page, kExerciseLine);
    }
    page.setCurrentY(page.currentY() + 10);
    page.setFontBold(true);
    printAtMargin(page, kDailyTotals);
    page.setFontBold(false);
    page.endLine();
    printWritingPart(page, kObservations);
    printWritingPart(page, kGoals);
}

// An answer that gives no count ends the command quietly, with nothing printed.
void askAndPrint() {
    const auto copies =
        laterLogCopies(ui::inputBox("How may copies?", "Print Later Logs", std::string()));
    if (copies) {
        subPrintLaterLog(*copies);
    }
}

}  // namespace

std::optional<std::int16_t> laterLogCopies(const std::optional<std::string>& answer) {
    if (!answer) {
        return std::nullopt;
    }
    const auto number = basic::toNumber(*answer);
    // Tested before rounding, so 0.6 is refused and not rounded up to 1.
    if (!number || *number < 1) {
        return std::nullopt;
    }
    // 2.5 gives 2 and 3.5 gives 4. The upper limit is tested on the rounded value, which keeps the
    // cast in range: 32767.4 passes as 32767, while 32767.5 becomes 32768 and is refused.
    const double whole = basic::roundHalfEven(*number);
    if (whole > 32767) {
        return std::nullopt;
    }
    return static_cast<std::int16_t>(whole);
}

void subPrintLaterLog(std::int16_t copies) {
    auto& printer = ui::host().printer();
    printOrCancel(
        [&printer, copies] {
            printer.setDocumentTitle("Later Log");
            // The counter is an int because a 16-bit one could not step past 32767 to end the
            // loop.
            for (int copy = 1; copy <= copies; ++copy) {
                drawSheet(printer.page());
                printer.newPage();
            }
            printer.endDoc();
        },
        reportUnableToPrint);
}

void bindLaterLogCommands(ui::Form& mainWindow) {
    bindCommand(mainWindow, {"mnuPrintALaterLog"}, askAndPrint);
    bindCommand(mainWindow, {"mnuPrintLaterLog"}, askAndPrint);
}

}  // namespace tavora::mainwindow

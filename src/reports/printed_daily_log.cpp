/*
 * Prints the text report as up to two documents on the host's printer. subPrinterDailyLog has
 * drawDailyLog draw the first and ends it when that returns true; waterCoffeeLog then queries its
 * own table and draws the second. Both draw through a PrinterPages on the same printer, so the
 * first document has to be ended before the second begins its page. A standard exception from
 * either stops here and becomes a message, so the caller goes on.
 */
#include "reports/printed_daily_log.h"

#include <exception>
#include <string>

#include "mainwindow/print_failure.h"
#include "platform/basic/date_text.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "platform/db/recordset.h"
#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "platform/ui/host.h"
#include "reports/daily_log.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::reports {

namespace {

constexpr double kTop = 1000;
constexpr double kPrintedBreakBelow = 9500;
constexpr double kDateX = 900;
constexpr double kGlassesX = 2850;
constexpr double kCupsX = 5500;

std::string rangeText(const ReportOptions& options) {
    return basic::shortDate(options.startDate()) + " To " + basic::shortDate(options.stopDate());
}

// A count of glasses or cups as the log prints it, with its sign place, and
// the whole number it adds to the total.  A field that is empty or not a
// number prints blank and adds nothing.
double printCount(draw::Canvas& page, const basic::Variant& value, bool lineEnd) {
    // A null field skips the conversion; other values are read from their trimmed text, so a count
    // stored as text still works.
    const auto number =
        value.isNull() ? std::nullopt : basic::toNumber(basic::trim(value.toTextOrEmpty()));
    if (number) {
        if (lineEnd) {
            page.print(*number);
        } else {
            // The semicolon keeps the pen on the line for the next column, while the print without
            // one above ends the row.
            page.print(*number, draw::semicolon);
        }
        // The page shows the number as stored, but the total gets it rounded: 2.5 prints as 2.5
        // and adds 2, while 3.5 adds 4.
        return basic::roundHalfEven(*number);
    }
    // A blank last column must still end the line, or the next day would print on the same row.
    if (lineEnd) {
        page.print("");
    }
    return 0;
}

// The water and coffee/tea log of the options' range as its own document:
// a row a day, the totals and the averages over every day of the range.
void waterCoffeeLog(ReportOptions& options) {
    options.setProgressCaption("Print Status");
    options.setGaugeValue(0);
    const basic::Date start = options.startDate();
    const basic::Date stop = options.stopDate();
    // The upper bound is the day after the stop date, exclusive, so rows with a time of day on the
    // last day count: 1 to 3 March asks for ConDate < 4 March.
    db::Recordset rows = shell::gProfilesDb.openRecordset(
        "SELECT * FROM WaterCoffee WHERE UserID = ? AND ConDate >= ? AND ConDate < ? "
        "ORDER BY ConDate",
        db::RecordsetType::Snapshot, {static_cast<int>(shell::gUserID), start, stop.addDays(1)});
    // Leaving before the first framed page means that no second document is begun for an empty
    // range.
    if (rows.eof()) {
        return;
    }
    options.setProgressCaption("Printing Water & Coffee/Tea Log");
    options.setGaugeMax(rows.recordCount());

    auto& printer = ui::host().printer();
    PrinterPages pages(printer);
    const PageFrameText frame{"Water & Coffee/Tea", shell::gUserName, rangeText(options)};
    pages.beginFramedPage(frame);
    auto& first = pages.page();
    first.setFontSize(12);
    first.setFontBold(true);
    first.moveTo(kDateX, kTop);
    first.setFontUnderline(true);
    first.print("Date", draw::nextZone, "Water(Glasses)", draw::nextZone, "Coffee/Tea(Cups)");
    first.setFontSize(11);
    first.setFontUnderline(false);

    double glasses = 0;
    double cups = 0;
    for (; !rows.eof(); rows.moveNext()) {
        // Fetched anew for each row, because a page break in the row before may have moved on to
        // another page.
        auto& page = pages.page();
        page.setCurrentX(kDateX);
        const auto& day = rows.field("ConDate");
        page.print(day.isNull() ? std::string() : basic::shortDate(day.toDate()), draw::semicolon);
        page.setCurrentX(kGlassesX);
        glasses += printCount(page, rows.field("Glasses"), false);
        page.setCurrentX(kCupsX);
        cups += printCount(page, rows.field("Cups"), true);
        // Tested after the row is complete, so a row is not split; a break after the last row puts
        // the totals on the new page.
        if (page.currentY() > kPrintedBreakBelow) {
            pages.beginFramedPage(frame);
            pages.page().setFontSize(12);
            pages.page().setFontBold(false);
            pages.page().setCurrentY(kTop);
        }
    }

    auto& page = pages.page();
    // Both end days count, with or without a row: 1 to 3 March is 3 - 1 + 1 = 3 days, so 12
    // glasses average 4.0.
    const double days = static_cast<double>(stop - start + 1);
    page.setCurrentX(kDateX);
    page.print(std::string(56, '_'));
    page.setFontBold(true);
    page.setCurrentX(kDateX);
    page.print("Totals", draw::semicolon);
    page.setCurrentX(kGlassesX);
    page.print(glasses, draw::semicolon);
    page.setCurrentX(kCupsX);
    page.print(cups);
    page.print("");
    page.setCurrentX(kDateX);
    page.print("Average Daily", draw::semicolon);
    page.setCurrentX(kGlassesX);
    page.print(basic::format(glasses / days, "##0.0"), draw::semicolon);
    page.setCurrentX(kCupsX);
    page.print(basic::format(cups / days, "##0.0"));
    printer.endDoc();
}

}  // namespace

}  // namespace tavora::reports

namespace tavora::reports::Module6 {

void subPrinterDailyLog(ReportOptions& dialog) {
    auto& printer = ui::host().printer();
    try {
        PrinterPages pages(printer);
        if (drawDailyLog(pages, dialog, kPrintedLog)) {
            printer.endDoc();
        }
        waterCoffeeLog(dialog);
    } catch (const std::exception&) {
        // Read before killDoc and the message, so that both the message and the test below speak
        // of the failure that led here.
        const basic::Error error = shell::currentError();
        printer.killDoc();
        mainwindow::reportUnableToPrint(error);
        if (error.number() == basic::err::PrinterError) {
            shell::gPrintError = 2;
        }
    }
}

void subPrinterDoHeader() {
    columnTitles(ui::host().printer().page(), kPrintedLog);
}

}  // namespace tavora::reports::Module6

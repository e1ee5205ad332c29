/*
 * Prints the tracker's grid as a table that runs over as many pages as it needs. A ReportPrinter
 * lives for one report: it writes the statistic's name and the headings, then one line per grid
 * row, and turns the page when the print position passes the limit. The position on the page is
 * the state that ties the steps together, since each line starts where the one before it ended. A
 * page is framed just before it is left, and the last one when the rows are done.
 */
#include "trackers/medical_report.h"

#include <string>

#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"
#include "trackers/frm_med_check.h"

namespace tavora::trackers {

namespace {

constexpr const char* kTitle = "Medical Checker";
constexpr double kReportPageWidth = 8500;
constexpr double kReportPageHeight = 11000;
// 0.85 * 11000 = 9350.
constexpr double kReportPageEnd = 0.85 * kReportPageHeight;
constexpr double kFirstColumn = 1000;
constexpr double kColumnStep = 1200;
constexpr double kNameLeft = 1500;
constexpr double kFirstNameTop = 6000;
constexpr double kNextNameTop = 1500;
constexpr double kNextHeadingsTop = 2000;
constexpr double kTextSize = 12;
constexpr double kNameSize = 14;

void setFont(draw::Canvas& page, double size, bool bold, bool underline) {
    page.setFontName("Arial");
    page.setFontSize(size);
    page.setFontBold(bold);
    page.setFontUnderline(underline);
}

class ReportPrinter {
  public:
    // The grid is held by reference and read while printing, so the screen must outlive the
    // report; the name is copied once, so that each page carries the same one.
    ReportPrinter(frmMedCheck& screen, draw::Printer& printer)
        : grid_(screen.SSDBGrid1), printer_(printer), name_(screen.Combo1.text()) {}

    void print() {
        // A title already given to the document is kept.
        if (printer_.documentTitle().empty()) {
            printer_.setDocumentTitle(kTitle);
        }
        auto& page = printer_.page();
        setFont(page, kTextSize, true, false);
        page.setScale(0, 0, kReportPageWidth, kReportPageHeight);
        page.print(" ");
        page.setCurrentX(kNameLeft);
        page.setCurrentY(kFirstNameTop);
        setFont(page, kNameSize, true, true);
        page.print(name_);
        page.endLine();
        printHeadings();
        for (int row = 0; row < grid_.rowCount(); ++row) {
            // Fetched anew for each row, because nextPage may have moved the printer on to another
            // page since the last one.
            auto& current = printer_.page();
            setFont(current, kTextSize, false, false);
            printLine([&](int column) { return grid_.cellText(row, column); });
            // Tested after the line is printed, so the row that crosses the limit still stands on
            // this page and the next row opens the new one.
            if (current.currentY() > kReportPageEnd) {
                nextPage();
            }
        }
        frame();
    }

  private:
    template <class TextOf>
    void printLine(TextOf textOf) {
        auto& page = printer_.page();
        // Taken once, before the first cell, so that the whole row shares one height wherever
        // printing a cell leaves the position.
        const double y = page.currentY();
        // Column 0 is left out, so column 1 stands at x = 1000 and column 3 at 1000 + 1200 * 2 =
        // 3400.
        for (int column = 1; column < grid_.columnCount(); ++column) {
            page.setCurrentX(kFirstColumn + kColumnStep * (column - 1));
            page.setCurrentY(y);
            page.print(textOf(column), draw::semicolon);
        }
        page.endLine();
    }

    void printHeadings() {
        auto& page = printer_.page();
        setFont(page, kTextSize, true, true);
        printLine([&](int column) { return grid_.column(column).caption; });
        page.setFontBold(false);
        page.setFontUnderline(false);
    }

    void frame() {
        shell::Module6::subPrinterBoilerplate(printer_.page(), kTitle, shell::gUserName,
                                              basic::shortDate(basic::today()));
    }

    void nextPage() {
        // The frame is drawn on the page in progress, so it has to come before newPage.
        frame();
        printer_.newPage();
        auto& page = printer_.page();
        // Scale and font are set again for the new page; the positions below count in these units.
        page.setScale(0, 0, kReportPageWidth, kReportPageHeight);
        setFont(page, kNameSize, true, false);
        page.setCurrentX(kNameLeft);
        page.setCurrentY(kNextNameTop);
        page.print(name_);
        page.setCurrentY(kNextHeadingsTop);
        printHeadings();
    }

    ui::Grid& grid_;
    draw::Printer& printer_;
    std::string name_;
};

}  // namespace

void subPrintMedReport(frmMedCheck& screen, draw::Printer& printer) {
    ReportPrinter(screen, printer).print();
}

}  // namespace tavora::trackers

/*
 * Lets report code draw on the printer through the ReportPages calls. It keeps no page state:
 * whether the page is still blank or the document has a title is asked of the printer.
 */
#include "reports/report_pages.h"

#include "platform/draw/printer.h"
#include "shell/module1_fonts.h"
#include "shell/page_frame.h"

namespace tavora::reports {

draw::Canvas& PrinterPages::page() {
    return printer_->page();
}

void PrinterPages::beginFramedPage(const PageFrameText& frame) {
    // Without this test a new document would start with an empty sheet.
    if (!printer_->page().displayList().empty()) {
        printer_->newPage();
    }
    if (printer_->documentTitle().empty()) {
        printer_->setDocumentTitle(frame.title);
    }
    shell::Module6::subPrinterBoilerplate(printer_->page(), frame.title, frame.userName,
                                          frame.dateText);
}

void PrinterPages::setElementFont(std::string_view element) {
    shell::Module1::subSetPrinterFont(printer_->page(), element);
}

}  // namespace tavora::reports

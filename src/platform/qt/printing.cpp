#include "platform/qt/printing.h"

#include <QDateTime>
#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/basic/error.h"
#include "platform/qt/canvas_painter.h"
#include "platform/qt/convert.h"

namespace tavora::qt {

namespace {

// A title made safe as a file name.
std::string fileNameOf(const std::string& title) {
    std::string name;
    for (const char c : title) {
        const bool unsafe = c == '/' || c == '\\' || c == ':' || c == '*' || c == '?' || c == '"' ||
                            c == '<' || c == '>' || c == '|' || static_cast<unsigned char>(c) < 32;
        name += unsafe ? '_' : c;
    }
    return name.empty() ? "Report" : name;
}

}  // namespace

PrintService::PrintService(std::function<void(const std::string&)> tell) : tell_(std::move(tell)) {}

bool PrintService::setupDialog(QWidget* parent) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        QMessageBox::information(parent, toQString(ui::ProgramTitle),
                                 "No printer is set up on this computer. Reports are saved as PDF "
                                 "files in the folder \"" +
                                     toQString(printouts_.string()) + "\".");
        return true;
    }
    QPrinter printer;
    if (!printerName_.isEmpty()) {
        printer.setPrinterName(printerName_);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Printer Setup");
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    printerName_ =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    return true;
}

std::optional<ui::PrintChoice> PrintService::printDialog(QWidget* parent,
                                                         const ui::PrintChoice& initial) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        return initial;  // nothing to choose: the document goes to a PDF file
    }
    QPrinter printer;
    if (!printerName_.isEmpty()) {
        printer.setPrinterName(printerName_);
    }
    printer.setCopyCount(initial.copies);
    if (initial.fromPage > 0) {
        printer.setFromTo(initial.fromPage, initial.toPage);
    }
    QPrintDialog dialog(&printer, parent);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        printerName_ = printer.printerName();
    }
    return ui::PrintChoice{printer.copyCount(), printer.fromPage(), printer.toPage()};
}

void PrintService::pageFinished(const draw::Canvas& page) {
    pages_.push_back(
        {page.displayList(), page.twipsPerPixel(), page.widthTwips(), page.heightTwips()});
}

void PrintService::documentKilled() {
    pages_.clear();
}

std::filesystem::path PrintService::nextPdfPath(const std::string& title) const {
    const auto stamp = QDateTime::currentDateTime().toString("yyyy-MM-dd HH.mm.ss").toStdString();
    const auto base = fileNameOf(title) + " " + stamp;
    auto path = printouts_ / (base + ".pdf");
    for (int n = 2; std::filesystem::exists(path); ++n) {
        path = printouts_ / (base + " (" + std::to_string(n) + ").pdf");
    }
    return path;
}

void PrintService::documentEnded(const std::string& documentTitle) {
    const std::string title = documentTitle.empty() ? "Tavora report" : documentTitle;
    auto pages = std::move(pages_);
    pages_.clear();
    if (pages.empty()) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    std::optional<std::filesystem::path> pdf;
    if (!printerName_.isEmpty() && QPrinterInfo::printerInfo(printerName_).isNull() == false) {
        printer.setPrinterName(printerName_);
    } else {
        std::error_code ec;
        std::filesystem::create_directories(printouts_, ec);
        pdf = nextPdfPath(title);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(toQString(pdf->string()));
    }
    printer.setDocName(toQString(title));
    // The paper of the first page (letter unless the report chose another).
    const QSizeF paper(pages.front().widthTwips / 1440.0, pages.front().heightTwips / 1440.0);
    printer.setPageSize(QPageSize(paper, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    printer.setFullPage(true);

    QPainter painter;
    if (!painter.begin(&printer)) {
        throw basic::Error(basic::err::PrinterError);
    }
    const double pixelsPerTwip = printer.resolution() / 1440.0;
    bool first = true;
    for (const auto& page : pages) {
        if (!first && !printer.newPage()) {
            painter.end();
            throw basic::Error(basic::err::PrinterError);
        }
        first = false;
        paintDisplayList(painter, page.items, page.twipsPerPixel, pixelsPerTwip);
    }
    if (!painter.end()) {
        throw basic::Error(basic::err::PrinterError);
    }
    lastPdf_ = pdf;
    if (pdf && tell_) {
        tell_("The report \"" + title + "\" was saved as " + pdf->string() + ".");
    }
}

}  // namespace tavora::qt

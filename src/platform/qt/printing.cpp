/*
 * Collects the pages of a document and prints them in one go when it ends. pageFinished adds a
 * page, documentKilled drops what was gathered, and documentEnded replays the pages onto the
 * remembered printer if it still exists, or else into a newly reserved PDF file. The two dialogs
 * and the printout share printerName_, where an empty name means PDF. Printing failures surface as
 * PrinterError.
 */
#include "platform/qt/printing.h"

#include <fcntl.h>
#include <unistd.h>

#include <QMessageBox>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/qt/canvas_painter.h"
#include "platform/qt/convert.h"

namespace tavora::qt {

namespace {

// A title made safe as a file name.
std::string fileNameOf(const std::string& title) {
    std::string name;
    for (const char c : title) {
        // The cast matters where char is signed: bytes of non-ASCII letters are negative there and
        // would count as below 32. "a/b:c" becomes "a_b_c".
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
        tell_("No printer is set up on this computer. Reports are saved as PDF files in the "
              "folder \"" +
              printouts_.string() + "\".");
        return true;
    }
    QPrinter printer;
    if (!printerName_.isEmpty()) {
        printer.setPrinterName(printerName_);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setWindowTitle("Printer Setup");
    if (run(dialog) != QDialog::Accepted) {
        return false;
    }
    // Choosing file output in the dialog empties the name, which sends later documents down the
    // PDF path.
    printerName_ =
        printer.outputFormat() == QPrinter::NativeFormat ? printer.printerName() : QString();
    return true;
}

std::optional<ui::PrintChoice> PrintService::printDialog(QWidget* parent,
                                                         const ui::PrintChoice& initial) {
    if (QPrinterInfo::availablePrinters().isEmpty()) {
        // The document goes to a PDF file: no printer to choose.
        return initial.selection ? askSelectionOrAll(parent, initial) : initial;
    }
    QPrinter printer;
    if (!printerName_.isEmpty()) {
        printer.setPrinterName(printerName_);
    }
    printer.setCopyCount(initial.copies);
    // A fromPage of 0 stands for no page range, so the printer's own default is left alone.
    if (initial.fromPage > 0) {
        printer.setFromTo(initial.fromPage, initial.toPage);
    }
    if (initial.selection) {
        printer.setPrintRange(QPrinter::Selection);
    }
    QPrintDialog dialog(&printer, parent);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, initial.selection);
    if (run(dialog) != QDialog::Accepted) {
        return std::nullopt;
    }
    if (printer.outputFormat() == QPrinter::NativeFormat) {
        printerName_ = printer.printerName();
    }
    return ui::PrintChoice{printer.copyCount(), printer.fromPage(), printer.toPage(),
                           printer.printRange() == QPrinter::Selection};
}

// A runDialog_ that is set takes the place of exec(), and its result is used as the dialog's own.
int PrintService::run(QDialog& dialog) const {
    return runDialog_ ? runDialog_(dialog) : dialog.exec();
}

std::optional<ui::PrintChoice> PrintService::askSelectionOrAll(
    QWidget* parent, const ui::PrintChoice& initial) const {
    QMessageBox box(QMessageBox::Question, "Print", "Print the selected text only, or all of it?",
                    QMessageBox::Cancel, parent);
    auto* selection = box.addButton("Selection", QMessageBox::AcceptRole);
    auto* all = box.addButton("All", QMessageBox::AcceptRole);
    box.setDefaultButton(selection);
    run(box);
    // Both buttons have the same role, so the choice is told by comparing the clicked button
    // itself; Cancel or closing the box gives no choice at all.
    if (box.clickedButton() != selection && box.clickedButton() != all) {
        return std::nullopt;
    }
    ui::PrintChoice chosen = initial;
    chosen.selection = box.clickedButton() == selection;
    return chosen;
}

// Pages wait here, each with its own scale and size, until documentEnded or documentKilled empties
// the list.
void PrintService::pageFinished(const draw::Canvas& page) {
    pages_.push_back(
        {page.displayList(), page.twipsPerPixel(), page.widthTwips(), page.heightTwips()});
}

void PrintService::documentKilled() {
    pages_.clear();
}

std::filesystem::path PrintService::reservePdfPath(const std::string& title) const {
    auto stamp = basic::now().iso();  // "2026-12-14 13.05.00"
    std::replace(stamp.begin(), stamp.end(), ':', '.');
    const auto base = fileNameOf(title) + " " + stamp;
    // The name is taken by creating the file, so two printouts in the same
    // second (from this program or another) never write over each other.
    for (int n = 1;; ++n) {
        // For the title "Sales" the first try is "Sales 2026-12-14 13.05.00.pdf", the next "Sales
        // 2026-12-14 13.05.00 (2).pdf".
        auto path =
            printouts_ / (n == 1 ? base + ".pdf" : base + " (" + std::to_string(n) + ").pdf");
        // O_EXCL makes the check for an existing file and its creation a single step.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            ::close(fd);
            return path;
        }
        // Only a taken name is worth another number; an error such as a missing folder would come
        // back for each n and keep the loop going forever.
        if (errno != EEXIST) {
            throw basic::Error(basic::err::PrinterError);
        }
    }
}

void PrintService::documentEnded(const std::string& documentTitle) {
    const std::string title = documentTitle.empty() ? "Tavora report" : documentTitle;
    // The pages leave the member before anything can throw, so a failed printout does not leak its
    // pages into the next document.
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
        // A failure here is not reported at once: reservePdfPath then cannot create its file and
        // throws PrinterError.
        std::filesystem::create_directories(printouts_, ec);
        pdf = reservePdfPath(title);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(toQString(pdf->string()));
    }
    printer.setDocName(toQString(title));
    // The paper of the first page (letter unless the report chose another).
    const QSizeF paper(pages.front().widthTwips / 1440.0, pages.front().heightTwips / 1440.0);
    printer.setPageSize(QPageSize(paper, QPageSize::Inch, QString(), QPageSize::FuzzyMatch));
    // Puts the origin at the paper's corner instead of the printable area's, so page positions
    // need no shift for margins.
    printer.setFullPage(true);

    // A printout that fails leaves no file behind.
    const auto fail = [&pdf] {
        // Only a reserved PDF is removed, and an error in removing it is ignored so that the
        // caller still gets PrinterError.
        if (pdf) {
            std::error_code ignored;
            std::filesystem::remove(*pdf, ignored);
        }
        throw basic::Error(basic::err::PrinterError);
    };
    QPainter painter;
    if (!painter.begin(&printer)) {
        fail();
    }
    // At 1200 dots an inch this is 0.833, so 1440 twips cover 1200 dots.
    const double pixelsPerTwip = printer.resolution() / 1440.0;
    bool first = true;
    for (const auto& page : pages) {
        // begin() has already opened the first page, so three pages need newPage() twice.
        if (!first && !printer.newPage()) {
            // Painting ends before fail() removes the file, so that the printer is done with it.
            painter.end();
            fail();
        }
        first = false;
        paintDisplayList(painter, page.items, page.twipsPerPixel, pixelsPerTwip);
    }
    if (!painter.end()) {
        fail();
    }
    // Reached only on success; after output to a real printer it is set to empty.
    lastPdf_ = pdf;
    if (pdf && tell_) {
        tell_("The report \"" + title + "\" was saved as " + pdf->string() + ".");
    }
}

}  // namespace tavora::qt

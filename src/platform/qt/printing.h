#pragma once

#include <QString>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/draw/printer.h"
#include "platform/ui/host.h"

class QDialog;
class QWidget;

namespace tavora::qt {

// Where the canvas printer's pages go.  A finished document is replayed
// through QPainter onto the system printer chosen in the printer setup
// dialog; without one it becomes a PDF file in the printouts folder, named by
// the document title and the time, and the user is told where it went.  A
// killed document is thrown away.  A printer that fails raises error 482.
class PrintService : public draw::PageSink {
  public:
    // `tell` shows a message to the user (the PDF's location).
    explicit PrintService(std::function<void(const std::string&)> tell);

    void setPrintoutsFolder(std::filesystem::path folder) { printouts_ = std::move(folder); }
    const std::filesystem::path& printoutsFolder() const { return printouts_; }
    // The system printer to print on; empty for PDF files.
    void setPrinterName(QString name) { printerName_ = std::move(name); }
    const QString& printerName() const { return printerName_; }
    // The PDF file of the last document, when it went to one.
    const std::optional<std::filesystem::path>& lastPdf() const { return lastPdf_; }

    // How the print dialog and its questions are run (the host's own way, so
    // that they are answered like its other dialogs); plain exec() unset.
    void setDialogRunner(std::function<int(QDialog&)> run) { runDialog_ = std::move(run); }

    // The printer setup dialog; false when cancelled.
    bool setupDialog(QWidget* parent);
    // The print dialog; nothing when cancelled.  Without a printer there is
    // nothing to set up: only whether to print the selection or all is
    // asked, when the selection is offered.
    std::optional<ui::PrintChoice> printDialog(QWidget* parent, const ui::PrintChoice& initial);

    void pageFinished(const draw::Canvas& page) override;
    // Prints the document; its title (or "Tavora report") names the PDF file.
    void documentEnded(const std::string& title) override;
    void documentKilled() override;

  private:
    struct Page {
        draw::DisplayList items;
        double twipsPerPixel = 1;
        double widthTwips = 12240;  // the paper of the page
        double heightTwips = 15840;
    };

    std::filesystem::path reservePdfPath(const std::string& title) const;
    int run(QDialog& dialog) const;
    // "Selection" or "All" for a document that goes to a PDF file.
    std::optional<ui::PrintChoice> askSelectionOrAll(QWidget* parent,
                                                     const ui::PrintChoice& initial) const;

    std::function<void(const std::string&)> tell_;
    std::function<int(QDialog&)> runDialog_;
    std::filesystem::path printouts_ = "Printouts";
    QString printerName_;
    std::vector<Page> pages_;
    std::optional<std::filesystem::path> lastPdf_;
};

}  // namespace tavora::qt

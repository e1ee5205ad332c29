#pragma once

#include <QPointer>
#include <functional>
#include <memory>

#include "platform/draw/printer.h"
#include "platform/qt/help_window.h"
#include "platform/qt/printing.h"
#include "platform/qt/renderer.h"
#include "platform/sys/sound.h"
#include "platform/ui/host.h"

class QDialog;

namespace tavora::qt {

// The platform services of the running program, with Qt's dialogs.
class QtHost : public ui::Host {
  public:
    QtHost(Renderer& renderer, PrintService& printing);
    ~QtHost() override;

    // Called with every dialog the host opens (message and input boxes, the
    // document viewer, the print dialog and its question), once it is on the
    // screen: tests answer them here.
    void setDialogObserver(std::function<void(QDialog&)> observer) {
        dialogObserver_ = std::move(observer);
    }

    HelpWindow* helpWindow() const { return help_; }

    draw::Printer& printer() override { return printer_; }

    ui::Answer messageBox(const ui::MessageBox& box) override;
    std::optional<std::string> inputBox(const ui::InputBox& box) override;
    void runModal(ui::Form& form) override;
    void doEvents() override;
    void pause(int milliseconds) override;
    ui::MenuItem* popupMenu(ui::Form& form, ui::MenuItem& menu,
                            std::optional<ui::Point> at) override;
    ui::ScreenMetrics screen() const override;
    void setBusy(bool busy) override;
    std::string clipboardText() override;
    void setClipboardText(const std::string& text) override;
    bool printerSetupDialog() override;
    std::optional<ui::PrintChoice> printDialog(const ui::PrintChoice& initial) override;
    void showHelp(const ui::HelpRequest& request) override;
    void showRichText(const std::string& path, const std::string& title) override;
    void playSound(const std::string& path) override;
    void whatsThisModeChanged(bool on) override;

  private:
    // Runs a dialog (`what`, for the record of loops asked for inside a
    // delivery) until it closes.
    int runDialog(QDialog& dialog, const char* what = "A dialog");
    ui::Answer showBox(const ui::MessageBox& box, const char* what);
    // The window message and input boxes are centred on: the main window
    // while it is shown (they belong to the active window all the same).
    QWidget* centreOfBoxes() const;

    Renderer& renderer_;
    PrintService& printing_;
    draw::Printer printer_{printing_};
    std::function<void(QDialog&)> dialogObserver_;
    QPointer<HelpWindow> help_;
    QPointer<QObject> whatsThisFilter_;  // takes the clicks while the mode lasts
    sys::SoundPlayer sound_;
    int busy_ = 0;
};

}  // namespace tavora::qt

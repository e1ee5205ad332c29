/*
 * Lays out a small fixed dialog in its constructor and ties its load, unload and Cancel events to
 * the methods below. Loading centres the window and puts the hourglass on the main window;
 * unloading sets the default pointer again, so a loaded window must be unloaded. Cancel changes
 * the message and raises the shared gPrintCancel flag but closes nothing.
 */
#include "shell/frm_printing.h"

#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"

namespace tavora::shell {

namespace {

constexpr double kWidth = 3216;
constexpr double kHeight = 2460;

// Does nothing while gMainForm is null, so the dialog can load and unload without a main window.
void setMainWindowPointer(ui::MousePointer pointer) {
    if (gMainForm != nullptr) {
        gMainForm->setMousePointer(pointer);
    }
}

}  // namespace

frmPrinting::frmPrinting() : Form("frmPrinting", ui::FormKind::Dialog) {
    setCaption("Printing ...");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    setBackColor(ui::rgb(0x84, 0xA5, 0xE6));
    move(0, 0, kWidth, kHeight);

    txtMessage.setMultiLine(true);
    txtMessage.setAlignment(ui::Alignment::Center);
    txtMessage.setLocked(true);
    txtMessage.setForeColor(ui::rgb(0, 0, 255));
    txtMessage.setBackColor(ui::colors::White);
    txtMessage.setText("Printing in progress\r\n %Complete\r\n");
    txtMessage.move(120, 120, 2895, 855);
    gStatus.move(120, 1080, 2895, 255);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setCancel(true);
    cmdCancel.setToolTipText("Click here to cancel printing.");
    cmdCancel.move(1000, 1440, 1215, 435);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool& /*cancel*/) { Form_Unload(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

void frmPrinting::Form_Load() {
    // Puts the size back to the constructor's and keeps the position, so the centring below works
    // from the full size.
    move(left(), top(), kWidth, kHeight);
    Module1::subCenterForm(*this);
    // Pending events run on both sides of the pointer change, so other handlers may run before
    // this method returns.
    ui::host().doEvents();
    setMainWindowPointer(ui::MousePointer::Hourglass);
    ui::host().doEvents();
}

void frmPrinting::cmdCancel_Click() {
    txtMessage.setText("Print Canceled.  Please wait ...");
    gPrintCancel = true;
}

void frmPrinting::Form_Unload() {
    setMainWindowPointer(ui::MousePointer::Default);
}

}  // namespace tavora::shell

/*
 * Shows how far an exchange with the server has come and lets the user end it or delete the stored
 * data. Other code drives the window through SetState or ShowConnected, which change the status
 * line and then show it. The buttons act through the shared frmSyncControl, which owns the
 * connection and the cancel flags. Loading and unloading keep gProgressLoaded in step with the
 * form.
 */
#include "webaccount/frm_progress.h"

#include <array>
#include <string_view>

#include "platform/ui/host.h"
#include "shell/shared_state.h"
#include "shell/small_services.h"
#include "webaccount/button_pictures.h"
#include "webaccount/frm_sync_control.h"

namespace tavora::webaccount {

namespace {

struct StateRow {
    std::string_view mode;
    bool bold;
    std::string_view caption;
    // Whether entering this state clears txtScratchPad; the two delete states leave its text
    // standing.
    bool emptiesText;
};

constexpr std::string_view kConnecting = "Connecting to server - please wait...";
constexpr std::string_view kConnected = "Connection to server established";
// SetState looks its mode up here, so a new state needs only a new row and the matching array
// size.
constexpr std::array<StateRow, 4> kStates{{
    {"CONNECTING", true, kConnecting, true},
    {"DELETING", true, kConnecting, false},
    {"DATA_ARRIVED", false, kConnected, true},
    {"DELETE_SUCCESSFUL", false, "Data deleted from server", false},
}};

}  // namespace

frmProgress::frmProgress() : Form("frmProgress", ui::FormKind::TopLevel) {
    setCaption("Progress");
    setBorderStyle(ui::FormBorder::FixedSingle);
    setMinButton(false);
    setMaxButton(false);
    move(0, 0, 6180, 3000);

    lblConnecting.move(120, 90, 5850, 255);
    txtScratchPad.setMultiLine(true);
    txtScratchPad.setScrollBars(ui::ScrollBars::Both);
    txtScratchPad.move(120, 420, 5850, 1530);
    Done.setCaption("Done");
    Done.setPicture(buttonPicture(ButtonPicture::Done));
    Done.setToolTipText("Click here to close this screen.");
    Done.move(4890, 2070, 1080, 420);
    Delete.setCaption("Delete Data From Server");
    Delete.setToolTipText("Click here to delete the saved data from the server.");
    Delete.move(120, 2070, 2520, 420);

    onLoad = [this] { Form_Load(); };
    onUnload = [this](bool&) { Form_Unload(); };
    Done.setCancel(true);
    Done.onClick = [this] { Done_Click(); };
    Delete.onClick = [this] { Delete_Click(); };
}

void frmProgress::Form_Load() {
    // CleanUp hides the form without touching this flag; in this class only Form_Unload clears it.
    shell::gProgressLoaded = true;
    shell::Module1::subCenterForm(*this);
    zOrder();
}

void frmProgress::Form_Unload() {
    shell::gProgressLoaded = false;
}

void frmProgress::SetState(const std::string& Mode) {
    lblConnecting.setFontBold(false);
    bool known = false;
    for (const auto& row : kStates) {
        // The match is exact, including case: "Connecting" is not a known mode.
        if (row.mode == Mode) {
            known = true;
            lblConnecting.setFontBold(row.bold);
            lblConnecting.setCaption(std::string(row.caption));
            if (row.emptiesText) {
                txtScratchPad.setText("");
            }
        }
    }
    if (!known) {
        ui::msgBox(
            "Internal Error - Invalid State Selected.  If this problem continues; please contact "
            "Customer Support for assistance.");
    }
    // Runs for an unknown mode too, after the message, with the previous caption still in place
    // but no longer bold.
    show();
}

void frmProgress::CleanUp() {
    // Stops the transfer before the window disappears.
    frmSyncControl::instance().Inet1.cancel();
    hide();
}

// Gives the same bold-free caption as "DATA_ARRIVED" but keeps the text in txtScratchPad.
void frmProgress::ShowConnected() {
    lblConnecting.setFontBold(false);
    lblConnecting.setCaption(std::string(kConnected));
    show();
}

void frmProgress::Delete_Click() {
    // A click while the socket is engaged is dropped, not queued.
    if (SocketEngaged) {
        return;
    }
    // Lives until the handler returns, so it spans the whole DeleteData call.
    const Engaged engaged;
    frmSyncControl::instance().DeleteData();
}

void frmProgress::Done_Click() {
    auto& control = frmSyncControl::instance();
    // Both flags are set without asking which operation is running, and before CleanUp cancels the
    // transfer, so code that reacts to the cancel already finds them set.
    control.downloadCancelled = true;
    control.deleteCancelled = true;
    CleanUp();
}

}  // namespace tavora::webaccount

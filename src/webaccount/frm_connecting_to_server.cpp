/*
 * Shows a small notice with a Cancel button while a connection is being made. The constructor sets
 * the layout and the handlers, and loading centres the window. The form does not touch the request
 * itself: a click hides the notice and hands the cancelling to the shared frmSyncControl.
 */
#include "webaccount/frm_connecting_to_server.h"

#include "shell/small_services.h"
#include "webaccount/button_pictures.h"
#include "webaccount/frm_sync_control.h"

namespace tavora::webaccount {

frmConnectingToServer::frmConnectingToServer()
    : Form("frmConnectingToServer", ui::FormKind::Dialog) {
    setCaption("Connecting To Server");
    setBorderStyle(ui::FormBorder::FixedToolWindow);
    setControlBox(false);
    setShowInTaskbar(false);
    move(0, 0, 4005, 1815);

    Label1.setCaption(
        "Connecting to server....  if you would like to cancel this operation, please click the "
        "\"Cancel\" button to the right.");
    Label1.move(120, 120, 2415, 1215);
    // The button panel stands along the right edge, the window's height.
    pnlButton.move(scaleWidth() - 1260, 0, 1260, scaleHeight());
    btnCommand.setCaption("Cancel");
    btnCommand.setPicture(buttonPicture(ButtonPicture::Cancel));
    btnCommand.setCancel(true);
    btnCommand.setToolTipText("Click here to cancel connecting to the server.");
    // 60 + 1140 = 1200, so the button sits in the 1260 wide panel with 60 free on either side.
    btnCommand.move(60, 120, 1140, 1215);

    onLoad = [this] { shell::Module1::subCenterForm(*this); };
    btnCommand.onClick = [this] { btnCommand_Click(); };
}

void frmConnectingToServer::btnCommand_Click() {
    // Hidden first, so the notice is gone while the cancelling runs.
    hide();
    frmSyncControl::instance().cancelClickedDuringSignup();
}

}  // namespace tavora::webaccount

/*
 * Lays out the sign-up dialog, filters what is typed into it and lets OK close it once both fields
 * are filled. The caller clears the form, names the focus target and shows the dialog modally. OK
 * and Cancel just record the outcome in ClickedCancel and hide the window, so the texts stay in
 * the fields for the caller to read afterwards.
 */
#include "webaccount/frm_sign_up.h"

#include "shell/small_services.h"
#include "webaccount/button_pictures.h"
#include "webaccount/reply.h"

namespace tavora::webaccount {

namespace {
constexpr int kSignUpHelpTopic = 2572;
constexpr int kBackspace = 8;
}  // namespace

frmSignUp::frmSignUp() : Form("frmSignUp", ui::FormKind::Dialog) {
    setCaption("Sign Up For A Web Account");
    setBorderStyle(ui::FormBorder::FixedDialog);
    setControlBox(false);
    setShowInTaskbar(false);
    // The size has to be set before the panel is placed: the panel's left edge and height are
    // worked out from scaleWidth() and scaleHeight().
    move(0, 0, 6465, 4080);

    Label1.setCaption(
        "To sign up for a free web account, just fill out the data below.  You will be able to "
        "enter food items any time you are online.  Please only use letters and numbers for "
        "your username and password.");
    Label1.move(120, 120, 4875, 855);
    lblUserNameWarning.setForeColor(ui::rgb(0xC0, 0, 0));
    lblUserNameWarning.move(120, 1035, 4875, 435);
    auto& userNameLabel = lblLabels.add(0);
    userNameLabel.setCaption("&User Name:");
    userNameLabel.move(120, 1560, 1215, 255);
    // The same limit that isAccountText() puts on a name suggested by the server, so such a name
    // fits the field.
    txtUserName.setMaxLength(static_cast<int>(kMaxAccountText));
    txtUserName.setToolTipText("Enter a username for your free account.");
    txtUserName.move(1380, 1515, 3615, 315);
    lblPasswordWarning.setForeColor(ui::rgb(0xC0, 0, 0));
    lblPasswordWarning.move(1380, 1980, 3615, 255);
    auto& passwordLabel = lblLabels.add(1);
    passwordLabel.setCaption("&Password:");
    passwordLabel.move(120, 2340, 1215, 255);
    txtPassword.setMaxLength(static_cast<int>(kMaxAccountText));
    txtPassword.setPasswordChar("*");
    txtPassword.setToolTipText("Enter a password for your free web account.");
    txtPassword.move(1380, 2295, 3615, 315);

    // The button panel stands along the right edge, the window's height.
    pnlButtons.move(scaleWidth() - 1260, 0, 1260, scaleHeight());
    cmdOK.setCaption("OK");
    cmdOK.setPicture(buttonPicture(ButtonPicture::Accept));
    cmdOK.setDefault(true);
    cmdOK.setToolTipText("Click here to use this username and password to get a free web account.");
    cmdOK.move(60, 120, 1140, 960);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(60, 1320, 1140, 375);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setPicture(buttonPicture(ButtonPicture::Cancel));
    cmdCancel.setCancel(true);
    cmdCancel.setToolTipText("Click here to cancel signing up for a free web account.");
    cmdCancel.move(60, 1935, 1140, 960);

    onLoad = [this] { shell::Module1::subCenterForm(*this); };
    onActivate = [this] { Form_Activate(); };
    txtUserName.onKeyPress = [this](int& key) { txtBox_KeyPress(key); };
    txtPassword.onKeyPress = [this](int& key) { txtBox_KeyPress(key); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmSignUp::ClearForm() {
    lblPasswordWarning.setCaption("");
    lblUserNameWarning.setCaption("");
    txtPassword.setText("");
    txtUserName.setText("");
}

// Takes effect at the next Form_Activate(), so call it before show(). Any text other than "OK"
// leads to the user name field.
void frmSignUp::SetActiveWindow(const std::string& windowName) {
    focusTarget_ = windowName;
}

// Compares plain ASCII ranges, so the result does not depend on the locale: 'a' (97) passes, a
// code such as 233 does not.
bool frmSignUp::isAlphaNumeric(int KeyAscii) {
    return (KeyAscii >= 'a' && KeyAscii <= 'z') || (KeyAscii >= 'A' && KeyAscii <= 'Z') ||
           (KeyAscii >= '0' && KeyAscii <= '9');
}

// Tests both fields before it returns, so two empty fields give two warnings at once. A filled
// field has its label blanked, which also removes the note about a taken name that askAgain() puts
// there.
bool frmSignUp::ValidateForm() {
    const bool hasName = !txtUserName.text().empty();
    const bool hasPassword = !txtPassword.text().empty();
    lblUserNameWarning.setCaption(hasName ? "" : "Please enter a username");
    lblPasswordWarning.setCaption(hasPassword ? "" : "Please enter a password");
    return hasName && hasPassword;
}

void frmSignUp::Form_Activate() {
    if (focusTarget_ == "OK") {
        cmdOK.setFocus();
    } else {
        txtUserName.setFocus();
    }
}

// The key comes by reference, and setting it to 0 discards it: '-' (45) becomes 0, '7' (55) stays.
// Backspace is let through so that the user can still correct the text.
void frmSignUp::txtBox_KeyPress(int& KeyAscii) {
    if (KeyAscii != kBackspace && !isAlphaNumeric(KeyAscii)) {
        KeyAscii = 0;
    }
}

void frmSignUp::cmdOK_Click() {
    if (ValidateForm()) {
        // Set before hide(), so the flag is right when the modal show() returns to the caller.
        // With a field empty, neither line runs and the dialog stays open with its warnings.
        ClickedCancel = false;
        hide();
    }
}

void frmSignUp::cmdCancel_Click() {
    ClickedCancel = true;
    hide();
}

void frmSignUp::cmdMoreInfo_Click() {
    shell::ContextIDs::subShowHelpContext(kSignUpHelpTopic);
}

}  // namespace tavora::webaccount

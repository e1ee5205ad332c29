/*
 * Asks for the password of the profile in gUserID and leaves the answer in gPasswordAccepted.
 * Form_Load clears that flag and acceptProfile is the one method here that sets it, so closing the
 * prompt in another way counts as a refusal. acceptProfile is public because the dialog that
 * deletes the password also ends the prompt through it.
 */
#include "shell/frm_get_password.h"

#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/frm_get_profile.h"
#include "shell/profile_unlocks.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::shell {

namespace {
constexpr int kPasswordHelpTopic = 1608;
}

frmGetPassword::frmGetPassword() : Form("frmGetPassword", ui::FormKind::Dialog) {
    setSignInFrame(*this);
    move(0, 0, 5895, 2880);

    Label1.setCaption("Password required to open this profile.  Enter your password now:");
    Label1.move(240, 180, 5400, 255);
    txtPassword.setPasswordChar("*");
    txtPassword.setToolTipText("Enter your password in this box to open your personal profile.");
    txtPassword.move(240, 480, 3015, 315);
    Label2.setCaption(
        "*If your proflie is not the one listed on the title bar, click Cancel and load your own "
        "personal profile.");
    Label2.setWordWrap(true);
    Label2.move(240, 900, 5400, 435);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    cmdOK.setToolTipText("Click here to open the profile using this password.");
    cmdOK.move(3480, 480, 975, 315);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setToolTipText("Click here to cancel opening this profile.");
    cmdCancel.move(4560, 480, 975, 315);
    cmdDeletePassword.setCaption("To delete this password, click here.");
    cmdDeletePassword.move(240, 1500, 3015, 375);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(4560, 1500, 975, 375);

    onLoad = [this] { Form_Load(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdDeletePassword.onClick = [this] { cmdDeletePassword_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmGetPassword::Form_Load() {
    // Cleared before anything that can fail, so an acceptance left over from an earlier prompt
    // cannot count for this one.
    gPasswordAccepted = false;
    Module1::subCenterForm(*this);
    cmdDeletePassword.setEnabled(screens().has("frmDeletePassword"));
    // Only the caption depends on this read, so the password can still be typed when it fails.
    runTrappedStep(
        [this] {
            auto row = readUsersRow(gUserID);
            setCaption("Password Required for " + profileDisplayName(row));
        },
        "Form_Load", name());
}

void frmGetPassword::cmdOK_Click() {
    bool accepted = false;
    std::string displayName;
    try {
        auto row = readUsersRow(gUserID);
        displayName = profileDisplayName(row);
        accepted = checkAndUpgradePassword(row, gUserID, txtPassword.text());
    } catch (const std::exception&) {
        showTrappedError(currentError(), "cmdOK_Click", name());
        return;
    }
    if (!accepted) {
        // A false result means no further try: the prompt is then cancelled, which brings the
        // chooser back.
        if (!retryAfterWrongPassword(txtPassword)) {
            cmdCancel_Click();
        }
        return;
    }
    // gUserID still names the prompted profile here, because the chooser puts the former id back
    // only after promptForPassword has returned. The prompt is closed before the first tool opens.
    markProfileUnlocked(gUserID);
    acceptProfile(displayName);
    openFirstToolAfterSignIn();
}

void frmGetPassword::acceptProfile(const std::string& displayName) {
    gPasswordAccepted = true;
    setMainCaption("Tavora - " + displayName);
    unload();
}

void frmGetPassword::cmdCancel_Click() {
    unload();
    // A chooser that is still visible is reused; otherwise a new one is loaded.
    frmGetProfile::showChooser();
}

void frmGetPassword::cmdDeletePassword_Click() {
    // When the password is deleted there, that dialog calls acceptProfile on this form, so the
    // prompt may already be unloaded when this call returns. Code added after it must not count on
    // an open form.
    showScreenOrSayMissing("frmDeletePassword", ui::ShowMode::Modal);
}

void frmGetPassword::cmdMoreInfo_Click() {
    ContextIDs::subShowHelpContext(kPasswordHelpTopic);
}

bool promptForPassword() {
    auto& prompt = ui::forms().get<frmGetPassword>();
    prompt.show(ui::ShowMode::Modal);
    // The modal show has ended by now, so the flag is final; it is a global and can be read
    // although the form has been unloaded.
    return gPasswordAccepted;
}

}  // namespace tavora::shell

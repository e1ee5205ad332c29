/*
 * Checks the typed password against the stored one, checks the two boxes against each other,
 * replaces the stored password and then completes the sign-in on behalf of the password prompt.
 * The constructor only lays out controls and ties events to methods; the real work is in
 * cmdOK_Click. That method reads gUserID, which must name the profile before OK is pressed. A
 * failed check leaves the dialog open before storeNewPassword is reached, and Cancel closes it
 * without accepting the prompt.
 */
#include "shell/frm_delete_password.h"

#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/frm_get_password.h"
#include "shell/password_hash.h"
#include "shell/profile_unlocks.h"
#include "shell/shared_state.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::shell {

namespace {
constexpr int kDeletePasswordHelpTopic = 1608;
}

frmDeletePassword::frmDeletePassword() : Form("frmDeletePassword", ui::FormKind::Dialog) {
    setCaption("Delete Password");
    setSignInFrame(*this);
    move(0, 0, 6555, 3285);

    Label1.setCaption(
        "If you would like to delete the password you have set for your profile; either so you "
        "can create a new one later or not have it at all; you must enter your password in the "
        "boxes below.  Clicking the \"OK\" button to the right will delete your password.  "
        "Clicking cancel will exit you from this screen without changing your password.");
    Label1.setWordWrap(true);
    Label1.move(240, 180, 4800, 1335);
    Label2.setCaption("Password:");
    Label2.move(240, 1710, 1560, 255);
    txtPassword.setPasswordChar("*");
    txtPassword.move(1860, 1680, 3180, 315);
    Label3.setCaption("Confirm Password:");
    Label3.move(240, 2190, 1560, 255);
    txtConfirmPassword.setPasswordChar("*");
    txtConfirmPassword.move(1860, 2160, 3180, 315);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdOK.setCancel(true);
    cmdOK.setToolTipText("Click here to open the profile using this password.");
    cmdOK.move(5280, 180, 1035, 375);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setToolTipText("Click here to cancel opening this profile.");
    cmdCancel.move(5280, 660, 1035, 375);
    cmdMoreInfo.setCaption("More Info...");
    cmdMoreInfo.move(5280, 1140, 1035, 375);

    onLoad = [this] { Form_Load(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    cmdMoreInfo.onClick = [this] { cmdMoreInfo_Click(); };
}

void frmDeletePassword::Form_Load() {
    Module1::subCenterForm(*this);
}

void frmDeletePassword::cmdOK_Click() {
    // Declared outside the try block because acceptProfile needs the name after the password has
    // been replaced.
    std::string displayName;
    try {
        auto row = readUsersRow(gUserID);
        displayName = profileDisplayName(row);
        // Only the result Wrong stops here; other PasswordCheck values pass as a match.
        if (checkPassword(storedPassword(row), txtPassword.text()) == PasswordCheck::Wrong) {
            ui::msgBox("The password you entered does not match the one stored.  Please try again.",
                       ui::Buttons::OK, ui::Icon::None, "Password Does Not Match");
            return;
        }
        // Compared only after the first box has matched the store, so a wrong password is reported
        // as wrong even when the two boxes also differ.
        if (txtPassword.text() != txtConfirmPassword.text()) {
            ui::msgBox(
                "The password you entered does not match the confirm password. Please try again.",
                ui::Buttons::OK, ui::Icon::None, "Passwords Do Not Match");
            return;
        }
        // Last step of the try block: if it throws, the handler returns, and neither the unlock
        // nor the prompt's acceptance below happens.
        storeNewPassword(gUserID, "");
    } catch (const std::exception&) {
        showTrappedError(currentError(), "cmdOK_Click", name());
        return;
    }
    markProfileUnlocked(gUserID);
    unload();
    // Whoever opened the prompt loads the profile, as after an accepted
    // password.
    if (auto* prompt = ui::forms().find<frmGetPassword>()) {
        prompt->acceptProfile(displayName);
    }
    // The prompt's own cmdOK_Click, which otherwise opens the first tool, does not run on this
    // path, so it is done here unless the navigator is already loaded.
    if (!ui::forms().isLoaded("frmPersonalProfileNavigator")) {
        openFirstToolAfterSignIn();
    }
}

void frmDeletePassword::cmdCancel_Click() {
    unload();
}

void frmDeletePassword::cmdMoreInfo_Click() {
    ContextIDs::subShowHelpContext(kDeletePasswordHelpTopic);
}

}  // namespace tavora::shell

/*
 * Guards a profile by its stored password. unlockProfile is the way in: it returns at once for a
 * profile that is unlocked or has no password, and otherwise gives the dialog an id and a name and
 * shows it modally. OK checks the typed text against a freshly read row and records a match. The
 * dialog returns nothing itself, so unlockProfile reads the outcome from that shared record, which
 * Cancel leaves unchanged.
 */
#include "shell/frm_profile_password.h"

#include "platform/ui/forms.h"
#include "shell/profile_unlocks.h"
#include "shell/sign_in.h"
#include "shell/small_services.h"
#include "shell/trapped_error.h"

namespace tavora::shell {

frmProfilePassword::frmProfilePassword() : Form("frmProfilePassword", ui::FormKind::Dialog) {
    setSignInFrame(*this);
    move(0, 0, 5895, 1860);

    Label1.setCaption("This profile has a password.  Enter its password to go on:");
    Label1.move(240, 180, 5400, 255);
    txtPassword.setPasswordChar("*");
    txtPassword.setToolTipText("Enter the password of this profile.");
    txtPassword.move(240, 480, 3015, 315);
    cmdOK.setCaption("OK");
    cmdOK.setDefault(true);
    cmdOK.move(3480, 480, 975, 315);
    cmdCancel.setCaption("Cancel");
    cmdCancel.setCancel(true);
    cmdCancel.move(4560, 480, 975, 315);

    onLoad = [this] { Module1::subCenterForm(*this); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
}

// Must run before the dialog is shown, as cmdOK_Click checks whichever id was set last.
void frmProfilePassword::askFor(std::int32_t userId, const std::string& displayName) {
    userId_ = userId;
    setCaption("Password Required for " + displayName);
}

void frmProfilePassword::cmdOK_Click() {
    bool accepted = false;
    try {
        accepted = checkAndUpgradePassword(readUsersRow(userId_), userId_, txtPassword.text());
    } catch (const std::exception&) {
        // An error while reading or checking leaves the dialog open and the profile locked.
        showTrappedError(currentError(), "cmdOK_Click", name());
        return;
    }
    if (accepted) {
        markProfileUnlocked(userId_);
        unload();
    } else if (!retryAfterWrongPassword(txtPassword)) {
        unload();
    }
}

void frmProfilePassword::cmdCancel_Click() {
    unload();
}

bool unlockProfile(std::int32_t userId) {
    if (isProfileUnlocked(userId)) {
        return true;
    }
    const auto row = readUsersRow(userId);
    // This path does not mark the profile unlocked, so the next call reads the row again and
    // notices a password set since.
    if (storedPassword(row).empty()) {
        return true;
    }
    auto& check = ui::forms().get<frmProfilePassword>();
    check.askFor(userId, profileDisplayName(row));
    check.show(ui::ShowMode::Modal);
    return isProfileUnlocked(userId);
}

}  // namespace tavora::shell

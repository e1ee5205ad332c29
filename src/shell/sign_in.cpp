/*
 * Holds the steps that the sign-in windows share: reading a profile's row, checking and storing
 * its password, and setting up the main window afterwards. The database functions work on
 * gProfilesDb, which must be open before they are called. The main window functions go through
 * gMainForm and accept that it is still null.
 */
#include "shell/sign_in.h"

#include "platform/ui/form.h"
#include "platform/ui/host.h"
#include "platform/ui/text_box.h"
#include "shell/password_hash.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"

namespace tavora::shell {

void setSignInFrame(ui::Form& form) {
    form.setBorderStyle(ui::FormBorder::FixedDialog);
    form.setControlBox(false);
    form.setMinButton(false);
    form.setMaxButton(false);
    form.setShowInTaskbar(false);
}

db::Recordset readUsersRow(std::int32_t userId) {
    auto row = gProfilesDb.openRecordset("SELECT * FROM Users WHERE UserID = ?",
                                         db::RecordsetType::Snapshot, {userId});
    if (row.eof()) {
        throw basic::Error(basic::err::NoCurrentRecord);
    }
    return row;
}

// Unlike readUsersRow, this takes a missing row as no password and raises no error.
std::string storedPasswordOf(std::int32_t userId) {
    const auto row = gProfilesDb.openRecordset("SELECT Password FROM Users WHERE UserID = ?",
                                               db::RecordsetType::Snapshot, {userId});
    return row.eof() ? std::string() : storedPassword(row);
}

std::string profileDisplayName(const db::Recordset& usersRow) {
    return usersRow.field("FirstName").toTextOrEmpty() + " " +
           usersRow.field("LastName").toTextOrEmpty();
}

std::string storedPassword(const db::Recordset& usersRow) {
    return usersRow.field("Password").toTextOrEmpty();
}

// userId must be the profile that usersRow belongs to: the comparison uses the row, but a new hash
// is written to userId. The write happens only after a match, so a wrong entry never changes the
// stored password.
bool checkAndUpgradePassword(const db::Recordset& usersRow, std::int32_t userId,
                             std::string_view typed) {
    switch (checkPassword(storedPassword(usersRow), typed)) {
        case PasswordCheck::Wrong:
            return false;
        case PasswordCheck::RightNeedsNewHash:
            storeNewPassword(userId, typed);
            return true;
        case PasswordCheck::Right:
            return true;
    }
    return false;
}

// An empty text is stored as it is and not hashed, because an empty Password is what marks a
// profile without one.
void storeNewPassword(std::int32_t userId, std::string_view typed) {
    gProfilesDb.execute("UPDATE Users SET Password = ? WHERE UserID = ?",
                        {typed.empty() ? std::string() : hashPassword(typed), userId});
}

// Any answer but Retry counts as giving up. The selected text lets the next typing replace the
// wrong password.
bool retryAfterWrongPassword(ui::TextBox& passwordBox) {
    if (ui::msgBox("The password you typed is incorrect.", ui::Buttons::RetryCancel, ui::Icon::None,
                   "Passwords Incorrect") != ui::Answer::Retry) {
        return false;
    }
    passwordBox.setFocus();
    passwordBox.selectAll();
    return true;
}

void setMainCaption(std::string caption) {
    if (gMainForm != nullptr) {
        gMainForm->setCaption(std::move(caption));
    }
}

// Callers must expect null, as the main window may not exist yet.
ui::MenuItem* mainMenuItem(std::string_view name, int index) {
    return gMainForm != nullptr ? gMainForm->menu(name, index) : nullptr;
}

bool mainMenuChecked(std::string_view name) {
    auto* item = mainMenuItem(name);
    return item != nullptr && item->checked();
}

// Without a main window or the menu item, the check counts as off and the navigator opens. If the
// chosen screen is missing, the user gets a message and no error is raised.
void openFirstToolAfterSignIn() {
    showScreenOrSayMissing(mainMenuChecked("mnuShowMiniTour") ? "frmMiniTour"
                                                              : "frmIntakeTrackerNavigator");
}

}  // namespace tavora::shell

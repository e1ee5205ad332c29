#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/db/recordset.h"

namespace tavora::ui {
class Form;
class MenuItem;
class TextBox;
}  // namespace tavora::ui

namespace tavora::shell {

// The frame of the sign-in windows: a fixed dialog border without control
// box, minimise or maximise button, not shown in the task bar.
void setSignInFrame(ui::Form& form);

// The profile's Users row; error 3021 when there is none.
db::Recordset readUsersRow(std::int32_t userId);
// The Password of the profile's Users row; "" when it is Null or the row is
// gone (a profile without a row has no password to ask for).
std::string storedPasswordOf(std::int32_t userId);
// FirstName + " " + LastName of a Users row.
std::string profileDisplayName(const db::Recordset& usersRow);
// The row's Password; "" when Null.  Empty means the profile has none.
std::string storedPassword(const db::Recordset& usersRow);

// Checks the typed text against the row's stored password; a password kept
// in plain text by older data is replaced by its hash once it matched.
bool checkAndUpgradePassword(const db::Recordset& usersRow, std::int32_t userId,
                             std::string_view typed);
// Stores the hash of a new password, or no password for an empty one.
void storeNewPassword(std::int32_t userId, std::string_view typed);

// "The password you typed is incorrect." with Retry and Cancel.  Retry puts
// the focus back into the password box with its text selected: true then.
bool retryAfterWrongPassword(ui::TextBox& passwordBox);

// The main window's caption and menu items (nothing while it does not exist).
void setMainCaption(std::string caption);
ui::MenuItem* mainMenuItem(std::string_view name, int index = -1);
bool mainMenuChecked(std::string_view name);

// After a sign-in: the welcome screen when "Show Mini Tour at startup" is
// checked, else the Intake Tracker Navigator (both modeless).
void openFirstToolAfterSignIn();

}  // namespace tavora::shell

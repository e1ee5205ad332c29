#pragma once

#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

// The password prompt for the profile in gUserID.  Whoever opens it sets
// gUserID, shows it modally and then reads gPasswordAccepted; the profile
// must not become current when that is false.
class frmGetPassword : public ui::Form {
  public:
    frmGetPassword();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::TextBox& txtPassword = add<ui::TextBox>("txtPassword");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdDeletePassword = add<ui::CommandButton>("cmdDeletePassword");
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo");

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdDeletePassword_Click();
    void cmdMoreInfo_Click();

    // Ends the prompt as accepted for the profile of that name: sets
    // gPasswordAccepted and the main window's caption and closes.
    void acceptProfile(const std::string& displayName);
};

// Opens the prompt modally for the profile in gUserID and gives
// gPasswordAccepted afterwards.
bool promptForPassword();

}  // namespace tavora::shell

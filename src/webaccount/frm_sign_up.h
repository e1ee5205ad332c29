#pragma once

#include <string>

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"

namespace tavora::webaccount {

// The sign-up dialog: a user name and a password for a new web account,
// letters and digits only, at most 30 of each.  The controller shows it
// modally and reads ClickedCancel afterwards.
class frmSignUp : public ui::Form {
  public:
    frmSignUp();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Label& lblUserNameWarning = add<ui::Label>("lblUserNameWarning");
    ui::ControlArray<ui::Label>& lblLabels = addArray<ui::Label>("lblLabels");
    ui::TextBox& txtUserName = add<ui::TextBox>("txtUserName");
    ui::Label& lblPasswordWarning = add<ui::Label>("lblPasswordWarning");
    ui::TextBox& txtPassword = add<ui::TextBox>("txtPassword");
    ui::Panel3D& pnlButtons = add<ui::Panel3D>("pnlButtons");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", &pnlButtons);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &pnlButtons);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &pnlButtons);

    // True when the dialog was last closed with Cancel.
    bool ClickedCancel = false;

    void ClearForm();
    // "txtUserName" or "OK": where the focus goes when the dialog is activated.
    void SetActiveWindow(const std::string& windowName);
    static bool isAlphaNumeric(int KeyAscii);
    bool ValidateForm();

    void Form_Activate();
    void txtBox_KeyPress(int& KeyAscii);
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMoreInfo_Click();

  private:
    std::string focusTarget_ = "txtUserName";
};

}  // namespace tavora::webaccount

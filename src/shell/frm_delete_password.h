#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

// Removes the password of the profile in gUserID, opened modally by the
// password prompt only.  The password typed twice also counts as the right
// one: the prompt closes as accepted.
class frmDeletePassword : public ui::Form {
  public:
    frmDeletePassword();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& txtPassword = add<ui::TextBox>("txtPassword");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::TextBox& txtConfirmPassword = add<ui::TextBox>("txtConfirmPassword");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo");

    void Form_Load();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMoreInfo_Click();
};

}  // namespace tavora::shell

#pragma once

#include <cstdint>

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::shell {

// The profile chooser: lists every profile, makes the chosen one current
// (after its password when it has one), can make it the default profile and
// give it a start-up password, and brings the open tool over to it.
class frmGetProfile : public ui::Form {
  public:
    frmGetProfile();

    // Opens the chooser modeless; a chooser left hidden because it found no
    // profile is closed first, so the list is always read afresh.
    static void showChooser();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::ComboBox& cboNames = add<ui::ComboBox>("cboNames");
    ui::CheckBox& chkMakeDefaultProfile = add<ui::CheckBox>("chkMakeDefaultProfile");
    ui::CheckBox& chkPromptPassword = add<ui::CheckBox>("chkPromptPassword");
    ui::Label& lblPassword = add<ui::Label>("lblPassword");
    ui::TextBox& txtPassword = add<ui::TextBox>("txtPassword");
    ui::Label& lblConfirmPassword = add<ui::Label>("lblConfirmPassword");
    ui::TextBox& txtConfirmPassword = add<ui::TextBox>("txtConfirmPassword");
    ui::Panel3D& pctNewProfile = add<ui::Panel3D>("pctNewProfile");
    ui::Label& Label2 = add<ui::Label>("Label2", &pctNewProfile);
    ui::CommandButton& cmdLoad = add<ui::CommandButton>("cmdLoad");
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo");
    ui::CommandButton& cmdCreateNewProfile = add<ui::CommandButton>("cmdCreateNewProfile");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");

    void Form_Load();
    void subGetNames();
    void chkMakeDefaultProfile_Click();
    void chkPromptPassword_Click();
    void cmdLoad_Click();
    void cmdMoreInfo_Click();
    void cmdCreateNewProfile_Click();
    void cmdCancel_Click();

  private:
    void showPasswordControls(bool visible);
    // Steps after the password check; false when Load ended early.
    bool applyDefaultAndPasswordOptions(std::int32_t chosenId);
    // Writes the default profile; a failed write is reported.
    void writeDefaultProfile(std::int32_t chosenId);
};

}  // namespace tavora::shell

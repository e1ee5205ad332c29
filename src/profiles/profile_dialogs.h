#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/rich_text_box.h"

namespace tavora::profiles {

// The warning the new-profile wizard shows for a weekly loss beyond what the
// body can lose as fat.
class frmWeightLossWarning : public ui::Form {
  public:
    frmWeightLossWarning();

    ui::Label& lblWarning = add<ui::Label>("lblWarning");
    ui::CommandButton& Command1 = add<ui::CommandButton>("Command1");
};

// The starter sample profiles, opened from the wizard's start page: review
// one of them in the profile editor, or go on to make one's own.
class frmSampleProfiles : public ui::Form {
  public:
    frmSampleProfiles();

    ui::RichTextBox& rtfMsg = add<ui::RichTextBox>("rtfMsg");
    ui::CommandButton& cmdUseSampleProfile = add<ui::CommandButton>("cmdUseSampleProfile");
    ui::CommandButton& cmdNewProfile = add<ui::CommandButton>("cmdNewProfile");
    ui::CommandButton& btnExit = add<ui::CommandButton>("btnExit");

    void cmdUseSampleProfile_Click();
    void cmdNewProfile_Click();
    void btnExit_Click();
};

}  // namespace tavora::profiles

#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::intake {

// The notice shown before the chooser records a plan into the day while
// the setting MpMsg is "True": the plan goes to today only.
class frmMpMsg : public ui::Form {
  public:
    frmMpMsg();

    void btnSave_Click();
    void btnExit_Click();
    void chkShowMpMsg_Click();
    void cmdMoreInfo_Click();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::CheckBox& chkShowMpMsg = add<ui::CheckBox>("chkShowMpMsg");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& btnSave = add<ui::CommandButton>("btnSave", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& btnExit = add<ui::CommandButton>("btnExit", &Picture1);
};

// Whether the chooser shows the notice before recording: the setting MpMsg
// of section MpMsg is "True" in any letter case.
bool mealPlanNoticeWanted();

}  // namespace tavora::intake

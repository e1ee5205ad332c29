#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/form.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"

namespace tavora::intake {

// "Print Meal Plan Report": prints the open meal plan as a text report, a
// bars report at the four- or nineteen-bar level, or both (text first), each
// a document of its own, while the gauge runs.  The bars report cannot be
// chosen while the meal plan chooser is loaded.  Print and Cancel are
// disabled while a report prints.
class frmMPReportPrint : public ui::Form {
  public:
    frmMPReportPrint();

    void Form_Load();
    void sscReport_Click(int index);
    void Command1_Click(int index);
    void cmdMoreInfo_Click();

    ui::Panel3D& SSPanel2 = add<ui::Panel3D>("SSPanel2");
    ui::ControlArray<ui::CheckBox>& sscReport = addArray<ui::CheckBox>("sscReport", &SSPanel2);
    ui::ControlArray<ui::OptionButton>& ssoBars = addArray<ui::OptionButton>("ssoBars", &SSPanel2);
    ui::Panel3D& sspPanel = add<ui::Panel3D>("sspPanel");
    ui::ProgressBar& Gauge1 = add<ui::ProgressBar>("Gauge1", &sspPanel);
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::ControlArray<ui::CommandButton>& Command1 =
        addArray<ui::CommandButton>("Command1", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
};

}  // namespace tavora::intake

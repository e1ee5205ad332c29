#pragma once

#include "glycemic/gi_group_table.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::glycemic {

// "Glycemic Ratings": where a food's glycemic rating comes from, with the
// way to the four acceptable group forms.  Shown modally by the intake
// screen; it closes itself once the group forms opened from it are done.
class frmGlycemicWorksheet : public ui::Form {
  public:
    frmGlycemicWorksheet();

    ui::PictureBox& picSidePanel = add<ui::PictureBox>("picSidePanel");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::CommandButton& cmdA_F = add<ui::CommandButton>("cmdA_F", &picSidePanel);
    ui::CommandButton& cmdG_M = add<ui::CommandButton>("cmdG_M", &picSidePanel);
    ui::CommandButton& cmdN_T = add<ui::CommandButton>("cmdN_T", &picSidePanel);
    ui::CommandButton& cmdU_Z = add<ui::CommandButton>("cmdU_Z", &picSidePanel);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &picSidePanel);
    ui::CommandButton& cmdAbort = add<ui::CommandButton>("cmdAbort", &picSidePanel);

    void Form_Load();
    void letterGroupClick(LetterGroup group);
    void cmdMoreInfo_Click();
    void cmdAbort_Click();
};

}  // namespace tavora::glycemic

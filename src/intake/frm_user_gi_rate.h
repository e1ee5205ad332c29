#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// "Other Glycemic or Personal Rating System": the profile's own numeric
// rating of the food picked on the intake screen (gFoodCode).  Save makes it
// the food's one GlycemicUserRate row and the chosen entry of the intake
// screen's rating box; the box takes numbers only.
class frmUserGIRate : public ui::Form {
  public:
    frmUserGIRate();

    void Form_Load();
    void cmdSave_Click();
    void cmdAbort_Click();
    void cmdMoreInfo_Click();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& txtUserGIRating = add<ui::TextBox>("txtUserGIRating");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdAbort = add<ui::CommandButton>("cmdAbort", &Picture1);
};

}  // namespace tavora::intake

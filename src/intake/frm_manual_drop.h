#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/control_array.h"
#include "platform/ui/date_picker.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// "Food Number Entry": records one food into the intake log by its food
// code, portion, day and meal, whatever the intake screen's mode.  The
// intake screen's picked food is left as it is.
class frmManualDrop : public ui::Form {
  public:
    frmManualDrop();

    void Form_Load();
    // Records and unloads; a code of no food or of several, or a failing
    // database, keeps the dialog open with its entries.
    void Command1_Click();
    void Command2_Click();
    void cmdMoreInfo_Click();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::TextBox& txtFoodCode = add<ui::TextBox>("txtFoodCode");
    ui::Label& lblPortion = add<ui::Label>("lblPortion");
    ui::TextBox& txtServings = add<ui::TextBox>("txtServings");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::DatePicker& SSDateCombo1 = add<ui::DatePicker>("SSDateCombo1");
    ui::Panel3D& SSPanel1 = add<ui::Panel3D>("SSPanel1");
    ui::ControlArray<ui::OptionButton>& Option1 = addArray<ui::OptionButton>("Option1", &SSPanel1);
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& Command1 = add<ui::CommandButton>("Command1", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", &Picture1);
    ui::CommandButton& Command2 = add<ui::CommandButton>("Command2", &Picture1);

  private:
    // 0-based position of the chosen meal option (Lunch when none is).
    int chosenMeal() const;
};

}  // namespace tavora::intake

#pragma once

#include "platform/basic/date.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::intake {

// "Water/Coffee Recorder": the glasses of water and cups of coffee or tea of
// the profile's day (the intake screen's record date when it opens), changed
// with two spinners whose upper arrow (and the Up key) counts up, from 0 to
// 500.  Save, also Return, keeps one WaterCoffee row for the day and
// refreshes the intake screen.
class frmWaterCoffee : public ui::Form {
  public:
    frmWaterCoffee();

    void Form_Load();
    void btnSave_Click();
    void btnExit_Click();
    void cmdMoreInfo_Click();

    // The day the counts belong to.
    basic::Date day() const { return day_; }

    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::Label& lblConDate = add<ui::Label>("lblConDate");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::TextBox& txtWater = add<ui::TextBox>("txtWater");
    ui::VScrollBar& vsbWater = add<ui::VScrollBar>("vsbWater");
    ui::Label& Label4 = add<ui::Label>("Label4");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& txtCoffee = add<ui::TextBox>("txtCoffee");
    ui::VScrollBar& vsbCoffee = add<ui::VScrollBar>("vsbCoffee");
    ui::Label& Label5 = add<ui::Label>("Label5");
    ui::CommandButton& btnSave = add<ui::CommandButton>("btnSave", &Picture1);
    ui::CommandButton& btnExit = add<ui::CommandButton>("btnExit", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);

  private:
    // The intake screen's keys go back to its food box as this dialog closes.
    void keysBackToIntake();

    basic::Date day_;
};

}  // namespace tavora::intake

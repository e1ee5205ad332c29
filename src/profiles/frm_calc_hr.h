#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::profiles {

// The target heart-rate calculator: (220 - age) x percent, the percent on a
// slider from 50 to 85.  Done writes the figure into txtTargetHR of the
// profile screen that opened it.
class frmCalcHR : public ui::Form {
  public:
    frmCalcHR();

    // Opens the calculator modally for a profile screen with the boxes
    // txtAge, txtFirstname and txtLastname.
    static void subCalcHR(ui::Form& caller);

    ui::Label& lblName = add<ui::Label>("lblName");
    ui::TextBox& txtName = add<ui::TextBox>("txtName");
    ui::Label& lblAge = add<ui::Label>("lblAge");
    ui::TextBox& txtAge = add<ui::TextBox>("txtAge");
    ui::Label& lblInstruction = add<ui::Label>("lblInstruction");
    ui::HScrollBar& hscPercent = add<ui::HScrollBar>("hscPercent");
    ui::Label& lblPercent = add<ui::Label>("lblPercent");
    ui::TextBox& txtPercent = add<ui::TextBox>("txtPercent");
    ui::Label& lblFormula = add<ui::Label>("lblFormula");
    ui::TextBox& txtTargetHR = add<ui::TextBox>("txtTargetHR");
    ui::CommandButton& cmdDone = add<ui::CommandButton>("cmdDone");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& Command2 = add<ui::CommandButton>("Command2");
    ui::CommandButton& Command1 = add<ui::CommandButton>("Command1");

    void Form_Load();
    void hscPercent_Change();
    void cmdDone_Click();
    void cmdCancel_Click();
    void Command2_Click();
    void Command1_Click();

  private:
    ui::Form* caller_ = nullptr;
};

}  // namespace tavora::profiles

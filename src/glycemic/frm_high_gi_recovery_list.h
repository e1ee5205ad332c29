#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"

namespace tavora::glycemic {

// "High Glycemic Recovery List": a notice that stays open beside the other
// screens until closed; Enter closes it.
class frmHighGIRecoveryList : public ui::Form {
  public:
    frmHighGIRecoveryList();

    ui::PictureBox& picSidePanel = add<ui::PictureBox>("picSidePanel");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::CommandButton& Command1 = add<ui::CommandButton>("Command1", &picSidePanel);

    void Command1_Click();
};

}  // namespace tavora::glycemic

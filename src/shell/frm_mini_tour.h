#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"

namespace tavora::shell {

// The welcome screen shown after a profile opens while "Show Mini Tour at
// startup" is checked: it leads to the two starting topics of the help.  It
// closes with the other tool windows.
class frmMiniTour : public ui::Form {
  public:
    frmMiniTour();

    ui::Label& Label5 = add<ui::Label>("Label5");
    ui::Label& Label4 = add<ui::Label>("Label4");
    ui::CommandButton& cmdStartDiet = add<ui::CommandButton>("cmdStartDiet");
    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::CommandButton& cmdYes = add<ui::CommandButton>("cmdYes");
    ui::Label& Label3 = add<ui::Label>("Label3");

    void Form_Load();
    void cmdStartDiet_Click();
    void cmdYes_Click();
};

}  // namespace tavora::shell

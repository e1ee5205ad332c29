#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/data_combo.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/text_box.h"

namespace tavora::fooddb {

// The Advanced Food Finder: an operator of the food database's text
// operators and a word or phrase to look for in the names of the main
// foods.  A query-by-form dialog run by basBuildSQL::f_RunQBF: OK writes the
// chosen operator into the tag of txtFoodName and hides the dialog, Cancel
// unloads it.
class frmFood_QBF : public ui::Form {
  public:
    frmFood_QBF();

    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::DataControl& datTextOper = add<ui::DataControl>("datTextOper");
    ui::DataCombo& cboTextOper1 = add<ui::DataCombo>("cboTextOper1");
    ui::TextBox& txtFoodName = add<ui::TextBox>("txtFoodName");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &Picture1);

    void Form_Load();
    void txtFoodName_Change();
    void cmdOK_Click();
    void cmdCancel_Click();
    void cmdMoreInfo_Click();
};

}  // namespace tavora::fooddb

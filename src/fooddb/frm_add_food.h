#pragma once

#include "platform/ui/buttons.h"
#include "platform/ui/control_array.h"
#include "platform/ui/form.h"
#include "platform/ui/images.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"
#include "shell/unsaved_text.h"

namespace tavora::fooddb {

// The add-food wizard "Add New Foods Wizard": three pages on which the user
// copies a package label (the food, then fat, carbohydrate and protein,
// then vitamins, minerals and alcohol), the Nutrition Facts label of the
// saved food on the left and the button bar on the right.  The steps the
// buttons run are those of basAdd_Food (add_food_wizard.h).
class frmAdd_Food : public ui::Form {
  public:
    frmAdd_Food();

    // Left strip
    ui::Image& imgLeft = add<ui::Image>("imgLeft");
    ui::Label& lblMessage = add<ui::Label>("lblMessage");
    ui::PictureBox& picShowFood = add<ui::PictureBox>("picShowFood");
    ui::VScrollBar& vsbLabel = add<ui::VScrollBar>("vsbLabel");

    // Pages
    ui::ControlArray<ui::PictureBox>& sspFood = addArray<ui::PictureBox>("sspFood");
    ui::ControlArray<ui::Label>& lblTitle = addArray<ui::Label>("lblTitle");
    ui::Label& lblRequired = add<ui::Label>("lblRequired");
    ui::ControlArray<ui::Label>& lblField = addArray<ui::Label>("lblField");
    ui::Label& lblFoodCode = add<ui::Label>("lblFoodCode");
    ui::TextBox& txtFoodCode = add<ui::TextBox>("txtFoodCode");
    ui::TextBox& txtFoodName = add<ui::TextBox>("txtFoodName");
    ui::TextBox& txtFoodDesc = add<ui::TextBox>("txtFoodDesc");
    ui::TextBox& txtMfg = add<ui::TextBox>("txtMfg");
    ui::TextBox& txtServing_Sz = add<ui::TextBox>("txtServing_Sz");
    ui::TextBox& txtWeight_gm = add<ui::TextBox>("txtWeight_gm");
    ui::TextBox& txtServing_Container = add<ui::TextBox>("txtServing_Container");
    ui::TextBox& txtCalories = add<ui::TextBox>("txtCalories");
    ui::TextBox& txtCalories_Fat = add<ui::TextBox>("txtCalories_Fat");
    ui::TextBox& txtIngredients = add<ui::TextBox>("txtIngredients");
    ui::ControlArray<ui::Label>& lblNutrient = addArray<ui::Label>("lblNutrient");
    ui::ControlArray<ui::Label>& lblUnit = addArray<ui::Label>("lblUnit");
    ui::ControlArray<ui::Label>& lblPercent = addArray<ui::Label>("lblPercent");
    ui::ControlArray<ui::TextBox>& txtGmVal = addArray<ui::TextBox>("txtGmVal");
    ui::ControlArray<ui::TextBox>& txtDVal = addArray<ui::TextBox>("txtDVal");
    ui::ControlArray<ui::TextBox>& txtGmVal2 = addArray<ui::TextBox>("txtGmVal2");
    ui::ControlArray<ui::TextBox>& txtDVal2 = addArray<ui::TextBox>("txtDVal2");

    // Button bar
    ui::ControlArray<ui::PictureBox>& Picture1 = addArray<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdNext = add<ui::CommandButton>("cmdNext");
    ui::CommandButton& cmdBack = add<ui::CommandButton>("cmdBack");
    ui::CommandButton& cmdSaveAndExit = add<ui::CommandButton>("cmdSaveAndExit");
    ui::CommandButton& cmdFinish = add<ui::CommandButton>("cmdFinish");
    ui::CommandButton& cmdPrint = add<ui::CommandButton>("cmdPrint");
    ui::CommandButton& cmdGlycemicRating = add<ui::CommandButton>("cmdGlycemicRating");
    ui::CommandButton& cmdWhatsThis = add<ui::CommandButton>("cmdWhatsThis");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel");
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp");

    // The page shown: 0, 1 or 2.
    int page = 0;

    void cmdNext_Click();
    void cmdBack_Click();
    void cmdCancel_Click();
    void cmdFinish_Click();
    void cmdSaveAndExit_Click();
    void cmdPrint_Click();
    void cmdGlycemicRating_Click();
    void vsbLabel_Change();

    // The boxes now hold the food as stored (or the empty wizard).
    void keepTypedText() { typed_.keep(); }
    // Asks whether changed boxes are to be saved before the wizard is
    // closed from outside (its close box, another screen, the program's
    // end); false when the user keeps them (Cancel) or the save was refused.
    // Yes saves only a food whose starred boxes are filled.
    bool settleTypedText();

  private:
    // Whether every box marked with an asterisk holds something; when one
    // does not, the warning "Field Required!" says so.
    bool requiredFieldsFilled();
    void layOutPageOne();
    void layOutNutrientPages();
    void layOutButtons();
    void wireEntryChecks();

    shell::TypedText typed_;
};

// The warning "Field Required!" that Next shows when a box marked with an
// asterisk is empty.
class frmAddFoodWarning : public ui::Form {
  public:
    frmAddFoodWarning();

    ui::Label& lblWarning = add<ui::Label>("lblWarning");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", &Picture1);
};

}  // namespace tavora::fooddb

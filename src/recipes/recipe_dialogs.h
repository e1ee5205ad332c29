#pragma once

#include <cstdint>

#include "platform/ui/buttons.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::recipes {

// "New Recipe Properties": a name, a description and the helpings of a new
// recipe, which Done stores and makes the builder's shown recipe.
class frmRecProps : public ui::Form {
  public:
    frmRecProps();

    void Form_Load();
    void SpinButton1_SpinUp();
    void SpinButton1_SpinDown();
    void boxes_Change();
    // Refuses helpings that are not a whole number of at least 1 (nothing
    // stored, the window stays open).
    void cmdRecDone_Click();
    void cmdRecCancel_Click();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::TextBox& txtRecName = add<ui::TextBox>("txtRecName");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& txtRecDesc = add<ui::TextBox>("txtRecDesc");
    ui::Label& Label3 = add<ui::Label>("Label3");
    ui::TextBox& txtRecHelpings = add<ui::TextBox>("txtRecHelpings");
    ui::SpinButton& SpinButton1 = add<ui::SpinButton>("SpinButton1");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdRecDone = add<ui::CommandButton>("cmdRecDone", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdRecCancel = add<ui::CommandButton>("cmdRecCancel", &Picture1);

  private:
    std::int16_t helpingsCounter_ = 1;
};

// "Scale Recipe Helpings": new helpings for the builder's recipe, with its
// ingredients scaled to match when "Scale Ingredients?" is ticked.
class frmScaleHelpings : public ui::Form {
  public:
    frmScaleHelpings();

    void Form_Load();
    // Refuses a new number below 1 and a recipe stored with 0 helpings;
    // saves in one transaction and reports a failure with nothing changed.
    void cmdOK_Click();
    void cmdCancel_Click();

    ui::Label& Label1 = add<ui::Label>("Label1");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& Text1 = add<ui::TextBox>("Text1");
    ui::CheckBox& Check1 = add<ui::CheckBox>("Check1");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdOK = add<ui::CommandButton>("cmdOK", &Picture1);
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &Picture1);
    ui::CommandButton& cmdHelp = add<ui::CommandButton>("cmdHelp", &Picture1);
};

// "Delete Recipes": every recipe of every profile; Delete removes the
// selected ones with their ingredients in one transaction.
class frmDeleteRecipe : public ui::Form {
  public:
    frmDeleteRecipe();

    void Form_Load();
    void cmdDelete_Click();
    void cmdCancel_Click();

    ui::DataControl& Data1 = add<ui::DataControl>("Data1");
    ui::Grid& ssgDeleteRecipe = add<ui::Grid>("ssgDeleteRecipe");
    ui::PictureBox& Picture1 = add<ui::PictureBox>("Picture1");
    ui::CommandButton& cmdCancel = add<ui::CommandButton>("cmdCancel", &Picture1);
    ui::CommandButton& cmdMoreInfo = add<ui::CommandButton>("cmdMoreInfo", &Picture1);
    ui::CommandButton& cmdDelete = add<ui::CommandButton>("cmdDelete", &Picture1);
};

}  // namespace tavora::recipes

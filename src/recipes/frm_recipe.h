#pragma once

#include <cstdint>
#include <string>

#include "nutrients/food_panel.h"
#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::recipes {

// The recipe builder ("Recipe Tracking", screen mode "RR"): the recipe
// drop-down with its helpings, the food panel that picks a food and a
// portion to add as an ingredient, the bars of one helping and the grid of
// the shown recipe's ingredients.  The recipe shown is gRecipeID.
class frmRecipe : public ui::Form {
  public:
    frmRecipe();

    // Handlers
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void sscRecipe_Click();
    void cmdNewRecipe_Click();
    void cmdScale_Click();
    void cmdPreparation_Click();
    void cmdSaveAsNew_Click();
    void cmdAddIngredient_Click();
    void grdRecipe_ButtonClick(int column);
    void grdRecipe_MouseUp(const ui::MouseEventArgs& event);
    void vsbHelpingBars_Change();

    // Shows the first recipe of the table, or an empty builder without one.
    void subInitializeRecipe();
    // Asks and removes the ingredient of the grid's current row.
    void subRemoveIngredient();
    // One helping's totals into gNutrBars and the gram total kept.
    void subNutSumRec();
    // Draws the kept helping in picHelpingBars and its four shares.
    void subDisplayRecipeBars();
    // Opens the scaling dialog for gRecipeID.
    void subScaleRecipe();
    // Lays out the bands and grid for the window's size.
    void subArrangeControls();
    // Shows the recipe of gRecipeID with its ingredients, helpings and bars,
    // the drop-down's row kept in step (after a new recipe or a scaling).
    void showRecipe();

    // Reads the recipe rows and the drop-down's list again.
    void refreshRecipeList();

    std::int32_t recipeGramsTotal() const { return recipeGramsTotal_; }
    // Writes an edited preparation text to its recipe; false when the write
    // failed (and was reported).
    bool savePreparationEdit();

    ui::PictureBox& pctFoodInfo = add<ui::PictureBox>("pctFoodInfo");
    ui::DataControl& datRecipe = add<ui::DataControl>("datRecipe");
    ui::DataControl& datRecipeFood = add<ui::DataControl>("datRecipeFood");
    // The recipes in table order, each item's data its RecipeID.
    ui::ComboBox& sscRecipe = add<ui::ComboBox>("sscRecipe");
    ui::CommandButton& cmdNewRecipe = add<ui::CommandButton>("cmdNewRecipe");
    ui::Label& Label2 = add<ui::Label>("Label2");
    ui::TextBox& txtHelpings = add<ui::TextBox>("txtHelpings");
    ui::CommandButton& cmdScale = add<ui::CommandButton>("cmdScale");
    ui::CommandButton& cmdPreparation = add<ui::CommandButton>("cmdPreparation");
    ui::CommandButton& cmdSaveAsNew = add<ui::CommandButton>("cmdSaveAsNew");
    nutrients::FoodPanel panel{*this, nutrients::FinderMember::Recipe};
    ui::Label& Lebel2 = add<ui::Label>("Lebel2");
    ui::Label& Label7 = add<ui::Label>("Label7");
    ui::CommandButton& cmdAddIngredient = add<ui::CommandButton>("cmdAddIngredient");
    ui::PictureBox& pctGramInfoHelping = add<ui::PictureBox>("pctGramInfoHelping");
    ui::Label& Label8 = add<ui::Label>("Label8", &pctGramInfoHelping);
    ui::Label& lblFatPercent1 = add<ui::Label>("lblFatPercent1", &pctGramInfoHelping);
    ui::Label& lblCarbPercent1 = add<ui::Label>("lblCarbPercent1", &pctGramInfoHelping);
    ui::Label& lblProteinPercent1 = add<ui::Label>("lblProteinPercent1", &pctGramInfoHelping);
    ui::Label& lblAlcPercent1 = add<ui::Label>("lblAlcPercent1", &pctGramInfoHelping);
    ui::Panel3D& SSPanel1 = add<ui::Panel3D>("SSPanel1");
    ui::PictureBox& picHelpingBars = add<ui::PictureBox>("picHelpingBars", &SSPanel1);
    ui::VScrollBar& vsbHelpingBars = add<ui::VScrollBar>("vsbHelpingBars");
    ui::Grid& grdRecipe = add<ui::Grid>("grdRecipe");
    ui::Frame& frmPreparation = add<ui::Frame>("frmPreparation");
    ui::TextBox& txtRecipePreparation = add<ui::TextBox>("txtRecipePreparation", &frmPreparation);

  private:
    void setUpControls();
    void setUpGrid();
    void placeControls();
    void selectRecipeRow();
    void loadPreparation(const std::string& text);

    std::int32_t recipeGramsTotal_ = 0;
    std::int32_t preparationRecipe_ = 0;
    std::string preparationLoaded_;
    bool choosing_ = false;
    // Whether another child window of the main window was active since the
    // last activation: coming back from a dialog or from the main window
    // itself is no activation.
    bool leftForAnotherChild_ = true;
};

}  // namespace tavora::recipes

#pragma once

#include <vector>

#include "nutrients/compare_drawing.h"
#include "nutrients/food_panel.h"
#include "platform/ui/buttons.h"
#include "platform/ui/containers.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/picture_box.h"
#include "platform/ui/range_controls.h"

namespace tavora::nutrients {

// The food comparison ("Fair Compare"): the food panel finds a food and
// shows its bars, "Add This Food To Compare List" puts it on the current
// profile's list (table FairCompare), and the pane below draws every listed
// food one below the other with its energy value and bars, as stored or
// scaled to 100 g or 200 g.  The list's grid at the bottom selects rows for
// the main window's Delete commands.
class frmFairCompare : public ui::Form {
  public:
    frmFairCompare();

    // Handlers
    void Form_Load();
    void Form_Activate();
    void Form_Resize();
    void cmdSave_Click();
    void cmdClear_Click();
    void grdCompareList_MouseUp(const ui::MouseEventArgs& event);
    void VScroll1_Change();

    // Deletes the first row selected in the grid and redraws; with none
    // selected it says so.
    void subDeleteSelectedFC();
    // Draws the list in the pane, which grows to hold the whole drawing.
    void subDisplayCompare();
    // Lays out the screen for its size (while the main window is maximised).
    void subArrangeControls();
    // Binds the list to the current profile's rows and redraws (activation
    // and a change of profile).
    void subShowProfileList();
    // The bar level changed: the pane, then the register.
    void redrawBars();

    // The option set in optNormalize.
    Normalization normalization() const;
    // The foods of the current profile's list, in its order.
    std::vector<ComparedFood> listedFoods();

    ui::PictureBox& pctFoodInfo = add<ui::PictureBox>("pctFoodInfo");
    FoodPanel panel{*this, FinderMember::Comparison};
    ui::CommandButton& cmdClear = add<ui::CommandButton>("cmdClear");
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    ui::ControlArray<ui::OptionButton>& optNormalize = addArray<ui::OptionButton>("optNormalize");
    ui::Panel3D& pnlCompare = add<ui::Panel3D>("pnlCompare");
    ui::PictureBox& picCompare = add<ui::PictureBox>("picCompare", &pnlCompare);
    ui::VScrollBar& VScroll1 = add<ui::VScrollBar>("VScroll1", &pnlCompare);
    ui::DataControl& datFCFood = add<ui::DataControl>("datFCFood");
    ui::Grid& grdCompareList = add<ui::Grid>("grdCompareList");

  private:
    void placeControls();
    void setUpGrid();
    void reloadList();
};

}  // namespace tavora::nutrients

#pragma once

#include <string>

#include "nutrients/food_register.h"
#include "platform/db/database.h"
#include "platform/ui/buttons.h"
#include "platform/ui/control_array.h"
#include "platform/ui/data_control.h"
#include "platform/ui/form.h"
#include "platform/ui/grid.h"
#include "platform/ui/tab_strip.h"

namespace tavora::fooddb {

// The Pantry: the main foods, the profile's favourite foods and the user
// foods letter by letter, the Quorlin bars and nutrient listing of the food
// picked in the list, adding and editing user foods, the advanced finder
// and hiding foods.  Screen mode "PN" while it is open.
class frmPantry : public ui::Form {
  public:
    frmPantry();

    ui::ControlArray<ui::CommandButton>& cmdFoodOption =
        addArray<ui::CommandButton>("cmdFoodOption");
    ui::CommandButton& cmdAddNewFood = add<ui::CommandButton>("cmdAddNewFood");
    ui::CommandButton& cmdEditNewFood = add<ui::CommandButton>("cmdEditNewFood");
    ui::CommandButton& cmdDeleteFood = add<ui::CommandButton>("cmdDeleteFood");
    ui::CommandButton& cmdViewQuorlin = add<ui::CommandButton>("cmdViewQuorlin");
    ui::TabStrip& SSTab1 = add<ui::TabStrip>("SSTab1");
    ui::DataControl& datFood = add<ui::DataControl>("datFood");
    ui::Grid& grdFoods = add<ui::Grid>("grdFoods");
    nutrients::FoodRegister foodRegister{*this, nutrients::RegisterMember::Pantry};

    // The table and database of the list shown (hiding writes there).
    std::string listTable;
    db::Database* listDatabase = nullptr;

    void Form_Load();
    void cmdFoodOption_Click(int index);
    void subDeleteSelectedFood();
    void subArrangeControls();
    void showFood();
    void grdFoods_MouseDown(const ui::MouseEventArgs& event);
    void cmdEditNewFood_Click();
};

// Reads the Pantry's list again when the Pantry is open.
void refreshPantryList();

}  // namespace tavora::fooddb

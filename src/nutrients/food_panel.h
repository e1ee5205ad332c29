#pragma once

#include "nutrients/food_finder.h"
#include "nutrients/food_register.h"

namespace tavora::nutrients {

// The finder strip and the register of one food screen (the intake screen,
// the recipe builder, the food comparison), built together: the screen
// keeps one as a member and wires nothing else.
//
//   class frmFairCompare : public ui::Form {
//       nutrients::FoodPanel panel{*this, nutrients::FinderMember::Comparison};
//   };
//
// panel.finder.state holds the screen's picked food, portion and search
// flags; panel.foodRegister.subGetData() redraws after a bar-mode change.
class FoodPanel {
  public:
    FoodPanel(ui::Form& form, FinderMember member);

    // Puts the strip at `top` and the register below it.
    void place(double top);

    FoodRegister foodRegister;
    FoodFinder finder;
};

RegisterMember registerMemberOf(FinderMember member);

}  // namespace tavora::nutrients

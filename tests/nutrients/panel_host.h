/*
 * Provides a small form that carries a real food panel, so the finder and the register can be
 * tested without the full screens. The member passed to the constructor decides the form's name,
 * the commit button's name and caption, and which extra controls are visible. The references at
 * the end are shortcuts into the panel and to controls the form adds to itself.
 */
#pragma once

#include <string>

#include "nutrients/food_panel.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::nutrients::testing {

// A screen carrying the food panel with the controls of its own that the
// finder enables, named as on the screen the member stands for.
class frmPanelHost : public ui::Form {
  public:
    // Only the Intake member shows the meal list and cmdGI; the serving size box starts hidden for
    // each member.
    explicit frmPanelHost(FinderMember member)
        : Form(nameOf(member), ui::FormKind::TopLevel), panel(*this, member) {
        move(0, 0, 9700, 3000);
        commit.move(120, 2300, 3000, 375);
        cboMealTime.move(3300, 2300, 2000, 315);
        for (const char* meal : {"Breakfast", "Mid-Morning Snack", "Lunch", "Mid-Afternoon Snack",
                                 "Dinner", "Late-Night Snack", "Party/Event!"})
            cboMealTime.addItem(meal);
        cboMealTime.setStyle(ui::ComboStyle::DropDownList);
        txtServingSize.setVisible(false);
        cboMealTime.setVisible(member == FinderMember::Intake);
        cmdGI.setVisible(member == FinderMember::Intake);
        commit.setCaption(member == FinderMember::Recipe   ? "Add to Recipe"
                          : member == FinderMember::Intake ? "Record Now"
                                                           : "Add This Food To Compare List");
    }

    // Static because the constructor calls it for the base class, before the members of this class
    // exist.
    static std::string nameOf(FinderMember member) {
        switch (member) {
            case FinderMember::Recipe:
                return "frmRecipe";
            case FinderMember::Intake:
                return "frmFood";
            default:
                return "frmFairCompare";
        }
    }

    // The declaration order matters: finder and foodRegister refer to parts of panel, and the
    // initialiser of commit asks finder for its member, so panel must be built first.
    FoodPanel panel;
    FoodFinder& finder = panel.finder;
    FoodRegister& foodRegister = panel.foodRegister;
    ui::CommandButton& commit = add<ui::CommandButton>(
        finder.member() == FinderMember::Recipe ? "cmdAddIngredient" : "cmdSave");
    ui::CommandButton& cmdGI = add<ui::CommandButton>("cmdGI");
    ui::ComboBox& cboMealTime = add<ui::ComboBox>("cboMealTime");
    ui::TextBox& txtServingSize = add<ui::TextBox>("txtServingSize");
};

}  // namespace tavora::nutrients::testing

#include "shell/opening_focus.h"

#include <array>
#include <string_view>

namespace tavora::shell {

namespace {

struct OpeningControls {
    std::string_view screen;
    // In the order they are tried; "" ends a shorter row.
    std::array<std::string_view, 2> controls;
};

constexpr std::array kOpeningControls{
    // The intake screen and the meal planner: the food box, where the name
    // of a food is typed (the date box stands before it in the tab order).
    OpeningControls{"frmFood", {"cboFoodName", ""}},
    // The meal plans list: Open/Edit Meal Plan, and New while there is no
    // plan to open (its picture bar stands first in the tab order).
    OpeningControls{"frmOpenMealPlan", {"cmdOpenMealPlan", "cmdNewMealPlan"}},
    // The water and coffee recorder: the water spinner, as its box is locked.
    OpeningControls{"frmWaterCoffee", {"vsbWater", ""}},
};

}  // namespace

ui::Control* openingFocus(const ui::Form& form) {
    for (const auto& row : kOpeningControls) {
        if (row.screen != form.name()) {
            continue;
        }
        for (auto name : row.controls) {
            ui::Control* control = name.empty() ? nullptr : form.control(name);
            if (control != nullptr && control->canFocus() && control->isUsable()) {
                return control;
            }
        }
    }
    return nullptr;
}

}  // namespace tavora::shell

/*
 * Joins finder and register into one unit: the register is built first because the finder's
 * constructor sets hooks on it, and place moves both together.
 */
#include "nutrients/food_panel.h"

namespace tavora::nutrients {

namespace {
constexpr double kRegisterBelowStrip = 720;
}

RegisterMember registerMemberOf(FinderMember member) {
    switch (member) {
        case FinderMember::Recipe:
            return RegisterMember::Recipe;
        case FinderMember::Intake:
            return RegisterMember::Intake;
        // Any member other than recipe and intake counts as the comparison.
        default:
            return RegisterMember::Comparison;
    }
}

FoodPanel::FoodPanel(ui::Form& form, FinderMember member)
    : foodRegister(form, registerMemberOf(member)), finder(form, member, foodRegister) {
    place(120);
}

void FoodPanel::place(double top) {
    finder.place(top);
    foodRegister.place(0, top + kRegisterBelowStrip);
}

}  // namespace tavora::nutrients

#pragma once

#include <cstdint>

namespace tavora::fooddb {
class frmAdd_Food;
}

// The add-food wizard's steps, shared by the screens that open it.
namespace tavora::fooddb::basAdd_Food {

// The window's load: centred, page 1 shown, the three pages on one another.
void subWizardInit(frmAdd_Food& wizard);
// Page changes and the button states of the page reached.
void subWizardNext(frmAdd_Food& wizard);
void subWizardBack(frmAdd_Food& wizard);
// Saves the food, draws its label and locks page 1; "SAVE ERROR" when
// nothing was saved.
void subMakeLabel(frmAdd_Food& wizard);

// Stores the wizard's entries (user_food_store.h), puts the code into
// txtFoodCode and draws the label; 0 when nothing was stored.
std::int32_t Save_Food(frmAdd_Food& wizard);
// Shows the wizard filled with the stored user food and its label.
void Load_Food(std::int32_t foodCode);
// Load_Food for the Pantry's "Edit New Food"; gives 0.
std::int16_t f_EditNewFood(std::int32_t foodCode);

// Draws the label of the food in txtFoodCode on the wizard's picture.
void drawLabel(frmAdd_Food& wizard, std::int32_t foodCode);
// Prints the label after the page frame "Food Label".
void printLabel(frmAdd_Food& wizard);

}  // namespace tavora::fooddb::basAdd_Food

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "nutrients/food_register.h"
#include "nutrients/food_search.h"
#include "platform/db/recordset.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/label.h"
#include "platform/ui/list_controls.h"
#include "platform/ui/text_box.h"

namespace tavora::nutrients {

// The screens that carry a food finder, each with its own copy.
enum class FinderMember { Recipe, Intake, Comparison };

// The state each finder screen keeps from its load on.
struct FinderState {
    std::optional<db::Recordset> mFoodRs;         // the picked food's HopDes or NewFoodDes row
    std::optional<db::Recordset> mFoodHistoryRs;  // the profile's intake rows of that food
    std::int32_t mPortionGrams = 0;               // one serving's grams, rounded
    std::int32_t mPortionCalories = 0;            // one serving's calories, rounded
    bool mNoMainFoods = false;                    // the last search found no main food
    bool mNewFoodsFound = false;                  // the last search found a user food
    bool mSpeedRecord = false;                    // the food box lists meal plans (intake)
};

// The rating box's entries and colour for a stored rating.
struct RatingChoice {
    int listIndex;  // 9 (or 10 on the intake screen): the stored text appended
    draw::Color color;
};

// The nine entries of the rating box (ten on the intake screen, whose entry
// 7 reads "PR/GI Rating" and whose last entry is empty).
std::vector<std::string> ratingEntries(FinderMember member);
// The entry and colour a stored rating chooses (nullopt: no rating stored).
RatingChoice chooseRating(const std::vector<std::string>& entries,
                          const std::optional<std::string>& stored);

// The food finder: the food box with its Find and Enter search over the
// profile's favourites, the user foods and the main foods, the pick that
// makes a food the picked food of the screen (gFoodCode, gIsNewFood, the
// screen's mFoodRs), its portion and rating, and the add-new-food button.
// The controls are added to the screen under their usual names; controls of
// the screen itself that the finder enables (cboMealTime, cmdGI, the commit
// button cmdSave or cmdAddIngredient) are found by name when there.
class FoodFinder {
  private:
    ui::Form& form_;
    const FinderMember member_;
    FoodRegister& register_;

  public:
    FoodFinder(ui::Form& form, FinderMember member, FoodRegister& foodRegister);
    FoodFinder(const FoodFinder&) = delete;
    FoodFinder& operator=(const FoodFinder&) = delete;

    FinderMember member() const { return member_; }
    // Puts the strip's controls on the line at `top`.
    void place(double top);

    // Handlers
    void cmdFind_Click();
    void cboFoodName_KeyPress(int& keyAscii);
    void cboFoodName_Click();
    void cmdAddNewFood_Click();
    // The portion changed: the labels show the grams and calories of the
    // portion typed (intake and recipe screens).
    void txtServings_Change();
    void subFindFoods();

    // The food the register shows: the picked food's row.
    std::optional<ShownFood> pickedFood();

    FinderState state;

    ui::ComboBox& cboFoodName;
    ui::CommandButton& cmdFind;
    ui::CommandButton& cmdAddNewFood;
    ui::ComboBox& comboChooseRate;
    ui::TextBox& txtFoodCode;
    ui::Label& Label1;
    ui::Label& lblGramsBox;
    ui::Label& lblCaloriesBox;
    ui::TextBox* txtServings = nullptr;  // not on the comparison screen

  private:
    void enable(const std::vector<const char*>& names);
    ui::Control* commitButton() const;
    void findTail(bool enterKey);
    void prefillPortion(std::int32_t code, const db::Recordset& food);
    void prefillMealTime(const db::Recordset& food);
    void showRating(std::int32_t code);
};

// The add-new-food button of any screen (the pantry has only this one).
void showAddNewFood();
bool canAddNewFood();

}  // namespace tavora::nutrients

#pragma once

#include <array>
#include <cstdint>
#include <string>

// Storing, loading and removing user foods, and saving one helping of a
// recipe as a user food.  Each write is one transaction over the user
// database and the recipe database attached to it: it is stored whole or
// not at all.
namespace tavora::fooddb {

// The texts of the add-food wizard's boxes.
struct UserFoodEntry {
    std::string FoodCode;  // empty or 0 for a new food
    std::string FoodName;
    std::string FoodDesc;
    std::string Mfg;
    std::string Serving_Sz;
    std::string Weight_gm;
    std::string Serving_Container;
    std::string Calories;
    std::string Calories_Fat;
    std::string Ingredients;
    std::array<std::string, 13> GmVal{};  // page two amounts
    std::array<std::string, 13> DVal{};   // page two percents of the daily value
    std::array<std::string, 13> GmVal2{};
    std::array<std::string, 13> DVal2{};

    std::string& amountBox(int page, int index) { return page == 2 ? GmVal[index] : GmVal2[index]; }
    std::string& percentBox(int page, int index) { return page == 2 ? DVal[index] : DVal2[index]; }
};

namespace basAdd_Food {

// The FoodName and FoodCode of the user food last loaded (Load_Food); a save
// that updates that very food, when it is a recipe helping, renames the
// recipes of that name.
inline std::string gLoadedFoodName;
inline std::int32_t gLoadedFoodCode = 0;

// Stores the entry as a new user food (FoodCode empty or 0) or over the
// food of its code, and puts the stored code into entry.FoodCode.  Returns
// the code, or 0 when nothing was stored after telling the user why: a new
// food whose name is taken ("Name Already Exists"), a grams or servings box
// that holds no number, no code left, or a failed write.
std::int32_t Save_Food(UserFoodEntry& entry);

// The stored user food as the wizard shows it: amounts and percents in
// "###0.0", boxes of nutrients without a row "0" (the page-three pair 12
// excepted).  Error 9010 "Food Code: <code> not found" for a code
// NewFoodDes does not hold.  Sets gLoadedFoodName and gLoadedFoodCode.
UserFoodEntry readUserFood(std::int32_t foodCode);

// Removes a user food and every row that names it (print queue, meal plans,
// comparison lists, favourites, recipe ingredients) for every profile, in
// one transaction; past intake rows are kept.  A failure rolls back, is
// reported once and gives false.
bool Delete_Food2(std::int32_t foodCode);

// Saves one helping of the recipe (its amounts are the totals of gNutrBars
// records 1 to 65) as a user food "Recipe Helping" under a new code,
// replacing any user food of the recipe's name.  Returns the new code, 0
// when nothing was saved (reported to the user); the replaced food stays
// when the save fails.
std::int32_t Add_Recipe_to_NewFoods(std::int32_t recipeID, std::int32_t gramsPerHelping);

}  // namespace basAdd_Food

}  // namespace tavora::fooddb

#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/db/database.h"

// The user foods that all profiles share: NewFoodDes (one row per food) and
// NewFoodNutr (one row per food and nutrient) of the user database, and the
// recipe database attached to the same connection, so that one transaction
// covers a food and the recipe rows that name it.
namespace tavora::fooddb {

// The schema name under which Recipes.db is attached to the user database.
inline constexpr const char* kRecipesSchema = "recipes";

// Attaches gRecipesDbPath to gProfilesDb as schema "recipes" for the life of
// the scope (unless it is attached already), so that the user database and
// the recipe database share a transaction; error 3024 when the file is
// missing.  No transaction may be open when it begins or ends.
class RecipesAttached {
  public:
    RecipesAttached();
    ~RecipesAttached();
    RecipesAttached(const RecipesAttached&) = delete;
    RecipesAttached& operator=(const RecipesAttached&) = delete;

  private:
    bool attachedHere_ = false;
};

// One entry box pair of the add-food wizard: an amount box and a percent of
// the daily value box, on page two (txtGmVal/txtDVal) or three
// (txtGmVal2/txtDVal2).
struct NutrientBox {
    int page;  // 2 or 3
    int index;
    std::int32_t nutrCode;
    double dailyValue;
    bool alwaysWritten;  // a row even for an amount of 0
};

// The boxes a user food is saved from and loaded into, in save order.
inline constexpr std::array<NutrientBox, 18> kNutrientBoxes{{
    {2, 0, 204, 65, true},
    {2, 1, 606, 20, true},
    {2, 2, 646, 0, false},
    {2, 3, 645, 0, false},
    {2, 4, 601, 300, true},
    {2, 5, 307, 2400, true},
    {2, 6, 306, 3500, false},
    {2, 7, 205, 300, true},
    {2, 8, 291, 25, true},
    {2, 9, 293, 0, false},
    {2, 10, 241, 0, true},
    {2, 11, 299, 0, false},
    {2, 12, 203, 50, true},
    {3, 0, 318, 5000, true},
    {3, 1, 401, 60, true},
    {3, 2, 301, 1000, true},
    {3, 3, 303, 18, true},
    {3, 12, 221, 0, true},
}};

// The box pair of a nutrient; null for a code no box shows.
const NutrientBox* boxOfNutrient(std::int32_t nutrCode);

namespace basAdd_Food {

// The next user-food code: one above the largest code stored (hidden foods
// count), 100001 for an empty table; error 9011 "No FoodCodes available"
// once the largest is 1000000.
std::int32_t f_NextFoodCode(db::Database& userDb);

// percent / 100 x dailyValue.
double f_AmountFromDV(double dailyValue, double percent);
// amount / dailyValue x 100; 0 when the daily value is 0.
double f_PercentOfDV(double amount, double dailyValue);

}  // namespace basAdd_Food

}  // namespace tavora::fooddb

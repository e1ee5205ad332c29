#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavora::recipes {

// The recipe builder's shown recipe: its RecipeID (-1 after initialising
// with no recipe, 0 before any was shown) and whether a scaling is
// re-showing it (choosing a recipe then keeps gRecipeID).  The helpings are
// shell::gRecipeHelpings.
inline std::int32_t gRecipeID = 0;
inline bool gRecipeScaling = false;

// The source of the recipe lists (all recipes, all profiles, table order)
// and of one recipe's ingredient rows.
inline constexpr const char* kRecipeSource = "SELECT * FROM Recipe";
std::string ingredientSource(std::int32_t recipeID);

// One Recipe row as the dialogs read it.
struct RecipeRow {
    std::int32_t RecipeID = 0;
    std::string RecipeName;
    double Servings = 0;
    std::string Preparation;
};
std::optional<RecipeRow> readRecipe(std::int32_t recipeID);
std::optional<RecipeRow> firstRecipe();

// Helpings are whole numbers of at least 1.  The new helpings of a scaling:
// the number the text begins with, brought to the nearest whole number
// (halves to even); nullopt when that is below 1 or beyond 32767.
std::optional<std::int16_t> wholeHelpings(const std::string& text);
// The refusal shown for helpings below 1.
inline constexpr const char* kHelpingsRefusal = "Helpings must be a whole number of at least 1.";
// Helpings as typed for a new recipe: digits only (blanks around them
// allowed) of a number from 1 to 32767; nullopt for anything else ("2.5",
// "3 people", "1e1", "0", "").
std::optional<std::int16_t> typedHelpings(const std::string& text);
// The refusal shown for typed helpings that are not such a number.
inline constexpr const char* kTypedHelpingsRefusal =
    "You must enter the helpings as a whole number of at least 1";

// A new Recipe row of the current profile with the preparation placeholder;
// returns the id the insert gave.
std::int32_t createRecipe(const std::string& name, const std::string& description,
                          std::int16_t helpings);

// One ingredient row to add.
struct Ingredient {
    std::int32_t RecipeID = 0;
    std::int32_t FoodCode = 0;
    std::string FoodName;
    std::string Serving_sz;
    double Servings = 0;
    double Calories = 0;
    double Grams = 0;
    std::string GI;
    std::optional<std::int32_t> FatGrams;
    std::optional<std::int32_t> CarbGrams;
    std::optional<std::int32_t> ProteinGrams;
    std::optional<std::int32_t> AlcGrams;
};
// Raises the duplicate-key error 3022 when the recipe holds the food.
void addIngredient(const Ingredient& ingredient);

// The recipe's helpings become `helpings`; with scaleIngredients each
// ingredient's portions, calories and grams are multiplied by the single-
// precision factor helpings / oldHelpings and its macro grams too (rounded
// halves to even).  One transaction: a failure rolls all of it back and is
// raised.
void scaleRecipe(std::int32_t recipeID, double oldHelpings, std::int16_t helpings,
                 bool scaleIngredients);

// Removes the recipes and their ingredient rows in one transaction; a
// failure rolls all of it back and is raised.
void deleteRecipes(const std::vector<std::int32_t>& recipeIDs);

// Writes the preparation text of a recipe.
void savePreparation(std::int32_t recipeID, const std::string& text);

}  // namespace tavora::recipes

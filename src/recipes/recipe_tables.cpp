/*
 * Reads and writes the Recipe and RecipeFood tables in shell::gRecipesDb for the recipe windows.
 * Both single-row lookups go through readOne, and both helpings parsers end in wholeHelpings,
 * which holds the range check. Scaling and deleting touch several rows in two tables, so each runs
 * in a transaction that counts only once commit is reached. The other writers are one statement
 * each and need none.
 */
#include "recipes/recipe_tables.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <vector>

#include "platform/basic/numeric.h"
#include "platform/basic/text.h"
#include "shell/shared_state.h"

namespace tavora::recipes {

namespace {

constexpr const char* kPreparationPlaceholder = "Type preparation instructions here!";

// Takes the columns by position (id, name, servings, preparation), so a SELECT passed in has to
// keep that order. The first row wins and later ones are ignored; no row gives nullopt. NULL
// servings read as 0.
std::optional<RecipeRow> readOne(const std::string& sql, const db::Params& params) {
    std::optional<RecipeRow> row;
    shell::gRecipesDb.forEachRow(sql, params, [&row](const db::RowView& view) {
        if (!row)
            row = RecipeRow{static_cast<std::int32_t>(view.integer(0)), view.text(1),
                            view.isNull(2) ? 0 : view.real(2), view.text(3)};
    });
    return row;
}

// An absent gram figure is stored as NULL and not as 0, so scaleRecipe can later leave it absent.
basic::Variant optionalValue(const std::optional<std::int32_t>& value) {
    return value ? basic::Variant(*value) : basic::Variant();
}

}  // namespace

std::string ingredientSource(std::int32_t recipeID) {
    return "SELECT * FROM RecipeFood WHERE RecipeID = " + std::to_string(recipeID);
}

std::optional<RecipeRow> readRecipe(std::int32_t recipeID) {
    return readOne(
        "SELECT RecipeID, RecipeName, Servings, Preparation FROM Recipe WHERE RecipeID = ?",
        {recipeID});
}

std::optional<RecipeRow> firstRecipe() {
    return readOne(
        "SELECT RecipeID, RecipeName, Servings, Preparation FROM Recipe ORDER BY rowid LIMIT 1",
        {});
}

// For example "3 people" gives 3, "2.5" gives 2 and "3.5" gives 4, while "0.5" rounds to 0 and is
// refused.
std::optional<std::int16_t> wholeHelpings(const std::string& text) {
    const double helpings = basic::roundHalfEven(basic::val(text));
    // The negated comparison also refuses a value that is not a number, and the upper bound has to
    // be tested before the cast, which could not hold anything larger.
    if (!(helpings >= 1) || helpings > std::numeric_limits<std::int16_t>::max())
        return std::nullopt;
    return static_cast<std::int16_t>(helpings);
}

// The digit test runs first because wholeHelpings alone would accept "2.5" or "3 people". " 12 "
// gives 12; "40000" passes the digit test but is refused by the upper bound.
std::optional<std::int16_t> typedHelpings(const std::string& text) {
    const std::string digits = basic::trim(text);
    if (digits.empty() ||
        !std::ranges::all_of(digits, [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return wholeHelpings(digits);
}

std::int32_t createRecipe(const std::string& name, const std::string& description,
                          std::int16_t helpings) {
    shell::gRecipesDb.execute(
        "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
        "VALUES (?, ?, ?, ?, ?)",
        {name, description, static_cast<int>(helpings), kPreparationPlaceholder,
         static_cast<int>(shell::gUserID)});
    // Has to follow the insert directly: another insert on this connection would replace the id.
    return static_cast<std::int32_t>(shell::gRecipesDb.lastInsertRowId());
}

void addIngredient(const Ingredient& ingredient) {
    shell::gRecipesDb.execute(
        "INSERT INTO RecipeFood (RecipeID, FoodCode, FoodName, Serving_sz, Servings, Calories, "
        "Grams, GI, FatGrams, CarbGrams, ProteinGrams, AlcGrams) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {ingredient.RecipeID, ingredient.FoodCode, ingredient.FoodName, ingredient.Serving_sz,
         ingredient.Servings, ingredient.Calories, ingredient.Grams, ingredient.GI,
         optionalValue(ingredient.FatGrams), optionalValue(ingredient.CarbGrams),
         optionalValue(ingredient.ProteinGrams), optionalValue(ingredient.AlcGrams)});
}

// With scaleIngredients, oldHelpings is a divisor and must not be 0. Going from 4 to 6 helpings
// gives the factor 1.5: 200 calories become 300, and fat of 5 g becomes 7.5, stored as 8.
void scaleRecipe(std::int32_t recipeID, double oldHelpings, std::int16_t helpings,
                 bool scaleIngredients) {
    auto transaction = shell::gRecipesDb.transaction();
    if (scaleIngredients) {
        const double factor =
            static_cast<double>(basic::cSng(static_cast<double>(helpings) / oldHelpings));
        struct Row {
            std::int64_t rowid;
            double servings, calories, grams;
            basic::Variant macros[4];
        };
        // The rows are collected first and updated afterwards, so the table is not changed while
        // the query is still walking it.
        std::vector<Row> rows;
        shell::gRecipesDb.forEachRow(
            "SELECT rowid, Servings, Calories, Grams, FatGrams, CarbGrams, ProteinGrams, "
            "AlcGrams FROM RecipeFood WHERE RecipeID = ? ORDER BY rowid",
            {recipeID}, [&rows](const db::RowView& view) {
                Row row{view.integer(0),
                        view.isNull(1) ? 0 : view.real(1),
                        view.isNull(2) ? 0 : view.real(2),
                        view.isNull(3) ? 0 : view.real(3),
                        {}};
                // A NULL macro leaves its Variant null; the update loop skips it and writes NULL
                // back.
                for (int i = 0; i < 4; ++i)
                    if (!view.isNull(4 + i))
                        row.macros[i] = basic::Variant(view.real(4 + i));
                rows.push_back(row);
            });
        for (auto& row : rows) {
            for (auto& macro : row.macros)
                if (!macro.isNull())
                    macro = basic::Variant(
                        static_cast<long long>(basic::roundHalfEven(macro.toDouble() * factor)));
            shell::gRecipesDb.execute(
                "UPDATE RecipeFood SET Servings = ?, Calories = ?, Grams = ?, FatGrams = ?, "
                "CarbGrams = ?, ProteinGrams = ?, AlcGrams = ? WHERE rowid = ?",
                {row.servings * factor, row.calories * factor, row.grams * factor, row.macros[0],
                 row.macros[1], row.macros[2], row.macros[3], row.rowid});
        }
    }
    shell::gRecipesDb.execute("UPDATE Recipe SET Servings = ? WHERE RecipeID = ?",
                              {static_cast<int>(helpings), recipeID});
    transaction.commit();
}

// An id without a recipe deletes nothing and is no error; an empty list commits an empty
// transaction.
void deleteRecipes(const std::vector<std::int32_t>& recipeIDs) {
    auto transaction = shell::gRecipesDb.transaction();
    for (const std::int32_t id : recipeIDs) {
        shell::gRecipesDb.execute("DELETE FROM Recipe WHERE RecipeID = ?", {id});
        shell::gRecipesDb.execute("DELETE FROM RecipeFood WHERE RecipeID = ?", {id});
    }
    transaction.commit();
}

void savePreparation(std::int32_t recipeID, const std::string& text) {
    shell::gRecipesDb.execute("UPDATE Recipe SET Preparation = ? WHERE RecipeID = ?",
                              {text, recipeID});
}

}  // namespace tavora::recipes

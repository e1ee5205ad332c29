#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "fooddb/fooddb_fixture.h"
#include "mainwindow/main_routines.h"
#include "platform/db/database.h"
#include "platform/ui/forms.h"
#include "recipes/frm_recipe.h"
#include "recipes/recipe_tables.h"
#include "recipes/screens.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/fixture_foods.h"

namespace tavora::recipes::testing {

// The food database fixture (Recipes.db holds "Fruit Salad", RecipeID 1: an
// apple and a banana, 2 helpings) with the recipe screens registered.
class RecipeTest : public fooddb::testing::FoodDbTest {
  protected:
    void SetUp() override {
        FoodDbTest::SetUp();
        gRecipeID = 0;
        gRecipeScaling = false;
        addScreens(shell::screens());
    }
    void TearDown() override {
        mainwindow::mainRoutines().clear();
        FoodDbTest::TearDown();
    }

    frmRecipe& openBuilder() {
        return dynamic_cast<frmRecipe&>(shell::screens().show("frmRecipe"));
    }

    // A recipe straight into the table, with ingredients of (code, portions,
    // grams); returns its id.
    static std::int32_t addRecipe(const std::string& name, double helpings,
                                  const std::vector<std::tuple<int, double, double>>& foods) {
        shell::gRecipesDb.execute(
            "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
            "VALUES (?, 'd', ?, 'Mix.', 7)",
            {name, helpings});
        const auto id = static_cast<std::int32_t>(shell::gRecipesDb.lastInsertRowId());
        for (const auto& [code, portions, grams] : foods) {
            const auto& food = testsupport::fixtureFood(code);
            shell::gRecipesDb.execute(
                "INSERT INTO RecipeFood (RecipeID, FoodCode, FoodName, Serving_sz, Servings, "
                "Calories, Grams, FatGrams) VALUES (?, ?, ?, ?, ?, ?, ?, 10)",
                {id, code, food.name, food.serving, portions, food.calories * portions, grams});
        }
        return id;
    }

    std::int64_t count(const std::string& sql, const db::Params& params = {}) {
        return FoodDbTest::count(shell::gRecipesDb, sql, params);
    }

    // Finds the food by a word of its name and picks it.
    void pick(frmRecipe& screen, const std::string& words, std::int32_t code) {
        auto& box = screen.panel.finder.cboFoodName;
        box.setText(words);
        screen.panel.finder.cmdFind_Click();
        for (int i = 0; i < box.listCount(); ++i)
            if (box.itemData(i) == code)
                box.setListIndex(i);
        ASSERT_EQ(shell::gFoodCode, code);
    }
};

}  // namespace tavora::recipes::testing

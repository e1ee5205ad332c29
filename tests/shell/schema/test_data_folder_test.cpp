// The shared test data folder: its foods read back as the fixture lists them.

#include <gtest/gtest.h>

#include "platform/sys/settings_file.h"
#include "support/fixture_foods.h"
#include "support/test_data_folder.h"

namespace tavora::testsupport {
namespace {

TEST(TestDataFolder, MainFoodsCarryTheirServingValues) {
    // Declared before the databases opened from it, so they are destroyed first and the folder
    // goes last.
    TestDataFolder data;
    auto food = data.openFood();
    for (const auto& fixture : fixtureMainFoods()) {
        auto rs = food.openRecordset("SELECT * FROM HopDes WHERE FoodCode = ?",
                                     db::RecordsetType::Snapshot, {fixture.code});
        ASSERT_FALSE(rs.eof()) << fixture.code;
        EXPECT_EQ(rs["FoodName"].toText(), fixture.name);
        EXPECT_EQ(rs["Serving_sz"].toText(), fixture.serving);
        // A fixture food without grams must be stored as null, not as a weight of 0.
        EXPECT_EQ(rs["Weight_gm"].isNull(), !fixture.grams.has_value()) << fixture.code;
        EXPECT_EQ(rs["Deleted"].toText(), fixture.hidden ? "1" : "0");
        // The calories are stored twice, in HopDes and as nutrient 208 in HopNut, and the two must
        // agree exactly.
        EXPECT_EQ(food.scalar("SELECT NutrVal FROM HopNut WHERE FoodCode = ? AND NutrCode = 208",
                              {fixture.code})
                      .toDouble(),
                  rs["Calories"].toDouble());
        // An equal count shows that no nutrient row is missing and none was added beyond the
        // fixture's list.
        EXPECT_EQ(food.scalar("SELECT count(*) FROM HopNut WHERE FoodCode = ?", {fixture.code})
                      .toInteger(),
                  static_cast<std::int64_t>(fixture.nutrients.size()));
        // Main foods stay out of the codes from 100000 to 1000000: 99999 passes and 100000 does
        // not. The user foods start at 100001, as the next test checks.
        EXPECT_TRUE(fixture.code < 100000 || fixture.code > 1000000);
    }
    EXPECT_EQ(food.scalar("SELECT count(*) FROM NutDes").toInteger(), 65);
}

TEST(TestDataFolder, UserFoodsAndTheRecipeFoodLiveInTheUserDatabase) {
    TestDataFolder data;
    auto profiles = data.openProfiles();
    for (const auto& fixture : fixtureUserFoods()) {
        EXPECT_GE(fixture.code, 100001);
        // The user tables repeat the calories in the same way, so both places are compared with
        // the one fixture value.
        EXPECT_EQ(
            profiles.scalar("SELECT Calories FROM NewFoodDes WHERE FoodCode = ?", {fixture.code})
                .toDouble(),
            fixture.calories);
        EXPECT_EQ(
            profiles
                .scalar("SELECT NutrVal FROM NewFoodNutr WHERE FoodCode = ? AND NutrCode = 208",
                        {fixture.code})
                .toDouble(),
            fixture.calories);
    }
    // The recipe's food is stored among the user foods, while its ingredients are in the recipes
    // database, read further down.
    EXPECT_EQ(profiles
                  .scalar("SELECT Serving_sz FROM NewFoodDes WHERE FoodCode = ?",
                          {food::kFruitSaladRecipe})
                  .toText(),
              "Recipe Helping");
    EXPECT_EQ(profiles.scalar("SELECT count(*) FROM Users").toInteger(), 0);
    auto recipes = data.openRecipes();
    EXPECT_EQ(recipes.scalar("SELECT count(*) FROM RecipeFood WHERE RecipeID = 1").toInteger(), 2);
}

TEST(TestDataFolder, SettingsStartAsAFirstRunAndCanBeChanged) {
    TestDataFolder data;
    sys::SettingsFile settings(data.settingsPath());
    EXPECT_EQ(settings.read("Intro", "ShowIntro", ""), "True");
    data.setSetting("Bars", "Bars", "4");
    // The settings object was made before the change, so it has to show what was written to the
    // file afterwards.
    EXPECT_EQ(settings.read("Bars", "Bars", ""), "4");
}

TEST(TestDataFolder, EachFolderIsSeparateAndRemovedAfterwards) {
    // Kept outside the block, because the folder objects are gone when the path is checked.
    std::filesystem::path first;
    {
        TestDataFolder one;
        TestDataFolder two;
        first = one.root();
        // Both objects are alive here, so two folders in use at the same time must not share a
        // path.
        EXPECT_NE(one.root(), two.root());
        EXPECT_TRUE(std::filesystem::exists(one.recipesPath()));
        EXPECT_TRUE(std::filesystem::exists(one.medCheckTemplatePath()));
    }
    // The closing brace above ran the destructors, and they must have removed the folder.
    EXPECT_FALSE(std::filesystem::exists(first));
}

}  // namespace
}  // namespace tavora::testsupport

/*
 * Builds data folders filled with the fixture foods and one recipe. The first TestDataFolder
 * triggers templateFolder(), which writes the food database, installs the other files around it
 * and adds the user foods and the recipe; each TestDataFolder then copies that result under a root
 * of its own. Tests can therefore change their copies without affecting one another, as long as
 * nothing writes to the template after it is built.
 */
#include "support/test_data_folder.h"

#include <unistd.h>

#include <atomic>

#include "platform/db/transaction.h"
#include "platform/sys/settings_file.h"
#include "shell/schema/data_folder.h"
#include "shell/schema/database_files.h"
#include "shell/schema/schema.h"
#include "support/fixture_foods.h"

namespace tavora::testsupport {

namespace fs = std::filesystem;

namespace {

constexpr int kRecipeOwner = 1;
constexpr int kWizardFood = 10;
constexpr int kRecipeFood = 11;
constexpr const char* kSaveDate = "2026-01-15";

// The process id and the counter make the name unique among running tests, and the counter is
// atomic so that threads never draw the same number. Removing first clears what an earlier process
// with the same id may have left.
fs::path freshRoot() {
    static std::atomic<int> counter{0};
    auto root = fs::temp_directory_path() /
                ("tavora-data-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(root);
    fs::create_directories(root);
    return root;
}

// A food without a weight is stored as NULL, which keeps it distinct from a weight of 0.
basic::Variant gramsOf(const FixtureFood& food) {
    return food.grams ? basic::Variant(*food.grams) : basic::Variant::null();
}

void addMainFoods(db::Database& foodDb) {
    for (const auto& food : fixtureMainFoods()) {
        foodDb.execute(
            "INSERT INTO HopDes (FoodCode, FoodName, FoodDesc, Serving_sz, Weight_gm, Calories, "
            "Deleted) VALUES (?, ?, ?, ?, ?, ?, ?)",
            {food.code, food.name, food.name, food.serving, gramsOf(food), food.calories,
             food.hidden ? "1" : "0"});
        for (const auto& [code, value] : food.nutrients)
            foodDb.execute("INSERT INTO HopNut (FoodCode, NutrCode, NutrVal) VALUES (?, ?, ?)",
                           {food.code, code, value});
    }
}

// The recipe food differs from the others in two columns: Mfg holds its owner's number as text
// ("1") instead of "Home", and SrcCode is 11 instead of 10. Calories_Fat is nutrient 204 times 9,
// so an amount of 5 gives 45, and a food without that nutrient gets 0.
void addUserFoods(db::Database& profiles) {
    for (const auto& food : fixtureUserFoods()) {
        const bool recipe = food.code == food::kFruitSaladRecipe;
        profiles.execute(
            "INSERT INTO NewFoodDes (FoodCode, FoodName, FoodDesc, Mfg, SrcCode, Deleted, "
            "Serving_sz, Weight_gm, Serv_Container, Calories, Calories_Fat, Ingredients, AddDate, "
            "ModDate) VALUES (?, ?, ?, ?, ?, '0', ?, ?, ?, ?, ?, ?, ?, ?)",
            {food.code, food.name, recipe ? "Apples and bananas" : food.name,
             recipe ? basic::Variant(std::to_string(kRecipeOwner)) : basic::Variant("Home"),
             recipe ? kRecipeFood : kWizardFood, food.serving, gramsOf(food), 1, food.calories,
             food.nutrients.count(204) ? food.nutrients.at(204) * 9 : 0.0, "", kSaveDate,
             kSaveDate});
        for (const auto& [code, value] : food.nutrients)
            profiles.execute(
                "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal, NutrDV) VALUES (?, ?, ?, ?)",
                {food.code, code, value, basic::Variant::null()});
    }
}

void addRecipe(db::Database& recipes) {
    recipes.execute(
        "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID, "
        "RecipeNotes) VALUES ('Fruit Salad', 'Apples and bananas', 2, 'Cut and mix.', ?, '')",
        {kRecipeOwner});
    // Read at once, because the RecipeFood inserts below would replace the last row id.
    const auto recipeId = recipes.lastInsertRowId();
    // One serving of each food. The at() calls throw when a food lacks nutrient 203, 204 or 205,
    // so a food added to this list needs all three.
    for (const int code : {food::kApple, food::kBanana}) {
        const auto& food = fixtureFood(code);
        recipes.execute(
            "INSERT INTO RecipeFood (RecipeID, FoodCode, FoodName, Serving_sz, Servings, "
            "Calories, Grams, GI, FatGrams, CarbGrams, ProteinGrams, AlcGrams) "
            "VALUES (?, ?, ?, ?, 1, ?, ?, '', ?, ?, ?, 0)",
            {recipeId, code, food.name, food.serving, food.calories, gramsOf(food),
             food.nutrients.at(204), food.nutrients.at(205), food.nutrients.at(203)});
    }
}

// The folder is built once per test program and copied for each test, so a
// test pays for a few file copies only.
class TemplateFolder {
  public:
    // The food database comes first because installDataFolder() is given its path, and the
    // profiles and recipes databases are opened only after that install. Both are local, so they
    // are gone before a test copies the files.
    TemplateFolder() : root_(freshRoot()), folder_(schema::dataFolderUnder(root_)) {
        fs::create_directories(folder_);
        const auto foodPath = folder_ / schema::fileName(schema::DatabaseKind::Food);
        writeFixtureFoodDatabase(foodPath);
        schema::installDataFolder(folder_, foodPath);
        auto profiles =
            db::Database::open(folder_ / schema::fileName(schema::DatabaseKind::Profiles));
        auto userFoods = profiles.transaction();
        addUserFoods(profiles);
        userFoods.commit();
        auto recipes =
            db::Database::open(folder_ / schema::fileName(schema::DatabaseKind::Recipes));
        auto recipe = recipes.transaction();
        addRecipe(recipes);
        recipe.commit();
    }
    ~TemplateFolder() {
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    TemplateFolder(const TemplateFolder&) = delete;
    TemplateFolder& operator=(const TemplateFolder&) = delete;

    const fs::path& folder() const { return folder_; }

  private:
    // Declared before folder_, whose initializer uses it; members are initialized in declaration
    // order.
    fs::path root_;
    fs::path folder_;
};

// The static is built on the first call, even when threads race for it, and its folder is removed
// at normal program exit.
const TemplateFolder& templateFolder() {
    static const TemplateFolder folder;
    return folder;
}

}  // namespace

void writeFixtureFoodDatabase(const fs::path& path) {
    auto foodDb = schema::createDatabaseFile(path, schema::DatabaseKind::Food);
    // One transaction around all the rows spares a commit for each insert.
    auto transaction = foodDb.transaction();
    addMainFoods(foodDb);
    transaction.commit();
}

TestDataFolder::TestDataFolder() : root_(freshRoot()), folder_(schema::dataFolderUnder(root_)) {
    fs::create_directories(folder_);
    // The target already exists, so the copy puts the template's contents straight into it instead
    // of adding a folder level.
    fs::copy(templateFolder().folder(), folder_, fs::copy_options::recursive);
}

TestDataFolder::~TestDataFolder() {
    std::error_code ignored;
    fs::remove_all(root_, ignored);
}

// Const because only the file changes, not this object.
void TestDataFolder::setSetting(const std::string& section, const std::string& key,
                                const std::string& value) const {
    sys::SettingsFile(settingsPath()).write(section, key, value);
}

}  // namespace tavora::testsupport

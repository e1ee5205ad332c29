#pragma once

#include <filesystem>
#include <string>

#include "platform/db/database.h"

namespace tavora::testsupport {

// A complete data folder in a fresh temporary folder, made in milliseconds:
//   ZLT10000.db  the shipped NutDes and text operators, and the ten fixture
//                main foods (fixture_foods.h) with their nutrient rows
//   Profiles.db  the current schema, the shipped Meals and Exercises, the
//                fixture user foods and recipe food, no profile
//   Recipes.db   the recipe "Fruit Salad" (RecipeID 1: an apple and a banana,
//                2 helpings) behind the recipe food
//   MedCheckTemplate.db, Larkwell.ini  as a first run ships them
// The whole folder is removed at the end.  The files are copies of one
// folder built at the first use in a test program.
class TestDataFolder {
  public:
    TestDataFolder();
    ~TestDataFolder();
    TestDataFolder(const TestDataFolder&) = delete;
    TestDataFolder& operator=(const TestDataFolder&) = delete;

    // The temporary folder that holds everything (the data root).
    const std::filesystem::path& root() const { return root_; }
    // root()/"Larkwell Data Files"/"Data".
    const std::filesystem::path& folder() const { return folder_; }

    std::filesystem::path foodPath() const { return folder_ / "ZLT10000.db"; }
    std::filesystem::path profilesPath() const { return folder_ / "Profiles.db"; }
    std::filesystem::path recipesPath() const { return folder_ / "Recipes.db"; }
    std::filesystem::path medCheckTemplatePath() const { return folder_ / "MedCheckTemplate.db"; }
    std::filesystem::path settingsPath() const { return folder_ / "Larkwell.ini"; }

    db::Database openFood() const { return db::Database::open(foodPath()); }
    db::Database openProfiles() const { return db::Database::open(profilesPath()); }
    db::Database openRecipes() const { return db::Database::open(recipesPath()); }

    // Sets one key of the settings file (the section and key are made when missing).
    void setSetting(const std::string& section, const std::string& key,
                    const std::string& value) const;

  private:
    std::filesystem::path root_;
    std::filesystem::path folder_;
};

// Writes the small fixture food database to a new file at `path`.
void writeFixtureFoodDatabase(const std::filesystem::path& path);

}  // namespace tavora::testsupport

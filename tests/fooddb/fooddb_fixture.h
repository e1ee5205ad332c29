/*
 * Gives the food database tests a common starting point: fresh program state, the three databases
 * of a test data folder open in the shell's globals, the nutrient table loaded and two users
 * stored. A derived fixture that overrides SetUp has to call this one first, because its own
 * inserts go through those globals. The query helpers read the same databases, so a test can count
 * rows or compare whole tables before and after an action.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nutrients/nutrient_table_setup.h"
#include "platform/db/database.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::fooddb::testing {

// The fixture data folder opened as the main window opens it, the nutrient
// table loaded and one profile, Ann, current.
class FoodDbTest : public ::testing::Test {
  protected:
    // Order matters: the reset comes before the globals are filled, and the nutrient table is
    // loaded from gFoodDb, which has to be open by then.
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gFoodDbPath = data.foodPath();
        shell::gProfilesDbPath = data.profilesPath();
        shell::gRecipesDbPath = data.recipesPath();
        shell::gFoodDb = data.openFood();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gRecipesDb = shell::basRec::openLinkedDatabase(data.recipesPath());
        // An error while loading is recorded as a test failure but does not stop the setup.
        nutrients::loadNutrientTable(
            shell::gFoodDb, nutrients::WorkingFields::Clear,
            [](const basic::Error& error) { ADD_FAILURE() << error.description(); });
        shell::gProfilesDb.execute(
            "INSERT INTO Users (UserID, FirstName, LastName) VALUES (7, 'Ann', 'Smith'), "
            "(8, 'Bo', 'Ray')");
        shell::gUserID = kAnn;
        shell::gUserName = "Ann Smith";
    }
    // Runs before the members are destroyed, so the state is reset while the data folder object
    // still exists.
    void TearDown() override { testsupport::resetProgramState(); }

    std::int64_t count(db::Database& database, const std::string& sql,
                       const db::Params& params = {}) {
        return database.scalar(sql, params).toInteger();
    }
    // Counts in the profiles database across all users. The table name is joined into the SQL
    // because a parameter cannot stand for a name; the food code is bound.
    std::int64_t userRows(const std::string& table, std::int32_t foodCode) {
        return count(shell::gProfilesDb, "SELECT count(*) FROM " + table + " WHERE FoodCode = ?",
                     {foodCode});
    }
    // Every row of the tables user foods touch, in both databases, as text.
    std::string snapshot() {
        // Meant for comparing two calls. Ordering by rowid keeps the text stable, and Null is
        // spelled out so that it differs from empty text: a row of Null and "" reads "Null||".
        std::string all;
        const auto dump = [&all](db::Database& database, const std::string& table) {
            auto rows = database.openRecordset("SELECT * FROM " + table + " ORDER BY rowid",
                                               db::RecordsetType::Snapshot);
            all += table + ":";
            for (; !rows.eof(); rows.moveNext()) {
                for (int i = 0; i < rows.fieldCount(); ++i)
                    all += (rows[i].isNull() ? "Null" : rows[i].toText()) + "|";
                all += "\n";
            }
        };
        for (const char* table : {"NewFoodDes", "NewFoodNutr", "PrintQueue", "UserMealPlan",
                                  "FairCompare", "Favorites", "UserRecorder"})
            dump(shell::gProfilesDb, table);
        for (const char* table : {"Recipe", "RecipeFood"})
            dump(shell::gRecipesDb, table);
        return all;
    }

    // These must match the ids written out in the INSERT in SetUp.
    static constexpr std::int32_t kAnn = 7;
    static constexpr std::int32_t kBo = 8;
    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
};

}  // namespace tavora::fooddb::testing

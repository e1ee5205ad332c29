/*
 * Gives a test a freshly reset program state with the food and profiles databases open and user 7
 * as the current one. SetUp leaves both databases in the shell globals, where the code under test
 * looks for them. The helpers then insert rows through gProfilesDb, so they work only once SetUp
 * has run. TearDown resets the globals again for the next test.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "nutrients/nutrient_table_setup.h"
#include "platform/basic/date.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::nutrients::testing {

// The fixture data folder opened as the main window opens it, the nutrient
// table loaded and one profile, Ann, current.
class NutrientTest : public ::testing::Test {
  protected:
    // The nutrient table is read from gFoodDb, so that database must be open before the load. A
    // load error is recorded as a non-fatal failure, and the rest of the set-up still runs.
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gFoodDbPath = data.foodPath();
        shell::gFoodDb = data.openFood();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        loadNutrientTable(shell::gFoodDb, WorkingFields::Clear,
                          [](const basic::Error& error) { ADD_FAILURE() << error.description(); });
        shell::gProfilesDb.execute(
            "INSERT INTO Users (UserID, FirstName, LastName) VALUES (7, 'Ann', 'Smith')");
        shell::gUserID = kAnn;
    }
    void TearDown() override { testsupport::resetProgramState(); }

    static basic::Date day(int d) { return basic::Date::fromYmd(2026, 3, d); }

    // Days fall in March 2026, so record(5, ...) writes a ConDate of 2026-03-05.
    void record(int dayOfMonth, std::int32_t foodCode, double servings,
                std::int32_t userId = kAnn) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings, MealID) "
            "VALUES (?, ?, ?, ?, 1)",
            {userId, day(dayOfMonth), foodCode, servings});
    }
    void addProfileRow(const std::string& date, double targetCal, double weight) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR) "
            "VALUES (?, ?, ?, ?, 120)",
            {kAnn, date, targetCal, weight});
    }
    // The level is a Variant so that a test can pass an empty value as well as a number.
    void addTarget(std::int32_t nutrCode, basic::Variant level) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserNutrLvl (UserID, NutrCode, NutrLvl) VALUES (?, ?, ?)",
            {kAnn, nutrCode, level});
    }

    static constexpr std::int32_t kAnn = 7;
    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
};

}  // namespace tavora::nutrients::testing

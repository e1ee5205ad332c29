#pragma once

#include <gtest/gtest.h>

#include <string>

#include "platform/basic/clock.h"
#include "platform/basic/date.h"
#include "platform/basic/variant.h"
#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::reports::testing {

// The profile whose intake the report tests read.
inline constexpr int kAnn = 7;

// One food of an intake log in March 2026, as the daily log reads it.
struct Food {
    int day;
    int mealId;
    const char* meal;
    std::string name;
    int code;
    double servings;
    const char* rating;  // nullptr: no rating
    double calories;
};

inline basic::Date march(int day) {
    return basic::Date::fromYmd(2026, 3, day);
}

inline void recordFood(const Food& food, int userId) {
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Notes, FoodCode, "
        "\"Serving Size\", Servings, GlycemicRating, FatGrams, CarbGrams, ProteinGrams, "
        "AlcoholGrams, Calories) VALUES (?, ?, ?, ?, ?, ?, '1 cup', ?, ?, 2.5, 30, 4, 0, ?)",
        {userId, march(food.day), food.mealId, food.meal, food.name, food.code, food.servings,
         food.rating == nullptr ? basic::Variant() : basic::Variant(food.rating), food.calories});
}

// Ann's intake log on 5 March 2026, the options window asking for 2 to 3
// March.
class IntakeLogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProfilesDb = data.openProfiles();
        shell::gUserID = kAnn;
        shell::gUserName = "Ann Smith";
        options.start = march(2);
        options.stop = march(3);
    }
    void TearDown() override { testsupport::resetProgramState(); }

    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
    RecordingOptions options;
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(9, 0, 0)}};
};

}  // namespace tavora::reports::testing

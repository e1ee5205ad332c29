#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "intake/frm_food.h"
#include "intake/screens.h"
#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "platform/basic/clock.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::intake::testing {

// What a speed-record of a whole meal, snack or menu item says.
constexpr const char* kRecorded =
    "Your complete selected meal, snack or menu item has been speed-recorded to the Intake "
    "Tracker";

inline const char* const kSansFont =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

// The program started on a data folder with the fixture foods, Ann signed in
// (target 2000 kcal), the clock standing at 10 March 2026, and the intake
// screen opened from the main window's menu.
class IntakeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        addScreens(shell::screens());
        for (auto file : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"})
            std::filesystem::copy_file(kSansFont, data.programFolder / "fonts" / file);
        std::filesystem::remove(data.foodPath());
        testsupport::writeFixtureFoodDatabase(data.foodPath());
        ann = data.addProfile("Ann", "Smith");
        data.addProfileRow(ann, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(ann));
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        main = ui::forms().find<mainwindow::frmZLTMain>();
        ASSERT_NE(main, nullptr);
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    // Opens the intake screen in a screen mode as the main window does.
    frmFood& open(const std::string& mode = "FR") {
        if (auto* open = loadedIntakeScreen())
            open->unload();
        shell::gScreenMode = mode;
        return dynamic_cast<frmFood&>(shell::screens().show("frmFood"));
    }

    // A user food of the user database with one serving's grams and calories.
    static void addUserFood(std::int32_t code, const std::string& name, double grams,
                            double calories) {
        shell::gProfilesDb.execute(
            "INSERT INTO NewFoodDes (FoodCode, FoodName, FoodDesc, Serving_sz, Weight_gm, "
            "Calories, Deleted) VALUES (?, ?, ?, '1 piece', ?, ?, '0')",
            {code, name, name, grams, calories});
    }

    // The seven meal times the program ships in table Meals.
    static void addShippedMeals() {
        for (const char* meal : {"Breakfast", "Mid-Morning Snack", "Lunch", "Mid-Afternoon Snack",
                                 "Dinner", "Late-Night Snack", "Party/Event!"})
            shell::gProfilesDb.execute("INSERT INTO Meals (MealDesc) VALUES (?)", {meal});
    }

    static basic::Date day(int d) { return basic::Date::fromYmd(2026, 3, d); }

    // One intake row of Ann's as Record Now writes it.
    void record(basic::Date conDate, std::int32_t foodCode, double servings, int mealId,
                double calories = 100, const std::string& rating = "",
                const std::string& recDate = "2026-03-01",
                const std::string& recTime = "08:00:00") {
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, RecDate, RecTime, ConDate, MealID, MealDesc, "
            "Calories, FoodCode, Servings, Notes, GlycemicRating) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {ann, recDate, recTime, conDate, mealId, "Meal " + std::to_string(mealId), calories,
             foodCode, servings, "Food " + std::to_string(foodCode),
             rating.empty() ? basic::Variant() : basic::Variant(rating)});
    }

    // Finds by the words and picks the entry of the code.
    void pick(frmFood& screen, const std::string& words, std::int32_t code) {
        screen.finder.cboFoodName.setText(words);
        host.click(screen.finder.cmdFind);
        for (int i = 0; i < screen.finder.cboFoodName.listCount(); ++i)
            if (screen.finder.cboFoodName.itemData(i) == code) {
                host.choose(screen.finder.cboFoodName, i);
                return;
            }
        ADD_FAILURE() << "no entry of food " << code;
    }

    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 10), basic::TimeOfDay::fromHms(12, 0)}};
    ui::testing::ScriptedHost host;
    testsupport::StartupFolders data;
    std::int32_t ann = 0;
    mainwindow::frmZLTMain* main = nullptr;
};

}  // namespace tavora::intake::testing

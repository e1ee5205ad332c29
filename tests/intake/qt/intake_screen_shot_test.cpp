/*
 * Pictures the intake screen in its intake and planner modes, the plan chooser and the recording
 * dialogs, on real foods. SetUp collects fifteen food codes, and the tests copy those foods into
 * the recorder and plan tables before they open the screen that lists them. Row counts are checked
 * before a picture is taken, so an empty grid fails instead of being saved unnoticed. Each call of
 * open unloads the intake screen loaded before it, so a reference from an earlier call must not be
 * used afterwards.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include <filesystem>
#include <string>
#include <vector>

#include "intake/frm_change_portion.h"
#include "intake/frm_food.h"
#include "intake/frm_manual_drop.h"
#include "intake/frm_mp_msg.h"
#include "intake/frm_open_meal_plan.h"
#include "intake_qt_fixture.h"
#include "platform/ui/forms.h"
#include "shell/shared_state.h"

namespace tavora::intake {
namespace {

// The meals as the intake screen names them, by MealID from 1.
constexpr const char* kMealNames[] = {
    "Breakfast", "Mid-Morning Snack", "Lunch",       "Mid-Afternoon Snack",
    "Dinner",    "Late-Night Snack",  "Party/Event!"};

// The intake screen with a day of fifteen recorded foods.
class IntakeScreenShotTest : public testing::IntakeQtTest {
  protected:
    void SetUp() override {
        IntakeQtTest::SetUp();
        shell::gFoodDb.forEachRow(
            "SELECT FoodCode FROM HopDes WHERE Deleted <> '1' ORDER BY FoodCode LIMIT 15 OFFSET "
            "700",
            {}, [this](const db::RowView& row) {
                foods.push_back(static_cast<std::int32_t>(row.integer(0)));
            });
        // The tests index this list and expect fifteen recorded rows. A fatal failure in SetUp
        // keeps the test body from running with too few.
        ASSERT_EQ(foods.size(), 15u);
        // A set window size keeps the layout of the pictures comparable between runs; processing
        // events lets the resize take effect before a screen is opened.
        frontEnd.renderer().formWindow(*ui::forms().find("frmZLTMain"))->resize(1280, 860);
        QCoreApplication::processEvents();
    }

    // Unloads a loaded intake screen first, so that the new mode is met by a freshly shown one.
    // The mode must be stored before show, which receives only the form's name.
    frmFood& open(const char* mode) {
        if (auto* screen = loadedIntakeScreen())
            screen->unload();
        shell::gScreenMode = mode;
        return dynamic_cast<frmFood&>(shell::screens().show("frmFood"));
    }

    // Searches as a user would, by words and the find button; a food code other than 0 means that
    // a food is picked. The ASSERT ends only this helper, and the calling test goes on.
    void pick(frmFood& screen, const std::string& words) {
        screen.finder.cboFoodName.setText(words);
        screen.finder.cmdFind_Click();
        ASSERT_NE(shell::gFoodCode, 0);
    }

    // Without a form the whole main window is taken, with the intake screen in it; dialogs are
    // passed in to be taken alone.
    void save(const char* name, ui::Form* form = nullptr) {
        shoot(form != nullptr ? *form : *ui::forms().find("frmZLTMain"), name);
    }

    std::vector<std::int32_t> foods;
};

TEST_F(IntakeScreenShotTest, RecordedDayAndAPickedFoodInIntakeAndPlannerModes) {
    const auto today = basic::Date::fromYmd(2026, 3, 10);
    // Deals the foods out over seven meals: indexes 0, 7 and 14 all go to MealID 1, which gets
    // three foods while the others get two. The names count from 0 and MealID from 1, hence the +
    // 1 for the ID only.
    for (std::size_t i = 0; i < foods.size(); ++i)
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Calories, Grams, "
            "FoodCode, Servings, \"Serving Size\", Notes, GlycemicRating) "
            "SELECT ?, ?, ?, ?, Calories, Weight_gm, FoodCode, 1, Serving_sz, FoodName, "
            "'Not Rated' FROM HopDes WHERE FoodCode = ?",
            {static_cast<int>(shell::gUserID), today, static_cast<int>(i % 7) + 1,
             kMealNames[i % 7], foods[i]});

    // Opened after the inserts, so the grid has the fifteen rows to show as soon as it is loaded.
    auto& intake = open("FR");
    ASSERT_EQ(intake.grdRecView.rowCount(), 15);
    pick(intake, "apple raw skin");
    EXPECT_TRUE(intake.cmdGI.enabled()) << "the glycemic worksheet is there";
    EXPECT_TRUE(intake.finder.cmdAddNewFood.enabled()) << "and the add-food wizard";
    save("intake_screen_intake_mode.png");

    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, 'Lean week', ?)",
        {static_cast<int>(shell::gUserID), today});
    // Read before the next insert, which would change it. This id is the plan number that ties the
    // food rows below to their index row.
    const auto plan = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
    // One food each for meals 1 to 6; the seventh meal stays empty.
    for (std::size_t i = 0; i < 6; ++i)
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, MealDesc, FoodCode, "
            "Servings, Serving_sz, Calories, Weight_gm, Notes, FoodName, GI) "
            "SELECT ?, ?, ?, ?, FoodCode, 1, Serving_sz, Calories, Weight_gm, FoodName, "
            "FoodName, '5' FROM HopDes WHERE FoodCode = ?",
            {plan, static_cast<int>(shell::gUserID), static_cast<int>(i) + 1, kMealNames[i],
             foods[i]});
    // The plan opened as the user opens it: through the chooser.
    auto& planner = open("MP");
    auto* chooser = ui::forms().find<frmOpenMealPlan>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->ssgMealPlans.rowCount(), 1);
    chooser->ssgMealPlans.userSelectRow(0);
    // This click also unloads the chooser, so the check after it goes by the form's name and no
    // longer through the pointer.
    chooser->cmdOpenMealPlan_Click();
    EXPECT_FALSE(ui::forms().isLoaded("frmOpenMealPlan"));
    ASSERT_EQ(planner.grdMealPlan.rowCount(), 6);
    EXPECT_EQ(planner.caption(), "Meal Plan [Lean week]");
    pick(planner, "banana raw");
    save("intake_screen_meal_plan_mode.png");
}

// Three plans fill the chooser; the dialogs after it are opened directly, without the clicks that
// lead to them in use.
TEST_F(IntakeScreenShotTest, MealPlanChooserAndTheRecordingDialogs) {
    const auto today = basic::Date::fromYmd(2026, 3, 10);
    for (const char* name : {"Lean week", "Weekend treats", "Office lunches"})
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, ?, ?)",
            {static_cast<int>(shell::gUserID), name, today});
    open("MP");
    auto* chooser = ui::forms().find<frmOpenMealPlan>();
    ASSERT_NE(chooser, nullptr);
    ASSERT_EQ(chooser->ssgMealPlans.rowCount(), 3);
    chooser->ssgMealPlans.userSelectRow(1);
    save("meal_plan_chooser.png");

    auto& notice = ui::forms().get<frmMpMsg>();
    // Modeless, so that show returns and the picture can be taken while the notice is still open.
    notice.show(ui::ShowMode::Modeless);
    save("meal_plan_notice.png", &notice);
    notice.unload();
    chooser->unload();

    // Recorded with 2 servings, the same amount that the portion dialog is given as its old
    // portion below.
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, MealID, MealDesc, Calories, Grams, FoodCode, "
        "Servings, Notes) SELECT ?, ?, 1, 'Breakfast', Calories, Weight_gm, FoodCode, 2, "
        "FoodName FROM HopDes WHERE FoodCode = ?",
        {static_cast<int>(shell::gUserID), today, foods[0]});
    auto& intake = open("FR");
    ASSERT_EQ(intake.grdRecView.rowCount(), 1);
    // Makes the only recorded food the current row before the grid is bound to the portion dialog.
    intake.grdRecView.setRow(0);
    auto& portion = ui::forms().create<frmChangePortion>();
    portion.bind(intake.grdRecView, intake.datRecView, {});
    // The old and new amounts are put in by hand, so the picture shows a change from 2 to 3 that
    // is not carried out.
    portion.lblOldPortionAmount.setCaption("2");
    portion.txtNewPortionAmount.setText("3");
    portion.show(ui::ShowMode::Modeless);
    save("change_portion.png", &portion);
    portion.unload();

    auto& byNumber = dynamic_cast<frmManualDrop&>(shell::screens().show("frmManualDrop"));
    save("food_number_entry.png", &byNumber);
}

}  // namespace
}  // namespace tavora::intake

// The meal plan chooser and its notice through the scripted host: buttons
// by selection, New, Open/Edit, delete with its question, and recording a
// plan into the day with or without the notice.

#include <string>

#include "intake/frm_mp_msg.h"
#include "intake/frm_open_meal_plan.h"
#include "intake_fixture.h"
#include "shell/bas_ini_file.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

namespace food = testsupport::food;

// Fixture for the chooser tests. Plans are written straight into the profile database, the chooser
// is opened over them and clicked through the scripted host, and the outcome is read from three
// places: the form itself, the shell's globals for the open plan, and row counts in the database.
// Tests add their plans before opening the chooser that is to list them.
class ChooserTest : public IntakeTest {
  protected:
    // The plan number is read directly after the header insert, because the food inserts that
    // follow would replace the last row id. Each food is one serving of the same apple in meal 1,
    // so three foods mean three apples; with 0 only the header exists.
    std::int32_t addPlan(const std::string& name, const std::string& date, int foods) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, ?, ?)",
            {ann, name, date});
        const auto plan = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
        for (int i = 0; i < foods; ++i)
            shell::gProfilesDb.execute(
                "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode, Servings, "
                "FoodName) VALUES (?, ?, 1, ?, 1, 'Apple')",
                {plan, ann, food::kApple});
        return plan;
    }
    // The planner opened as the main window does: it brings the chooser up.
    frmOpenMealPlan& openChooser() {
        open("MP");
        auto* chooser = ui::forms().find<frmOpenMealPlan>();
        EXPECT_NE(chooser, nullptr);
        return *chooser;
    }
    static std::int64_t count(const std::string& sql) {
        return shell::gProfilesDb.scalar(sql).toInteger();
    }
};

TEST_F(ChooserTest, ButtonsFollowTheListAndTheSelection) {
    {
        // With no plans stored, Open is disabled and Cancel leaves the plan number at 0. The block
        // keeps this reference apart from the chooser opened again below.
        auto& chooser = openChooser();
        EXPECT_EQ(chooser.ssgMealPlans.rowCount(), 0);
        EXPECT_FALSE(chooser.cmdOpenMealPlan.enabled());
        host.click(chooser.cmdCancel);
        EXPECT_EQ(shell::gMealPlanNumber, 0);
    }
    addPlan("Week", "2026-03-02", 1);
    addPlan("Weekend", "2026-03-07", 0);
    auto& chooser = openChooser();
    EXPECT_EQ(chooser.ssgMealPlans.caption(),
              "Current Meal Plans, Snacks and Menus for " + shell::gUserName);
    // Open is already enabled here, before the test has selected a row.
    EXPECT_TRUE(chooser.cmdOpenMealPlan.enabled());
    struct Case {
        int row;
        bool extend;  // a Ctrl-click: toggles the row in the selection
        bool enabled;
    };
    // The cases build on one another, so their order matters: a plain click selects row 1, a
    // Ctrl-click on the same row takes it out and leaves nothing selected, and a Ctrl-click on row
    // 0 then starts a new selection.
    for (const Case& c : {Case{1, false, true}, Case{1, true, false}, Case{0, true, true}}) {
        SCOPED_TRACE(c.row);
        chooser.ssgMealPlans.userSelectRow(c.row, c.extend);
        for (auto* button : {&chooser.cmdOpenMealPlan, &chooser.cmdDelete, &chooser.cmdConsume})
            EXPECT_EQ(button->enabled(), c.enabled) << button->name();
    }
}

TEST_F(ChooserTest, ColumnsFitBesideTheRowSelectorsAndDatesAreShort) {
    // One date has a one-digit month and day, the other two digits in both, so the check shows
    // that 03 and 02 lose their zeros while 11 and 27 stay whole.
    addPlan("Week", "2026-03-02", 1);
    addPlan("Weekend", "2026-11-27", 0);
    auto& chooser = openChooser();
    auto& grid = chooser.ssgMealPlans;
    const int date = grid.columnNamed("Date");
    EXPECT_EQ(grid.cellText(0, date), "3/2/2026");
    EXPECT_EQ(grid.cellText(1, date), "11/27/2026");
    for (const double width : {chooser.width(), 6000.0, 15000.0}) {
        SCOPED_TRACE(width);
        chooser.setWidth(width);
        // The resize handler is called directly so that the columns are fitted to the new width
        // before they are added up.
        chooser.Form_Resize();
        double columns = 0;
        for (int c = 0; c < grid.columnCount(); ++c)
            columns += grid.column(c).width;
        // The row selectors take their share of the grid's own width, so the columns alone fitting
        // the grid would not be enough.
        EXPECT_LE(columns + ui::kRowSelectorWidth, grid.width());
    }
}

TEST_F(ChooserTest, OpenAndNewMakeTheOpenPlan) {
    const auto week = addPlan("Week", "2026-03-02", 2);
    auto& chooser = openChooser();
    chooser.ssgMealPlans.userSelectRow(0);
    host.click(chooser.cmdOpenMealPlan);
    EXPECT_FALSE(chooser.isLoaded());
    // Opening closes the chooser and hands the plan over through the two globals; the intake
    // screen then shows its name, its two foods and its date.
    EXPECT_EQ(shell::gMealPlanNumber, week);
    EXPECT_EQ(shell::gMealPlanName, "Week");
    auto& screen = *loadedIntakeScreen();
    EXPECT_EQ(screen.caption(), "Meal Plan [Week]");
    EXPECT_EQ(screen.grdMealPlan.rowCount(), 2);
    // The screen's date moves to the plan's own date, 2 March.
    EXPECT_EQ(screen.dtRecordDate.date(), day(2));

    struct Case {
        std::optional<std::string> answer;
        const char* stored;  // nullptr: nothing made
    };
    // A cancelled box and a name of blanks alone change nothing: one header, chooser still up,
    // Week still open. The valid name is trimmed before it is stored. It has to come last, since
    // it closes the chooser and replaces the open plan that the other cases check.
    for (const Case& c :
         {Case{std::nullopt, nullptr}, Case{"   ", nullptr}, Case{"  Light days ", "Light days"}}) {
        SCOPED_TRACE(c.answer.value_or("(cancelled)"));
        auto& again = dynamic_cast<frmOpenMealPlan&>(shell::screens().show("frmOpenMealPlan"));
        host.expectInput(c.answer);
        host.click(again.cmdNewMealPlan);
        host.verify();
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlanIndex"), c.stored ? 2 : 1);
        if (c.stored == nullptr) {
            EXPECT_TRUE(again.isLoaded());
            EXPECT_EQ(shell::gMealPlanNumber, week);
            EXPECT_EQ(shell::gMealPlanName, "Week");
            continue;
        }
        EXPECT_FALSE(again.isLoaded());
        // The new plan is dated 10 March although the plan open until now carries 2 March, so its
        // date does not come from that plan. Matching on the global number also shows that the new
        // plan became the open one.
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlanIndex WHERE MealPlanName = "
                        "'Light days' AND RecDate = '2026-03-10' AND MealPlanNumber = " +
                        std::to_string(shell::gMealPlanNumber)),
                  1);
        // The same intake screen now shows the new plan, which has no foods yet, in place of
        // Week's two.
        EXPECT_EQ(screen.grdMealPlan.rowCount(), 0);
    }
}

TEST_F(ChooserTest, DeleteAsksWithNoAsTheDefault) {
    addPlan("Week", "2026-03-02", 2);
    auto& chooser = openChooser();
    // No comes first because the plan must survive for the Yes pass. After No there are one header
    // and two foods, after Yes none of either. The test selects no row itself: the question
    // already names Week, the only plan in the list.
    for (auto answer : {ui::Answer::No, ui::Answer::Yes}) {
        host.expectMessage("Are you sure you want to delete \r\nMeal Plan [Week]?", answer);
        host.click(chooser.cmdDelete);
        host.verify();
        const auto& asked = host.messages().back().box;
        EXPECT_EQ(asked.title, "Deleting Meal Plan");
        // The second button is No, so pressing Enter at the question keeps the plan.
        EXPECT_EQ(asked.defaultButton, ui::DefaultButton::Second);
        const int left = answer == ui::Answer::Yes ? 0 : 1;
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlanIndex"), left);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan"), 2 * left);
        EXPECT_EQ(chooser.ssgMealPlans.rowCount(), left);
    }
}

TEST_F(ChooserTest, RecordingAPlanShowsTheNoticeOnlyWhenTheSettingSaysTrue) {
    struct Case {
        const char* setting;  // nullptr: no key
        bool notice;
    };
    // The case without a key has to run first, since the later ones write the key and nothing
    // removes it. Upper and lower case are treated alike. The last case leaves the setting at
    // TRUE, which the recording below needs for the notice to appear.
    const Case cases[] = {{nullptr, false}, {"False", false}, {"true", true}, {"TRUE", true}};
    addPlan("Three apples", "2026-03-02", 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "(no key)");
        if (c.setting != nullptr)
            shell::basIniFile::writeKey("MpMsg", "MpMsg", c.setting);
        EXPECT_EQ(mealPlanNoticeWanted(), c.notice);
    }
    // With the notice: Record to Today records the selected plan; twice gives six rows.
    open();
    auto& chooser = dynamic_cast<frmOpenMealPlan&>(shell::screens().show("frmOpenMealPlan"));
    chooser.ssgMealPlans.userSelectRow(0);
    // The row is selected only once, before the loop: the chooser keeps its selection after
    // recording, and a second recording adds the same three foods again.
    for (int time = 0; time < 2; ++time) {
        host.click(chooser.cmdConsume);
        auto* notice = ui::forms().find<frmMpMsg>();
        ASSERT_NE(notice, nullptr);
        // The confirmation belongs to the notice's Save button, so it is scripted after the notice
        // is found and before that click.
        host.expectMessage(kRecorded);
        host.click(notice->btnSave);
        host.verify();
        EXPECT_FALSE(notice->isLoaded());
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder WHERE ConDate = '2026-03-10'"), 6);
    EXPECT_TRUE(chooser.isLoaded());
    // The recorder shows the day: six apples.
    EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total,
                     6 * testsupport::fixtureFood(food::kApple).calories);
}

TEST_F(ChooserTest, TheNoticesCheckBoxWritesTheSetting) {
    addPlan("Week", "2026-03-02", 0);
    // The setting must be on before the plan is recorded, or no notice would come up to be found.
    shell::basIniFile::writeKey("MpMsg", "MpMsg", "True");
    auto& chooser = openChooser();
    host.click(chooser.cmdConsume);
    auto& notice = *ui::forms().find<frmMpMsg>();
    EXPECT_EQ(notice.chkShowMpMsg.value(), ui::check::Unchecked);
    // The box works the other way round from the setting: ticking it writes False, clearing it
    // writes True. It starts clear because the setting is True, so the two clicks write False and
    // then True and leave it clear again.
    for (const char* written : {"False", "True"}) {
        host.click(notice.chkShowMpMsg);
        EXPECT_EQ(shell::basIniFile::readKey("MpMsg", "MpMsg"), written);
    }
    EXPECT_EQ(notice.chkShowMpMsg.value(), ui::check::Unchecked);
    host.click(notice.btnExit);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);
}

}  // namespace
}  // namespace tavora::intake::testing

// Speed-recording a plan into the day, copying a day into a plan and
// deleting plans, each in one transaction.

#include <string>

#include "intake/meal_plan_routines.h"
#include "intake/rec_view.h"
#include "intake_fixture.h"
#include "mainwindow/delete_commands.h"
#include "platform/db/fault_injection.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

namespace food = testsupport::food;

// Fixture for the plan routines, which are reached through the intake screen's buttons, through
// the main window's delete command or by direct call. Tests that need a failure arm a write fault
// and then count rows, since a routine that fails part-way must leave the tables as they were.
class MealPlanRoutinesTest : public IntakeTest {
  protected:
    // At most three foods, as there are three codes to draw from. Food i is named "Food i" and
    // goes into meal i + 1, so three foods fill meals 1 to 3. The other values differ from column
    // to column, so a test can tell which ones were copied and which were replaced.
    std::int32_t addPlan(const std::string& name, int foods) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) "
            "VALUES (?, ?, '2026-03-01')",
            {ann, name});
        const auto plan = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
        const int codes[] = {food::kApple, food::kBanana, food::kRice};
        for (int i = 0; i < foods; ++i)
            shell::gProfilesDb.execute(
                "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, MealDesc, FoodCode, "
                "Servings, Serving_sz, Calories, Weight_gm, FoodName, GI, FatGrams, CarbGrams, "
                "ProteinGrams, AlcoholGrams) "
                "VALUES (?, ?, ?, 'my own meal', ?, 1.5, '1 cup', 120, 80, ?, 'Acceptable', 1, "
                "2, 3, NULL)",
                {plan, ann, i + 1, codes[i], "Food " + std::to_string(i)});
        return plan;
    }
    static std::int64_t count(const std::string& sql) {
        return shell::gProfilesDb.scalar(sql).toInteger();
    }
    void pressSpeedRecord(frmFood& screen) { host.click(screen.cmdSpeedRecord); }
};

TEST_F(MealPlanRoutinesTest, SpeedRecordingFromTheIntakeScreen) {
    addShippedMeals();
    auto& screen = open();
    // Without plans: the one explanatory entry, and Record Now records nothing.
    pressSpeedRecord(screen);
    ASSERT_EQ(screen.finder.cboFoodName.listCount(), 1);
    EXPECT_EQ(screen.finder.cboFoodName.text(),
              "No meal plan. You must have a meal plan recorded to use the speed-record "
              "feature.");
    EXPECT_TRUE(screen.cmdSave.enabled());
    EXPECT_FALSE(screen.finder.txtServings->enabled());
    // A number left over from earlier is planted here, so that the 0 below shows Record Now
    // clearing it when there is no plan to record.
    shell::gMealPlanNumber = 9;
    host.click(screen.cmdSave);
    host.verify();
    EXPECT_EQ(shell::gMealPlanNumber, 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);

    // A plan of three foods recorded twice: six rows of the day, no favourite.
    const auto plan = addPlan("Lunch box", 3);
    // Pressing the button again reads the plans afresh, and the new plan replaces the explanatory
    // entry without being picked from the list.
    pressSpeedRecord(screen);
    EXPECT_EQ(screen.finder.cboFoodName.text(), "Lunch box");
    for (int time = 0; time < 2; ++time) {
        host.expectMessage(kRecorded);
        host.click(screen.cmdSave);
        host.verify();
    }
    EXPECT_EQ(shell::gMealPlanNumber, plan);
    // Servings, weight, serving size and nutrients come over as the plan holds them, and the
    // missing alcohol stays NULL instead of becoming 0. The glycemic rating is not carried over:
    // the plan rows say 'Acceptable', the recorded rows have NULL.
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder WHERE ConDate = '2026-03-10' AND "
                    "GlycemicRating IS NULL AND Servings = 1.5 AND Grams = 80 AND "
                    "\"Serving Size\" = '1 cup' AND CarbGrams = 2 AND AlcoholGrams IS NULL"),
              6);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites"), 0);
    EXPECT_EQ(screen.grdRecView.rowCount(), 6);
    // The meal's name comes from the meal-name table, padded, not from the plan row.
    EXPECT_EQ(
        shell::gProfilesDb.scalar("SELECT MealDesc FROM UserRecorder WHERE MealID = 1").toText(),
        shell::gMealDesc[0]);
    // The trailing blanks belong to the stored name, so a trimmed text would not match the
    // recorded row.
    EXPECT_EQ(shell::gMealDesc[0], "Breakfast           ");
}

TEST_F(MealPlanRoutinesTest, SpeedRecordingIsWholeOrNothing) {
    // A plan without foods still counts as recorded: the routine confirms it and returns true.
    const auto empty = addPlan("Nothing yet", 0);
    host.expectMessage(kRecorded);
    EXPECT_TRUE(Module6::subSpeedRecordMealPlan(empty));
    host.verify();

    const auto plan = addPlan("Three", 3);
    {
        // The plan has three foods, so a fault at 2 strikes before they are all written; the count
        // of 0 afterwards shows that nothing of the attempt stays. The block lifts the fault
        // before the next call.
        db::ScopedWriteFault fault(2);
        host.expectMessageStartingWith("Error 3051 ");
        EXPECT_FALSE(Module6::subSpeedRecordMealPlan(plan));
        host.verify();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);
    // Plan number 0 stands for no plan and is turned down.
    EXPECT_FALSE(Module6::subSpeedRecordMealPlan(0));
}

TEST_F(MealPlanRoutinesTest, CopyingADayIntoANewPlan) {
    // This date chooses the day to copy and also becomes the new plan's date.
    shell::gRecordDate = basic::DateTime{day(10), {}};
    // An empty day.
    host.expectMessage("No Foods to copy to meal plan");
    // The empty day is refused before a name is asked for, so no input is scripted.
    Module6::subCopyIntakeToMealPlan();
    host.verify();

    // This food is marked deleted, yet a day that already holds it must still copy its
    // description.
    shell::gFoodDb.execute(
        "INSERT INTO HopDes (FoodCode, FoodName, FoodDesc, Deleted) VALUES "
        "(777, 'Gone', 'Hidden food desc', '1')");
    record(day(10), 777, 2, 1, 100, "Acceptable");
    record(day(10), 4242, 1, 3);  // no description row anywhere
    // Recorded on the day before, so it must stay out: the copied plan has two foods, not three.
    record(day(9), food::kApple, 1, 1);
    // Copying must not change which plan is open; the 5 is checked again after the loop.
    shell::gMealPlanNumber = 5;
    struct Case {
        std::optional<std::string> answer;
        bool copied;
    };
    // Cancelling and an empty name are both refused with the same message. Three blanks count as a
    // name here and are stored untrimmed, unlike in the chooser's New button, which refuses them.
    for (const Case& c : {Case{std::nullopt, false}, Case{"", false}, Case{"   ", true}}) {
        SCOPED_TRACE(c.answer.value_or("(cancelled)"));
        // Both tables are emptied so that each pass counts only its own rows. The last pass is the
        // one that copies, and its rows serve the checks after the loop.
        shell::gProfilesDb.execute("DELETE FROM UserMealPlanIndex");
        shell::gProfilesDb.execute("DELETE FROM UserMealPlan");
        host.expectInput(c.answer);
        if (!c.copied)
            host.expectMessage("Not a Valid Meal Plan Name");
        Module6::subCopyIntakeToMealPlan();
        host.verify();
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlanIndex WHERE MealPlanName = '   ' "
                        "AND RecDate = '2026-03-10'"),
                  c.copied ? 1 : 0);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan"), c.copied ? 2 : 0);
    }
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT FoodDesc FROM UserMealPlan WHERE FoodCode = 777")
                  .toText(),
              "Hidden food desc");
    // A food without a description row is still copied, with NULL as its description.
    EXPECT_TRUE(shell::gProfilesDb.scalar("SELECT FoodDesc FROM UserMealPlan WHERE FoodCode = 4242")
                    .isNull());
    // The rating is dropped although food 777 was recorded as Acceptable. The second condition
    // compares two columns, and since NULL never equals anything, a count of 2 also means that
    // both are filled in each row.
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan WHERE GI IS NULL AND FoodName = Notes"), 2);
    EXPECT_EQ(shell::gMealPlanNumber, 5);

    // A failing write leaves no plan behind.
    shell::gProfilesDb.execute("DELETE FROM UserMealPlanIndex");
    shell::gProfilesDb.execute("DELETE FROM UserMealPlan");
    // One header and two foods make three rows, so a fault at 3 comes when part of the plan is
    // already written. Neither the header nor a food may remain.
    db::ScopedWriteFault fault(3);
    host.expectInput("Copy");
    host.expectMessageStartingWith("Error 3051 ");
    Module6::subCopyIntakeToMealPlan();
    host.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlanIndex"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan"), 0);
}

TEST_F(MealPlanRoutinesTest, DeletingAPlanRemovesHeaderAndRowsAndClosesIt) {
    const auto kept = addPlan("Kept", 1);
    const auto plan = addPlan("Gone", 3);
    struct Case {
        int faultAt;  // 0: none
        bool deleted;
    };
    // The failing deletion runs first, because the plan must still be there for the one that
    // succeeds. It leaves one header and 3 * 1 foods; the second pass leaves none.
    for (const Case& c : {Case{2, false}, Case{0, true}}) {
        SCOPED_TRACE(c.faultAt);
        shell::gMealPlanNumber = plan;
        shell::gMealPlanName = "Gone";
        // Held in an optional so that the fault is armed only in the pass that wants it, and is
        // lifted when that pass ends.
        std::optional<db::ScopedWriteFault> fault;
        if (c.faultAt != 0) {
            fault.emplace(c.faultAt);
            host.expectMessageStartingWith("Error 3051 ");
        }
        EXPECT_EQ(deleteMealPlanOrSay(plan), c.deleted);
        host.verify();
        const auto left = c.deleted ? 0 : 1;
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlanIndex WHERE MealPlanNumber = " +
                        std::to_string(plan)),
                  left);
        EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan WHERE MealPlanNumber = " +
                        std::to_string(plan)),
                  3 * left);
        // The open plan is closed only once its deletion has gone through; after a failure the
        // number and name still point at a plan that exists.
        EXPECT_EQ(shell::gMealPlanNumber, c.deleted ? 0 : plan);
        EXPECT_EQ(shell::gMealPlanName, c.deleted ? "" : "Gone");
    }
    EXPECT_EQ(
        count("SELECT COUNT(*) FROM UserMealPlan WHERE MealPlanNumber = " + std::to_string(kept)),
        1);
}

TEST_F(MealPlanRoutinesTest, DeletingSelectedPlanFoodsRemovesExactlyThose) {
    shell::gMealPlanNumber = addPlan("Three", 3);
    shell::gMealPlanName = "Three";
    auto& screen = open("MP");
    // Loads the plan's three rows into the grid, which the selection below needs.
    RecView::subShowRecView(screen);
    ASSERT_EQ(screen.grdMealPlan.rowCount(), 3);
    // The first and last rows are chosen with a gap between them, so deleting a whole range, or
    // losing count after the first deletion, would take Food 1 as well.
    screen.grdMealPlan.userSelectRow(0);
    screen.grdMealPlan.userSelectRow(2, true);
    mainwindow::mainRoutines().run(mainwindow::deleteRoutines::kMealPlanItems);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan"), 1);
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT FoodName FROM UserMealPlan").toText(), "Food 1");
    EXPECT_EQ(screen.grdMealPlan.rowCount(), 1);
    // Bookmarks of deleted rows must not stay in the selection, where a later command could act on
    // them.
    EXPECT_TRUE(screen.grdMealPlan.selBookmarks().empty());
    // The total is worked out again for the food left, 1.5 servings of banana, from the food's own
    // calories and not from the 120 stored in the plan row.
    EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total,
                     1.5 * testsupport::fixtureFood(food::kBanana).calories);
}

}  // namespace
}  // namespace tavora::intake::testing

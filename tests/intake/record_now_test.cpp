// Record Now through the scripted host: the portion check, the intake row
// and its macro grams, the favourite, the meal-plan branch, the refusal
// without a completed pick and the transfer window brought to the front.

#include <string>
#include <vector>

#include "intake_fixture.h"
#include "platform/db/fault_injection.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

namespace food = testsupport::food;

// Seeds one user food whose macro values make rounding visible, picks it on the intake form,
// clicks the save button and reads the outcome back from gProfilesDb with SQL. SetUp stores the
// food and its nutrient rows before each test, so a test starts at pickMacroFood, which opens the
// form in a given mode and completes the pick. Mode FR leads to rows in UserRecorder and mode MP
// to rows in UserMealPlan, with Favorites checked beside both. Expected message boxes are
// announced to the host before the click, and host.verify follows it.
constexpr std::int32_t kMacroFood = 100050;  // protein 1.25, fat 1.75, carb 20000, no alcohol

// Takes the place of the window registered as frmProgress. The form name is enough, since the
// transfer window test just asks it for sentToBack().
struct ProgressStandIn : ui::Form {
    ProgressStandIn() : Form("frmProgress") {}
};

class RecordNowTest : public IntakeTest {
  protected:
    void SetUp() override {
        IntakeTest::SetUp();
        // 40 is the weight in grams and 150 the calories of one serving: two servings are expected
        // as 80 and 300 below.
        addUserFood(kMacroFood, "Macrobar", 40, 150);
        // Codes 203, 204 and 205 carry protein, fat and carbohydrate. No alcohol row is stored,
        // which is why AlcoholGrams is expected to be null and not 0.
        for (const auto& [code, value] : {std::pair{203, 1.25}, {204, 1.75}, {205, 20000.0}})
            shell::gProfilesDb.execute(
                "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (?, ?, ?)",
                {kMacroFood, code, value});
    }

    // The pick has to be completed here: without one the save click gives a message and writes
    // neither an intake row nor a favourite.
    frmFood& pickMacroFood(const std::string& mode = "FR") {
        auto& screen = open(mode);
        pick(screen, "macrobar", kMacroFood);
        return screen;
    }

    static std::int64_t count(const std::string& sql) {
        return shell::gProfilesDb.scalar(sql).toInteger();
    }
    static basic::Variant value(const std::string& sql) { return shell::gProfilesDb.scalar(sql); }

    std::int32_t addPlan(const std::string& name) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlanIndex (UserID, MealPlanName, RecDate) VALUES (?, ?, "
            "'2026-03-01')",
            {ann, name});
        // The number of the new plan is read back as the highest in the table, which holds as long
        // as numbers grow with each insert.
        return static_cast<std::int32_t>(
            value("SELECT MAX(MealPlanNumber) FROM UserMealPlanIndex").toInteger());
    }
};

TEST_F(RecordNowTest, PortionIsCheckedAndScalesTheMacroGrams) {
    struct Case {
        const char* portion;
        bool refused;
        double servings;
        double protein, fat, carb;  // 1.25, 1.75 and 20000 per serving, rounded half-even
    };
    // The leading number of the text counts: "1,5" stops at the comma and is 1 serving. Zero,
    // empty and non-numeric text are refused, but a negative portion is recorded: -1 gives -1.25
    // and -1.75 grams, rounded to -1 and -2.
    const Case cases[] = {
        {"0", true, 0, 0, 0, 0},
        {"", true, 0, 0, 0, 0},
        {"abc", true, 0, 0, 0, 0},
        {" 2", false, 2, 2, 4, 40000},  // 2.5 gives 2, 3.5 gives 4; 40000 passes 16 bits
        {"1,5", false, 1, 1, 2, 20000},
        {"-1", false, -1, -1, -2, -20000},
    };
    auto& screen = pickMacroFood();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portion);
        // Empties the table so that the row counts of 0 and 1 belong to this case alone.
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        screen.finder.txtServings->setText(c.portion);
        if (c.refused)
            host.expectMessage("Please enter a portion amount");
        host.click(screen.cmdSave);
        host.verify();
        if (c.refused) {
            EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);
            // A refusal also clears the portion box.
            EXPECT_EQ(screen.finder.txtServings->text(), "");
            continue;
        }
        ASSERT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 1);
        EXPECT_DOUBLE_EQ(value("SELECT Servings FROM UserRecorder").toDouble(), c.servings);
        EXPECT_DOUBLE_EQ(value("SELECT ProteinGrams FROM UserRecorder").toDouble(), c.protein);
        EXPECT_DOUBLE_EQ(value("SELECT FatGrams FROM UserRecorder").toDouble(), c.fat);
        EXPECT_DOUBLE_EQ(value("SELECT CarbGrams FROM UserRecorder").toDouble(), c.carb);
        EXPECT_TRUE(value("SELECT AlcoholGrams FROM UserRecorder").isNull());
    }
}

TEST_F(RecordNowTest, TwiceGivesTwoRowsOfTheDayAndOneFavourite) {
    auto& screen = pickMacroFood();
    // The chosen day must reach ConDate alone: the query below expects 8 March there, but 10 March
    // and 12:00:00 as the moment of recording.
    screen.dtRecordDate.userSetValue(basic::DateTime{day(8), {}});
    screen.finder.txtServings->setText("2");
    // The list index counts from 0 and the stored MealID from 1, so index 4 is expected as MealID
    // 5.
    host.choose(screen.cboMealTime, 4);
    host.click(screen.cmdSave);
    host.click(screen.cmdSave);
    host.verify();
    // Each expected column is part of the condition, so a row with a single wrong value drops out
    // and the count falls below 2.
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder WHERE UserID = " + std::to_string(ann) +
                    " AND ConDate = '2026-03-08' AND RecDate = '2026-03-10' AND "
                    "RecTime = '12:00:00' AND MealID = 5 AND MealDesc = 'Dinner' AND "
                    "FoodCode = 100050 AND Servings = 2 AND Calories = 300 AND Grams = 80 AND "
                    "Notes = 'Macrobar' AND \"Serving Size\" = '1 piece'"),
              2);
    // The second click finds the favourite in place and adds none. Weight and calories are those
    // of the two servings picked, 2 x 40 and 2 x 150.
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites WHERE FoodCode = 100050 AND "
                    "FoodName = 'Macrobar' AND Weight_gm = 80 AND Calories = 300 AND "
                    "Deleted = '0'"),
              1);
    // The grid and the day's protein total (1.25 g a serving) show both rows.
    EXPECT_EQ(screen.grdRecView.rowCount(), 2);
    for (int k = 1; k <= shell::kNutrientModelSize; ++k) {
        if (shell::gNutrBars[static_cast<std::size_t>(k)].NutrCode == 203) {
            // The total is built from unrounded grams: two rows of two servings at 1.25 make 5,
            // while the rounded ProteinGrams of the rows would add up to 4.
            EXPECT_DOUBLE_EQ(shell::gNutrBars[static_cast<std::size_t>(k)].Total, 2 * 2 * 1.25);
        }
    }
}

// A favourite with Deleted = '1' is hidden but still counts as present: recording writes the
// intake row, adds no second favourite and leaves the flag as it was.
TEST_F(RecordNowTest, AHiddenFavouriteIsNotAddedAgain) {
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode, Deleted) VALUES (?, 'Old bar', ?, "
        "'1')",
        {ann, kMacroFood});
    auto& screen = pickMacroFood();
    host.click(screen.cmdSave);
    host.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites WHERE FoodCode = 100050"), 1);
    EXPECT_EQ(value("SELECT Deleted FROM Favorites").toText(), "1");
}

TEST_F(RecordNowTest, WithoutACompletedPickNothingIsWritten) {
    auto& screen = pickMacroFood();
    screen.finder.cboFoodName.setText("zzzqqq");
    // Key 13 is Enter. The search finds nothing, so the earlier pick of the Macrobar no longer
    // counts as completed.
    int enter = 13;
    screen.finder.cboFoodName.onKeyPress(enter);
    ASSERT_EQ(screen.finder.cboFoodName.text(), "No matching records. Try again.");
    host.expectMessage(
        "Please pick a food from the list before recording it.  Nothing was recorded.");
    // Calls the handler directly instead of going through host.click, so the refusal seen is the
    // handler's own.
    screen.cmdSave.onClick();
    host.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites"), 0);
}

TEST_F(RecordNowTest, MealPlanModeWritesAPlanRowOrSaysNoPlanIsLoaded) {
    auto& screen = pickMacroFood("MP");
    // Plan number 0 means that no plan is loaded; the click then writes neither a plan row nor a
    // favourite.
    shell::gMealPlanNumber = 0;
    host.expectMessage("No Meal Plan Loaded");
    host.click(screen.cmdSave);
    host.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites"), 0);

    shell::gMealPlanNumber = addPlan("Week");
    shell::gMealPlanName = "Week";
    // An empty portion is refused when recording intake, but in this mode it is stored as 0
    // servings with 0 protein grams.
    screen.finder.txtServings->setText("");
    host.click(screen.cmdSave);
    host.verify();
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserMealPlan WHERE MealPlanNumber = " +
                    std::to_string(shell::gMealPlanNumber) +
                    " AND Servings = 0 AND FoodName = 'Macrobar' AND FoodDesc = 'Macrobar' AND "
                    "Notes = 'Macrobar' AND ProteinGrams = 0 AND AlcoholGrams IS NULL"),
              1);
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites"), 1);
    EXPECT_EQ(screen.grdMealPlan.rowCount(), 1);
    EXPECT_EQ(screen.caption(), "Meal Plan [Week]");
}

TEST_F(RecordNowTest, AFailingWriteIsReportedAndTheClickGoesOn) {
    auto& screen = pickMacroFood();
    {
        // The fault makes the insert of the intake row fail, while the favourite is still stored.
        // The inner scope ends the fault before the counting starts.
        db::ScopedWriteFault fault(1);
        host.expectMessageStartingWith("Error 3051 ");
        host.click(screen.cmdSave);
        host.verify();
    }
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserRecorder"), 0);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Favorites"), 1);
}

TEST_F(RecordNowTest, TheTransferWindowComesToTheFrontAfterEachRecording) {
    int raised = 0;
    shell::screens().add("frmProgress", [&raised]() -> ui::Form& {
        // Counts how often the form is fetched through the screen registry: once for each
        // recording made while gProgressLoaded is true, so 2 of the 3 clicks.
        ++raised;
        return ui::forms().get<ProgressStandIn>();
    });
    auto& screen = pickMacroFood();
    for (bool loaded : {false, true, true}) {
        shell::gProgressLoaded = loaded;
        host.click(screen.cmdSave);
    }
    EXPECT_EQ(raised, 2);
    EXPECT_FALSE(ui::forms().get<ProgressStandIn>().sentToBack());
}

}  // namespace
}  // namespace tavora::intake::testing

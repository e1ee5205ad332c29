// Recording by food number through the scripted host: the lookup by the
// food-code rule, the intake row taken from the food's own row, the date
// that moves the intake screen, and the number-only boxes.

#include <string>

#include "intake/frm_manual_drop.h"
#include "intake_fixture.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

namespace food = testsupport::food;

// Adds foods on top of the intake fixture. Codes 100000 and 1000000 exist both as main and as user
// food, so a test can see which table the lookup went to.
class ManualDropTest : public IntakeTest {
  protected:
    void SetUp() override {
        IntakeTest::SetUp();
        // Takes calories before grams, while addUserFood() takes grams before calories. For 100000
        // both foods thus come to 101 kcal and 40 g, and the name alone tells them apart.
        const auto mainFood = [](std::int32_t code, const char* name, double calories,
                                 double grams) {
            shell::gFoodDb.execute(
                "INSERT INTO HopDes (FoodCode, FoodName, Serving_sz, Weight_gm, Calories, "
                "Deleted) VALUES (?, ?, '1 cup', ?, ?, '0')",
                {code, name, grams, calories});
        };
        mainFood(52, "Fifty-two", 123.5, 55.5);
        mainFood(100000, "Main hundred thousand", 101, 40);
        mainFood(1000000, "Main million", 1234.4, 10);
        addUserFood(100000, "Own hundred thousand", 40, 101);
        addUserFood(100001, "Own oat bar", 30, 140);
        addUserFood(1000000, "Own million", 20, 300);
        addShippedMeals();
    }

    // The cast to a reference throws std::bad_cast if the screen shown is of another type, so the
    // test fails at once instead of going on with a null pointer.
    frmManualDrop& openDialog() {
        return dynamic_cast<frmManualDrop&>(shell::screens().show("frmManualDrop"));
    }

    // Counts the whole table, across profiles and days, so a test that records in a loop has to
    // clear it each time.
    static std::int64_t rows() {
        return shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserRecorder").toInteger();
    }
};

TEST_F(ManualDropTest, LooksTheCodeUpByTheFoodCodeRuleAndRecordsTheFoodsOwnRow) {
    struct Case {
        const char* code;
        const char* portion;
        const char* name;  // "" : no food
        double calories;
        double grams;
    };
    // The expected figures are one serving times the portion: for code 52, 2 * 123.5 = 247 kcal
    // and 2 * 55.5 = 111 g.
    const Case cases[] = {
        {"52", "2", "Fifty-two", 247, 111},
        {"100000", "1.5", "Own hundred thousand", 152, 60},  // 151.5 rounds up
        {"1000000", "1", "Own million", 300, 20},            // both ends are user foods
        {"100001", "2", "Own oat bar", 280, 60},
        {"777", "1", "", 0, 0},
    };
    auto& screen = open();
    // Gives the globals known values. Three cases record user foods, so a dialog that went through
    // gIsNewFood would leave it true.
    shell::gFoodCode = food::kApple;
    shell::gIsNewFood = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        auto& dialog = openDialog();
        dialog.txtFoodCode.setText(c.code);
        dialog.txtServings.setText(c.portion);
        if (*c.name == '\0')
            host.expectMessage("Food not found in Register");
        host.click(dialog.Command1);
        host.verify();
        if (*c.name == '\0') {
            // A failed lookup records nothing and leaves the dialog open with the number as typed,
            // so the test has to close it itself.
            EXPECT_EQ(rows(), 0);
            EXPECT_TRUE(dialog.isLoaded());
            EXPECT_EQ(dialog.txtFoodCode.text(), "777");
            dialog.unload();
            continue;
        }
        EXPECT_FALSE(dialog.isLoaded());
        ASSERT_EQ(rows(), 1);
        // Reads one field without a WHERE, which relies on the check above that there is a single
        // row.
        auto value = [](const char* field) {
            return shell::gProfilesDb.scalar(std::string("SELECT ") + field + " FROM UserRecorder");
        };
        EXPECT_EQ(value("Notes").toText(), c.name);
        EXPECT_DOUBLE_EQ(value("Calories").toDouble(), c.calories);
        EXPECT_DOUBLE_EQ(value("Grams").toDouble(), c.grams);
        // No meal was chosen in the dialog, so 3, Lunch, is its default.
        EXPECT_EQ(value("MealID").toInteger(), 3);
        EXPECT_EQ(value("MealDesc").toText(), "Lunch");
        EXPECT_EQ(value("GlycemicRating").toText(), "Not Rated");
        EXPECT_EQ(screen.grdRecView.rowCount(), 1);
    }
    // The intake screen's picked food stays picked, and no favourite is made.
    EXPECT_EQ(shell::gFoodCode, food::kApple);
    EXPECT_FALSE(shell::gIsNewFood);
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT COUNT(*) FROM Favorites").toInteger(), 0);
}

TEST_F(ManualDropTest, CaloriesAreTheRoundedNumberAndTheRatingIsTheProfiles) {
    shell::gProfilesDb.execute(
        "INSERT INTO GlycemicUserRate (UserID, FoodCode, UserRate) VALUES (?, 52, 'Acceptable')",
        {ann});
    shell::gFoodDb.execute("UPDATE HopDes SET Calories = 1234.4 WHERE FoodCode = 52");
    open();
    // Neither number nor portion is entered: the dialog opens with 52 and 1, which gives the
    // expected 1234 from 1234.4.
    auto& dialog = openDialog();
    // The option index counts from 0 and the meals from 1, so Option1[4] is meal 5.
    host.click(dialog.Option1[4]);
    host.click(dialog.Command1);
    host.verify();
    EXPECT_EQ(shell::gProfilesDb
                  .scalar("SELECT COUNT(*) FROM UserRecorder WHERE Calories = 1234 "
                          "AND GlycemicRating = 'Acceptable' AND MealID = 5")
                  .toInteger(),
              1);
}

TEST_F(ManualDropTest, AnotherDateMovesTheIntakeScreenAndMealPlanModeStillRecordsTheDay) {
    for (const char* mode : {"FR", "MP"}) {
        SCOPED_TRACE(mode);
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        auto& screen = open(mode);
        auto& dialog = openDialog();
        // Both rounds expect day(10) at the start, although the first one ends on day(7).
        EXPECT_EQ(dialog.SSDateCombo1.date(), day(10));
        dialog.SSDateCombo1.setDate(day(7));
        host.click(dialog.Command1);
        host.verify();
        EXPECT_EQ(shell::gProfilesDb
                      .scalar("SELECT COUNT(*) FROM UserRecorder WHERE ConDate = '2026-03-07'")
                      .toInteger(),
                  1);
        // In the planner the date box is disabled for the user, yet the dialog still moves it.
        EXPECT_EQ(screen.dtRecordDate.date(), day(7));
        EXPECT_EQ(shell::gRecordDate.date, day(7));
    }
}

TEST_F(ManualDropTest, BoxesTakeNumbersOnly) {
    struct Case {
        const char* typed;
        bool refused;
    };
    // A lone point is refused but the one inside "1.5" is taken, so the box judges the text so far
    // and not the single key.
    const Case cases[] = {{"a", true}, {"-", true}, {".", true}, {"12", false}, {"1.5", false}};
    open();
    auto& dialog = openDialog();
    for (auto [box, fallback] : {std::pair{&dialog.txtFoodCode, "52"}, {&dialog.txtServings, "1"}})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(fallback) + " " + c.typed);
            // A refused entry puts the box back to its default, "52" or "1". Starting from empty
            // shows that the default is really put in.
            box->setText("");
            if (c.refused)
                host.expectMessage("Please enter numbers only.");
            host.type(*box, c.typed);
            host.verify();
            EXPECT_EQ(box->text(), c.refused ? fallback : c.typed);
        }
}

}  // namespace
}  // namespace tavora::intake::testing

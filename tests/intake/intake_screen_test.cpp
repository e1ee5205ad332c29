// The intake screen through the scripted host: its load in either mode, the
// date refresh, food picking with the rating store and the portion, the grid
// of recorded foods with its Delete, and the screen's arrangement.

#include <algorithm>
#include <string>
#include <vector>

#include "intake/intake_tables.h"
#include "intake_fixture.h"
#include "nutrients/food_nutrients.h"
#include "platform/db/fault_injection.h"
#include "platform/draw/display_list.h"
#include "platform/draw/draw_test_support.h"
#include "shell/module3.h"
#include "shell/nutrient_table.h"
#include "shell/profile_switch.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

namespace food = testsupport::food;

// Reads one column top to bottom by its heading, so a test can compare the order of the rows as
// well as their contents. An empty grid gives an empty vector.
std::vector<std::string> gridColumn(ui::Grid& grid, const char* caption) {
    std::vector<std::string> cells;
    for (int row = 0; row < grid.rowCount(); ++row)
        cells.push_back(grid.cellValue(row, grid.columnNamed(caption)).toTextOrEmpty());
    return cells;
}

// One serving's calories as the fixture food has them. Expected day totals multiply this by the
// recorded portion, so they don't depend on the calories handed to record().
double calories(int code) {
    return testsupport::fixtureFood(code).calories;
}

// Matches a whole text run, not a part of one, so the expected text must carry the leading blanks
// too.
bool recorderShows(frmFood& screen, const std::string& text) {
    for (const auto& run : draw::itemsOf<draw::TextRun>(screen.picRecorder.canvas().displayList()))
        if (run.text == text)
            return true;
    return false;
}

// "FR" gives the intake mode. Both "MP" and "EC" must give the planner, which shows that it is the
// fallback and not tied to one mode text.
TEST_F(IntakeTest, LoadsInIntakeModeOrInAnyOtherModeAsThePlanner) {
    struct Case {
        const char* mode;
        bool intake;
        bool editMealPlan;  // the menu column's cell for Edit > Edit > Meal Plan
    };
    for (const Case& c :
         {Case{"FR", true, false}, Case{"MP", false, true}, Case{"EC", false, true}}) {
        SCOPED_TRACE(c.mode);
        // Sets the menus against the expected outcome, so the checks after the load show that it
        // switched them. mnuReports starts hidden: the planner has to bring it up, while in intake
        // mode it has to stay hidden.
        main->menu("mnuAllNutrients")->setEnabled(false);
        main->menu("mnuEditMealPlan")->setEnabled(!c.editMealPlan);
        main->menu("mnuReports")->setVisible(false);
        auto& screen = open(c.mode);
        EXPECT_EQ(screen.intakeMode(), c.intake);
        EXPECT_EQ(screen.grdRecView.visible(), c.intake);
        EXPECT_EQ(screen.grdMealPlan.visible(), !c.intake);
        EXPECT_EQ(screen.dtRecordDate.enabled(), c.intake);
        EXPECT_EQ(screen.dtRecordDate.date(), day(10));
        EXPECT_EQ(screen.caption(), "Record Your Intake");
        // With no food picked there is nothing to record or rate, so Save, the meal and the rating
        // start disabled; the search test sees the first two come on.
        EXPECT_FALSE(screen.cmdSave.enabled());
        EXPECT_FALSE(screen.cboMealTime.enabled());
        EXPECT_FALSE(screen.finder.comboChooseRate.enabled());
        EXPECT_FALSE(shell::gRegisterActive);
        EXPECT_TRUE(main->menu("mnuAllNutrients")->enabled());
        EXPECT_EQ(main->menu("mnuEditMealPlan")->enabled(), c.editMealPlan);
        EXPECT_EQ(main->menu("mnuReports")->visible(), !c.intake);
        EXPECT_EQ(screen.txtWater.text(), "0");
        // The recorder is drawn in intake mode at the load, the target from the profile.
        EXPECT_EQ(recorderShows(screen, "  2000 (Target)"), c.intake);
    }
}

// Tab runs along the food strip's upper row, left to right, then along its
// lower row, then on to the grid.
TEST_F(IntakeTest, TabRunsAlongTheFoodStripRowByRow) {
    const std::vector<std::string> rows{
        "dtRecordDate", "cboFoodName",     "cmdFind",     "cmdSpeedRecord", "cmdAddNewFood",
        "cmdWater",     "txtWater",        "cmdCoffee",   "txtCoffee",      "cboMealTime",
        "cmdGI",        "comboChooseRate", "txtServings", "cmdSave",        "grdRecView"};
    auto& screen = open();
    std::vector<std::string> order;
    for (const ui::Control* control : screen.tabOrder()) {
        // Controls outside the list are dropped before the comparison, so a new control elsewhere
        // on the screen doesn't break the test. A listed control that is missing, doubled or out
        // of place does.
        if (std::find(rows.begin(), rows.end(), control->name()) != rows.end())
            order.push_back(control->name());
    }
    EXPECT_EQ(order, rows);
}

TEST_F(IntakeTest, AFailingLoadStepStillSwitchesTheMenusAndShowsTheScreen) {
    shell::gProfilesDb.execute("ALTER TABLE UserRecorder RENAME TO UserRecorderGone");
    // The message runs the number 3078 straight into the database's text. The path comes from
    // gProfilesDbPath, so the test holds wherever the database lies.
    const std::string missing =
        "Error # 3078no such table: UserRecorder in '" + shell::gProfilesDbPath.string() + "'";
    // One missing table surfaces in several load steps. The load event reports the error twice, so
    // it goes on to later steps after the first failure.
    host.expectMessage("Error in subInitialize")
        .expectMessage("Error in SubGetTodays2")
        .expectMessage(missing + " in frmFood Load Event")
        .expectMessage("10" + missing + " in subRefreshRecorder")
        .expectMessage(missing + " in frmFood Load Event");
    main->menu("mnuAllNutrients")->setEnabled(false);
    auto& screen = open("FR");
    EXPECT_TRUE(screen.visible());
    EXPECT_TRUE(main->menu("mnuAllNutrients")->enabled());
    host.verify();
}

// A profile without a single target row has no calorie target, but its
// rating target reads 0 all the same.
TEST_F(IntakeTest, AProfileWithoutTargetRowsShowsARatingTargetOfNought) {
    const auto cy = data.addProfile("Cy", "Noe");
    shell::gUserID = static_cast<std::int16_t>(cy);
    const std::string noRecord = "Error # 3021No current record.";
    for (int k = 0; k < 3; ++k) {
        host.expectMessage(noRecord + " in subLoadProfile2");
    }
    // The profile is loaded by hand, ahead of the screen, so its three messages come before the
    // four of the screen's load.
    shell::Module3::subLoadProfile2();
    host.expectMessage("Error in SubGetTodays2")
        .expectMessage("1" + noRecord + " in subRefreshRecorder")
        .expectMessage("10" + noRecord + " in subRefreshRecorder")
        .expectMessage(noRecord + " in frmFood Load Event");
    auto& screen = open();
    EXPECT_EQ(screen.lblPointsTotal.caption(), "0");
    EXPECT_EQ(screen.lblPoints.caption(), "0");
    host.verify();
}

TEST_F(IntakeTest, ADateChangeReloadsGridTotalsWaterAndRecorder) {
    // The arguments are day, food, portion, meal and the calories of the whole row: 210 stands for
    // both bananas together.
    record(day(10), food::kApple, 1, 1, 95);
    record(day(9), food::kBanana, 2, 1, 210);
    record(day(9), food::kApple, 1, 3, 95);
    // The water row belongs to day(9), while the screen opens on day(10), so the 6 and 2 checked
    // below come from the reload.
    shell::gProfilesDb.execute(
        "INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (?, ?, 6, 2)",
        {ann, day(9)});
    auto& screen = open();
    EXPECT_EQ(screen.grdRecView.rowCount(), 1);
    EXPECT_TRUE(recorderShows(screen, "  95 (Consumed)"));

    screen.dtRecordDate.userSetValue(basic::DateTime{day(9), {}});
    EXPECT_EQ(shell::gRecordDate.date, day(9));
    EXPECT_EQ(screen.grdRecView.rowCount(), 2);
    // Entry 1 of gNutrBars is the calorie bar. Its total is worked out from the foods' own
    // calories and the portions, here two bananas and one apple.
    EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total,
                     2 * calories(food::kBanana) + calories(food::kApple));
    EXPECT_EQ(screen.txtWater.text(), "6");
    EXPECT_EQ(screen.txtCoffee.text(), "2");
    EXPECT_TRUE(recorderShows(screen, "  305 (Consumed)"));
}

TEST_F(IntakeTest, BarLevelItemsRedrawRegisterAndRecorder) {
    record(day(10), food::kApple, 1, 1, 95);
    auto& screen = open();
    pick(screen, "apples", food::kApple);
    struct Case {
        const char* item;
        int barMode;
        int scrollAfter;  // the recorder's scroll position, set to 500 before
    };
    // Holds the size of the recorder's display list for each case in order, so drawn[0] belongs to
    // level 1 and drawn[1] to level 2. Swapping the cases would turn the last comparison round.
    std::vector<std::size_t> drawn;
    for (const Case& c : {Case{"mnuMacroNutrients", 1, 0}, Case{"mnuAllNutrients", 2, 500}}) {
        SCOPED_TRACE(c.item);
        // The scroll bar is moved and both pictures are wiped first, so what is found afterwards
        // comes from the menu choice.
        screen.vsbRecorder.setValue(500);
        screen.picRecorder.cls();
        screen.foodRegister.picRegister.cls();
        host.chooseMenu(*main->menu(c.item));
        EXPECT_EQ(shell::gBarMode, c.barMode);
        EXPECT_EQ(screen.vsbRecorder.value(), c.scrollAfter);
        // The recorder scrolls by moving its picture up: position 500 puts its top at -500. The
        // macro level returns to the top, the full level keeps the position.
        EXPECT_EQ(screen.picRecorder.top(), -c.scrollAfter);
        EXPECT_FALSE(screen.foodRegister.picRegister.canvas().displayList().empty());
        drawn.push_back(screen.picRecorder.canvas().displayList().size());
    }
    EXPECT_LT(drawn[0], drawn[1]);  // four bars draw fewer rows than nineteen
}

TEST_F(IntakeTest, AProfileChangeReloadsTheDayOfTheNewProfile) {
    record(day(10), food::kApple, 1, 1, 95);
    auto& screen = open();
    ASSERT_EQ(screen.grdRecView.rowCount(), 1);
    const auto bob = data.addProfile("Bob", "Jones");
    data.addProfileRow(bob, "2026-01-01", 2500, 180, 120, 170, 18);
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, MealID, FoodCode, Servings) "
        "VALUES (?, ?, 1, ?, 1), (?, ?, 2, ?, 1)",
        {bob, day(10), food::kEgg, bob, day(10), food::kRice});
    // The new id must be set first: bringOpenToolToProfile() takes no argument and brings the open
    // screen to the profile in gUserID.
    shell::gUserID = static_cast<std::int16_t>(bob);
    shell::bringOpenToolToProfile();
    EXPECT_EQ(screen.grdRecView.rowCount(), 2);
    EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total, calories(food::kEgg) + calories(food::kRice));
}

// Each of the three sources holds one match, and the favourite shares code 2001 with the main
// food. Both are listed, so the same food can appear twice under different names.
TEST_F(IntakeTest, SearchTakesCommasAndBlanksAndListsFavouritesUserFoodsThenMainFoods) {
    shell::gFoodDb.execute(
        "INSERT INTO HopDes (FoodCode, FoodName, FoodDesc, Serving_sz, Weight_gm, Calories, "
        "Deleted) VALUES (2001, 'Pie, apple, commercial', 'Pie', '1 piece', 125, 296, '0')");
    addUserFood(100010, "Apple pie of Gran", 150, 400);
    shell::gProfilesDb.execute(
        "INSERT INTO Favorites (UserID, FoodName, FoodCode, Deleted) "
        "VALUES (?, 'Apple pie, my own slice', 2001, '0')",
        {ann});
    auto& screen = open();
    auto& box = screen.finder.cboFoodName;
    // Stray blanks, capitals and another word order: "apple" and "pie" need only occur somewhere
    // in the name, as in "Pie, apple, commercial".
    box.setText(" apple,  PIE ");
    int enter = 13;
    box.onKeyPress(enter);
    ASSERT_EQ(box.listCount(), 3);
    EXPECT_EQ(box.list(0), "Apple pie, my own slice");
    EXPECT_EQ(box.list(1), "Apple pie of Gran");
    EXPECT_EQ(box.list(2), "Pie, apple, commercial");
    EXPECT_EQ(shell::gFoodCode, 2001);  // the first entry is picked at once
    EXPECT_TRUE(screen.cboMealTime.enabled());
    EXPECT_TRUE(screen.cmdSave.enabled());  // Enter enables Record Now
}

// The name holds characters that have a meaning of their own in SQL text or in search patterns:
// the quote, %, [ ], # and *. A search must match them as plain characters.
TEST_F(IntakeTest, SearchWordsAreTakenLiterally) {
    addUserFood(100030, "Mom's 100% [best] pie #1 *", 120, 300);
    auto& screen = open();
    struct Case {
        const char* words;
        bool found;
    };
    // The words that must not match would do so if read as patterns: "10_%" as "100%", "?om" as
    // "Mom", "[b-c]est" as "best". A quote by itself has to find the name rather than break the
    // statement.
    for (const Case& c :
         {Case{"mom's", true}, Case{"100%", true}, Case{"[best]", true}, Case{"#1 *", true},
          Case{"10_%", false}, Case{"?om", false}, Case{"[b-c]est", false}, Case{"'", true}}) {
        SCOPED_TRACE(c.words);
        auto& box = screen.finder.cboFoodName;
        box.setText(c.words);
        host.click(screen.finder.cmdFind);
        EXPECT_EQ(box.list(0) == "Mom's 100% [best] pie #1 *", c.found);
        if (!c.found) {
            EXPECT_EQ(box.list(0), "No matching records. Try again.");
        }
    }
}

// The meal is chosen in steps. The picked food's own last meal comes first, in both modes. Failing
// that, the intake mode takes the last meal of any food, or Lunch; the planner takes the meal of
// the plan's last row, or Mid-Morning Snack. The portion is 1 in each case, even after a last
// portion of 1.5.
TEST_F(IntakeTest, PickPrefillsPortionAndMealByHistoryAndMode) {
    struct Case {
        const char* what;
        const char* mode;
        double lastPortion;  // of the picked food; 0: never recorded
        int lastMealAny;     // of any food; 0: nothing recorded
        int lastPlanMeal;    // of the open plan; 0: empty plan
        const char* portion;
        const char* meal;
    };
    const Case cases[] = {
        {"food last eaten 1.5 at dinner", "FR", 1.5, 0, 0, "1", "Dinner"},
        {"the same in the planner", "MP", 1.5, 0, 0, "1", "Dinner"},
        {"never eaten, last meal breakfast", "FR", 0, 1, 0, "1", "Breakfast"},
        {"nothing recorded yet", "FR", 0, 0, 0, "1", "Lunch"},
        {"planner, empty plan", "MP", 0, 0, 0, "1", "Mid-Morning Snack"},
        {"planner, plan's last row at dinner", "MP", 0, 1, 5, "1", "Dinner"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        shell::gProfilesDb.execute("DELETE FROM UserRecorder");
        shell::gProfilesDb.execute("DELETE FROM UserMealPlan");
        if (c.lastPortion != 0) {
            // Both rows lie on day(2) and differ in their second date. The later one, at meal 5,
            // has to decide: Dinner, not the Breakfast of the row before.
            record(day(2), food::kApple, 3, 1, 95, "", "2026-03-01");
            record(day(2), food::kApple, c.lastPortion, 5, 95, "", "2026-03-02");
        }
        if (c.lastMealAny != 0)
            record(day(2), food::kBanana, 1, c.lastMealAny);
        shell::gMealPlanNumber = 3;
        if (c.lastPlanMeal != 0)
            shell::gProfilesDb.execute(
                "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode) "
                "VALUES (3, ?, ?, ?)",
                {ann, c.lastPlanMeal, food::kBanana});
        auto& screen = open(c.mode);
        pick(screen, "apples", food::kApple);
        EXPECT_EQ(screen.finder.txtServings->text(), c.portion);
        EXPECT_EQ(screen.cboMealTime.text(), c.meal);
    }
}

// User foods have codes from 100000 to 1000000, both ends included; 99999 and 1000001 on either
// side are main foods. The portion multiplies one serving of 113 g and 250 kcal. For 1.5 that is
// 169.5 g, shown as 169 without the fraction, and 375 kcal. A portion that is no number counts as
// 0.
TEST_F(IntakeTest, CodesChooseTheFoodTableAndThePortionScalesGramsAndCalories) {
    struct Case {
        std::int32_t code;
        bool userFood;
        const char* portion;
        const char* grams;
        const char* calories;
    };
    const Case cases[] = {
        {100000, true, "1.5", "169", "375"},
        {1000000, true, "2", "226", "500"},
        {99999, false, "1.5", "169", "375"},
        {1000001, false, "abc", "0", "0"},
    };
    for (const auto& c : cases) {
        if (c.userFood)
            addUserFood(c.code, "Testfood " + std::to_string(c.code), 113, 250);
        else
            shell::gFoodDb.execute(
                "INSERT INTO HopDes (FoodCode, FoodName, Serving_sz, Weight_gm, Calories, "
                "Deleted) VALUES (?, ?, '1 cup', 113, 250, '0')",
                {c.code, "Testfood " + std::to_string(c.code)});
    }
    auto& screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        pick(screen, "testfood", c.code);
        EXPECT_EQ(shell::gIsNewFood, c.userFood);
        screen.finder.txtServings->setText(c.portion);
        EXPECT_EQ(screen.finder.lblGramsBox.caption(), c.grams);
        EXPECT_EQ(screen.finder.lblCaloriesBox.caption(), c.calories);
    }
}

// The pick turns the stored rating into a list entry and a colour. A known rating takes its place
// among the ten entries; other text such as "65" is added as an eleventh, in white. Case counts:
// "acceptable" is not "Acceptable". "Other System" shows as the PR/GI entry and opens the rating
// dialog.
TEST_F(IntakeTest, ThePickShowsAndStoresTheRating) {
    constexpr draw::Color grey = draw::rgb(192, 192, 192);
    constexpr draw::Color white = draw::rgb(255, 255, 255);
    struct Case {
        const char* stored;  // "" : no rating row
        int entries;
        const char* shown;
        draw::Color color;
        const char* kept;  // the stored rating after the pick
        bool ratingDialog;
    };
    const Case cases[] = {
        {"", 10, "Not Rated", grey, "Not Rated", false},
        {"Acceptable", 10, "Acceptable", draw::rgb(0, 255, 0), "Acceptable", false},
        {"65", 11, "65", white, "65", false},
        {"acceptable", 11, "acceptable", white, "acceptable", false},
        {"High", 10, "High", draw::rgb(255, 0, 0), "High", false},
        {"Other System", 10, "PR/GI Rating", white, "Other System", true},
    };
    auto& screen = open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        shell::gProfilesDb.execute("DELETE FROM GlycemicUserRate");
        if (*c.stored != '\0')
            storeUserRate(ann, food::kApple, c.stored);
        // A dialog still loaded from an earlier pick would make the isLoaded() check below
        // meaningless.
        if (auto* dialog = ui::forms().find("frmUserGIRate"))
            dialog->unload();
        pick(screen, "apples", food::kApple);
        auto& rate = screen.finder.comboChooseRate;
        EXPECT_EQ(rate.listCount(), c.entries);
        EXPECT_EQ(rate.list(rate.listIndex()), c.shown);
        EXPECT_EQ(rate.backColor(), c.color);
        EXPECT_EQ(ui::forms().isLoaded("frmUserGIRate"), c.ratingDialog);
        EXPECT_EQ(readUserRate(ann, food::kApple), std::optional<std::string>(c.kept));
        // The pick writes "Not Rated" where there was no row, and adds no second row to an
        // existing one.
        EXPECT_EQ(shell::gProfilesDb.scalar("SELECT COUNT(*) FROM GlycemicUserRate").toInteger(),
                  1);
    }
}

TEST_F(IntakeTest, AFailedRatingStoreKeepsTheOldRating) {
    storeUserRate(ann, food::kApple, "Low");
    auto& screen = open();
    pick(screen, "apples", food::kApple);
    auto& rate = screen.finder.comboChooseRate;
    {
        // The delete has already run when the insert fails, so finding "Low" again shows that the
        // two are undone together. The block ends the fault before the next choice.
        db::ScopedWriteFault fault(2);  // the insert after the delete
        host.expectMessage(
            "The rating could not be stored (error 3051: Injected write failure: statement).  The "
            "food keeps its earlier rating.");
        host.choose(rate, "High");
        EXPECT_TRUE(fault.fired());
    }
    EXPECT_EQ(readUserRate(ann, food::kApple), std::optional<std::string>("Low"));
    // The rating dialog opens; nothing is stored before its Save.
    host.choose(rate, "PR/GI Rating");
    EXPECT_TRUE(ui::forms().isLoaded("frmUserGIRate"));
    EXPECT_EQ(readUserRate(ann, food::kApple), std::optional<std::string>("Low"));
    EXPECT_EQ(rate.backColor(), draw::rgb(255, 255, 255));
}

// Rows entered as meals 5, 1, 3, 1 must come out as 1, 1, 3, 5. The egg on day(9) stays out of the
// grid, the total and the delete.
TEST_F(IntakeTest, GridListsTheDayInMealOrderAndDeletesTheSelectedRows) {
    record(day(10), food::kApple, 1, 5, 95);
    record(day(10), food::kBanana, 1, 1, 105);
    record(day(10), food::kBroccoli, 1, 3, 31);
    record(day(10), food::kRice, 1, 1, 200);
    record(day(9), food::kEgg, 1, 1, 70);
    auto& screen = open();
    auto& grid = screen.grdRecView;
    EXPECT_EQ(gridColumn(grid, "Mealtime"),
              (std::vector<std::string>{"Meal 1", "Meal 1", "Meal 3", "Meal 5"}));
    EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total, calories(food::kApple) + calories(food::kBanana) +
                                                    calories(food::kBroccoli) +
                                                    calories(food::kRice));
    // The selection leaves out row 1, so the delete has to follow the single marks and not a range
    // from first to last.
    for (int row : {0, 2, 3})
        grid.addSelBookmark(grid.rowBookmark(row));
    // Two foods share meal 1 and the test assumes no order between them, so it reads from the grid
    // which one stays.
    const std::string kept = grid.cellValue(1, grid.columnNamed("Food Name")).toTextOrEmpty();
    const auto keptCode =
        static_cast<int>(grid.cellValue(1, grid.columnNamed("Food #")).toInteger());

    host.expectPopup("mnuDeleteSelectedFood", "mnuDeleteThisFood");
    host.mouseDown(grid, ui::mouse::Right);
    EXPECT_TRUE(main->menu("mnuDeleteThisFood")->visible());
    EXPECT_FALSE(main->menu("mnuDeleteExercise")->visible());
    EXPECT_EQ(gridColumn(grid, "Food Name"), std::vector<std::string>{kept});
    EXPECT_TRUE(grid.selBookmarks().empty());
    EXPECT_EQ(
        shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserRecorder WHERE ConDate = ?", {day(10)})
            .toInteger(),
        1);
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserRecorder").toInteger(), 2);
    EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total, calories(keptCode));
}

TEST_F(IntakeTest, OnlyTheRightButtonAlonePopsUpTheDeleteMenu) {
    auto& screen = open();
    struct Case {
        int button;
        bool popup;
    };
    // Right together with Left is a different button value, so the screen has to compare the whole
    // value rather than test for the right button's bit.
    for (const Case& c :
         {Case{ui::mouse::Left, false}, Case{ui::mouse::Middle, false},
          Case{ui::mouse::Right | ui::mouse::Left, false}, Case{ui::mouse::Right, true}}) {
        SCOPED_TRACE(c.button);
        // Counted as a difference, since the popups of the earlier cases stay in the host's list.
        const auto before = host.popups().size();
        if (c.popup)
            host.expectPopup("mnuDeleteSelectedFood", "");
        host.mouseDown(screen.grdRecView, c.button);
        EXPECT_EQ(host.popups().size() - before, c.popup ? 1u : 0u);
    }
}

TEST_F(IntakeTest, AFailedDeleteDeletesNoneAndLeavesGridAndBarsForAnotherTry) {
    for (std::int32_t code : {food::kApple, food::kBanana, food::kRice})
        record(day(10), code, 1, 1);
    auto& screen = open();
    auto& grid = screen.grdRecView;
    for (int row = 0; row < 3; ++row)
        grid.addSelBookmark(grid.rowBookmark(row));
    const double total = shell::gNutrBars[1].Total;
    for (int failing : {1, 2, 3, 4}) {  // each row's delete, then the commit
        SCOPED_TRACE(failing);
        {
            // By the time write 2 or 3 fails, one or two rows are already deleted, and at the
            // commit all three. Each time they must come back.
            db::ScopedWriteFault fault(failing);
            host.expectMessage(
                "The selected foods could not be deleted (error 3051: Injected "
                "write failure: " +
                std::string(failing < 4 ? "statement" : "commit") + ").  Nothing was deleted.");
            mainwindow::mainRoutines().run("RecView.subDeleteSelectedIntake");
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_EQ(grid.rowCount(), 3);
        EXPECT_EQ(shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserRecorder").toInteger(), 3);
        EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total, total);
        EXPECT_EQ(screen.datRecView.recordset().recordCount(), 3);
        EXPECT_EQ(grid.selBookmarks().size(), 3U) << "the selection stays for another try";
    }
    // With no fault the same selection, not marked again, deletes all three rows.
    mainwindow::mainRoutines().run("RecView.subDeleteSelectedIntake");
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserRecorder").toInteger(), 0);
    EXPECT_EQ(grid.rowCount(), 0);
}

TEST_F(IntakeTest, ArrangementStretchesToTheWindowAndKeepsTheMinimumByClass) {
    auto& screen = open();
    // The last four numbers are the outer width and height, then the inner ones. The panel ends at
    // 1740 + 3030 = 4770; the grid starts 20 lower and ends at 4790 + 2110 = 6900, 100 short of
    // the inner height. The grid takes its width from the inner 12000, the register from the outer
    // 12240.
    screen.userGeometry(0, 0, 12240, 7405, 12000, 7000);
    EXPECT_EQ(screen.SSPanel1.top(), 1740);
    EXPECT_EQ(screen.SSPanel1.height(), 3030);
    EXPECT_EQ(screen.grdRecView.height(), 2110);
    EXPECT_EQ(screen.grdRecView.top(), 4790);
    EXPECT_EQ(screen.grdMealPlan.top(), 4790);
    EXPECT_EQ(screen.grdRecView.width(), 12000 - 75);
    EXPECT_EQ(screen.foodRegister.pctQuorlinHolder.width(), 12240 - 200);
    EXPECT_DOUBLE_EQ(screen.grdRecView.column(screen.grdRecView.columnNamed("Food Name")).width,
                     (12000 - 75) / 1.616);
    EXPECT_EQ(screen.grdRecView.column(screen.grdRecView.columnNamed("Portions")).numberFormat,
              "###.0");

    struct Case {
        int resolutionClass;
        double width, height;
    };
    // Classes 1, 4 and 6 accept 8000 by 6000 as it is; classes 2 and 7 hold the window at 9540 by
    // 6615.
    for (const Case& c : {Case{1, 8000, 6000}, Case{4, 8000, 6000}, Case{6, 8000, 6000},
                          Case{2, 9540, 6615}, Case{7, 9540, 6615}}) {
        SCOPED_TRACE(c.resolutionClass);
        shell::gResolutionClass = c.resolutionClass;
        // Starts each class from the same large window, so the second call is a real shrink.
        screen.userGeometry(0, 0, 12240, 7405, 12000, 7000);
        screen.userGeometry(0, 0, 8000, 6000, 7760, 5595);
        EXPECT_EQ(screen.width(), c.width);
        EXPECT_EQ(screen.height(), c.height);
    }
}

TEST_F(IntakeTest, GramLabelsShowOneServingsMacroGrams) {
    addUserFood(100020, "Gramfood", 100, 100);
    // Pairs of nutrient code and grams: 204 is fat, 205 carbohydrate, 203 protein and 221 alcohol.
    // Below 1 the label has two decimals, so 0.5 shows "0.50g." and 0.004 "0.00g."; from 1 on it
    // shows whole grams, 12.4 as "12g.". A food without such rows shows "0g.".
    for (auto [code, value] : {std::pair{204, 0.5}, {205, 0.004}, {203, 1.0}, {221, 12.4}})
        shell::gProfilesDb.execute(
            "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (100020, ?, ?)",
            {code, value});
    addUserFood(100021, "Gramless", 100, 100);
    auto& screen = open();
    struct Case {
        std::int32_t code;
        const char* fat;
        const char* carb;
        const char* protein;
        const char* alcohol;
    };
    for (const Case& c : {Case{100020, "0.50g.", "0.00g.", "1g.", "12g."},
                          Case{100021, "0g.", "0g.", "0g.", "0g."}}) {
        SCOPED_TRACE(c.code);
        pick(screen, c.code == 100020 ? "gramfood" : "gramless", c.code);
        EXPECT_EQ(screen.foodRegister.lblFatGrams->caption(), c.fat);
        EXPECT_EQ(screen.foodRegister.lblCarbGrams->caption(), c.carb);
        EXPECT_EQ(screen.foodRegister.lblProteinGrams->caption(), c.protein);
        EXPECT_EQ(screen.foodRegister.lblAlcoholGrams->caption(), c.alcohol);
    }
}

}  // namespace
}  // namespace tavora::intake::testing

/*
 * Drives the recipe builder through a scripted host and checks what it stores, shows, draws and
 * tells the user. Most tests open the builder on the fixture's recipes, choose one, announce the
 * boxes they expect and then call a command or handler directly; verify afterwards settles whether
 * those boxes came. Results are read back from the recipe and profile databases, from the grid and
 * from the shared nutrient table, whose totals hold one helping of the shown recipe. Since the
 * databases and the shell's globals are shared, several case tables depend on the order of their
 * rows.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "fooddb/user_food_store.h"
#include "intake/frm_change_portion.h"
#include "mainwindow/delete_commands.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/db/fault_injection.h"
#include "platform/draw/draw_test_support.h"
#include "recipe_fixture.h"
#include "recipes/helping_bars.h"
#include "shell/nutrient_table.h"

namespace tavora::recipes {
namespace {

namespace food = testsupport::food;
using testsupport::fixtureFood;

class RecipeBuilderTest : public testing::RecipeTest {};

double nutrient(int code, int nutrCode) {
    // A nutrient that the fixture does not list for a food counts as 0, so foods without a value
    // can still be summed.
    const auto& values = fixtureFood(code).nutrients;
    const auto found = values.find(nutrCode);
    return found == values.end() ? 0 : found->second;
}

double total(int nutrCode) {
    // Reads the shared table that the builder fills, so the result belongs to the recipe summed
    // last. FindNutrient turns the nutrient code into the table index.
    return shell::gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(nutrCode))]
        .Total;
}

TEST_F(RecipeBuilderTest, ActivationShowsTheFirstRecipeAndItsHelpingOfNutrients) {
    // A second recipe is added so that opening on recipe 1 is a real choice and there is another
    // one to switch to.
    addRecipe("Second", 1, {{food::kRice, 1, 100}});
    auto& screen = openBuilder();
    EXPECT_EQ(gRecipeID, 1);
    EXPECT_EQ(screen.sscRecipe.text(), "Fruit Salad");
    EXPECT_EQ(screen.txtHelpings.text(), "2");
    EXPECT_EQ(screen.grdRecipe.rowCount(), 2);
    EXPECT_EQ(screen.grdRecipe.caption(), "Fruit Salad");
    EXPECT_TRUE(screen.cmdScale.enabled());
    // One helping: every ingredient's portions × NutrVal / helpings.
    double fat = 0;
    // The expected fat is worked out from the stored portions and the fixture's values, apart from
    // the builder's own sum. The recipe makes 2 helpings, so an ingredient with 3 portions of 4 g
    // adds 3 × 4 / 2 = 6 g.
    shell::gRecipesDb.forEachRow("SELECT FoodCode, Servings FROM RecipeFood WHERE RecipeID = 1", {},
                                 [&fat](const db::RowView& row) {
                                     fat += row.real(1) *
                                            nutrient(static_cast<int>(row.integer(0)), 204) / 2;
                                 });
    EXPECT_NEAR(total(204), fat, 1e-9);

    // Choosing another recipe keeps an edited preparation; coming back to the
    // screen shows the first recipe again.
    screen.txtRecipePreparation.setText("Peel, slice and toss.");
    host.choose(screen.sscRecipe, "Second");
    EXPECT_EQ(readRecipe(1)->Preparation, "Peel, slice and toss.");
    EXPECT_EQ(screen.txtHelpings.text(), "1");
    EXPECT_EQ(screen.grdRecipe.rowCount(), 1);
    // One portion in one helping leaves the food's own value, with nothing left over from the
    // recipe shown before.
    EXPECT_NEAR(total(204), nutrient(food::kRice, 204), 1e-9);
    screen.Form_Activate();
    EXPECT_EQ(gRecipeID, 1);
}

TEST_F(RecipeBuilderTest, TheHelpingIsSummedOnTheReadNutrientTableAndAFailureIsToldOnce) {
    const struct {
        const char* name;
        bool tableReadBefore;
        bool nutrientRowsReadable;
    } cases[] = {
        {"first screen to need the nutrient table", false, true},
        {"no ingredient's nutrient rows can be read", true, false},
    };
    double fat = 0;
    shell::gRecipesDb.forEachRow("SELECT FoodCode, Servings FROM RecipeFood WHERE RecipeID = 1", {},
                                 [&fat](const db::RowView& row) {
                                     fat += row.real(1) *
                                            nutrient(static_cast<int>(row.integer(0)), 204) / 2;
                                 });
    // The failing case has to come last, because it drops the nutrient table and does not put it
    // back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Emptying the shared table puts the program back to the state before any screen has read
        // it; the builder then has to read it by itself before summing.
        if (!c.tableReadBefore)
            shell::gNutrBars = {};
        if (!c.nutrientRowsReadable) {
            shell::gFoodDb.execute("DROP TABLE HopNut");
            host.expectMessageStartingWith("Error ");
        }
        // The host keeps the messages of earlier cases, so new ones are counted from here.
        const auto shownBefore = host.messages().size();
        auto& screen = openBuilder();
        host.verify();
        if (c.nutrientRowsReadable) {
            EXPECT_EQ(host.messages().size(), shownBefore);
            EXPECT_NEAR(total(204), fat, 1e-9);
        } else {
            ASSERT_EQ(host.messages().size(), shownBefore + 1) << "two ingredients, one box";
            EXPECT_TRUE(host.messages().back().box.text.ends_with(" in subNutSumRec"));
            // The case before left real totals in the table, so 0 shows that they were cleared
            // although the rows could not be read.
            EXPECT_EQ(total(204), 0);
        }
        screen.unload();
    }
}

TEST_F(RecipeBuilderTest, WithoutRecipesNothingCanBeBuiltOrSaved) {
    shell::gRecipesDb.execute("DELETE FROM Recipe");
    auto& screen = openBuilder();
    // An id of -1 stands for no recipe at all.
    EXPECT_EQ(gRecipeID, -1);
    EXPECT_EQ(screen.sscRecipe.text(), "");
    EXPECT_EQ(screen.txtHelpings.text(), "");
    EXPECT_FALSE(screen.cmdScale.enabled());
    // A food and a valid portion are filled in, so the missing recipe is the one reason left to
    // refuse the ingredient.
    pick(screen, fixtureFood(food::kApple).name, food::kApple);
    screen.panel.finder.txtServings->setText("1");
    host.expectMessage("No Recipes to Build\nClick \"New\" to create a recipe");
    screen.cmdAddIngredient_Click();
    host.expectMessage(
        "No Recipe to Save.  Click \"New\" to create a recipe or select an existing recipe from "
        "the dropdown list.");
    screen.cmdSaveAsNew_Click();
    host.verify();
}

TEST_F(RecipeBuilderTest, PortionTextsAreCheckedBeforeAnIngredientIsAdded) {
    struct Case {
        const char* text;
        const char* message;  // nullptr: added
    };
    // The accepted text stands last: once the rice is stored, the checks for a refused portion
    // would find its row. "2x" starts with a number and gets another message than "abc", which has
    // none.
    const Case cases[] = {
        {"", "Please enter a portion amount"},
        {"0", "Please enter a portion amount"},
        {"abc", "Please enter a portion amount"},
        {"2x", "You must enter a decimal portion of this ingredient"},
        {"0.5", nullptr},
    };
    auto& screen = openBuilder();
    pick(screen, fixtureFood(food::kRice).name, food::kRice);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        screen.panel.finder.txtServings->setText(c.text);
        if (c.message != nullptr)
            host.expectMessage(c.message);
        screen.cmdAddIngredient_Click();
        host.verify();
        const auto stored = shell::gRecipesDb.scalar(
            "SELECT Servings FROM RecipeFood WHERE RecipeID = 1 AND FoodCode = ?", {food::kRice});
        // The query gives null while no row for the rice exists, which is how a refused portion is
        // told from a stored one.
        if (c.message != nullptr)
            EXPECT_TRUE(stored.isNull());
        else
            EXPECT_DOUBLE_EQ(stored.toDouble(), 0.5);
    }
    // The two ingredients of the recipe and one rice row: the four refusals left nothing behind in
    // the grid.
    EXPECT_EQ(screen.grdRecipe.rowCount(), 3);
}

TEST_F(RecipeBuilderTest, AnIngredientKeepsItsMacroGramsRoundedHalfToEvenAndIsAddedOnce) {
    auto& screen = openBuilder();
    const double portion = 3;
    pick(screen, fixtureFood(food::kBeer).name, food::kBeer);
    screen.panel.finder.txtServings->setText("3");
    screen.cmdAddIngredient_Click();
    host.expectMessageStartingWith("Item is already an ingredient.");
    // The finder still holds the same food and portion, so this second click tries to add the
    // identical ingredient.
    screen.cmdAddIngredient_Click();
    host.verify();
    EXPECT_EQ(
        count("SELECT count(*) FROM RecipeFood WHERE RecipeID = 1 AND FoodCode = ?", {food::kBeer}),
        1);
    const struct {
        const char* field;
        int nutrCode;
    } macros[] = {{"ProteinGrams", 203}, {"FatGrams", 204}, {"CarbGrams", 205}, {"AlcGrams", 221}};
    for (const auto& macro : macros) {
        SCOPED_TRACE(macro.field);
        const auto stored =
            shell::gRecipesDb.scalar(std::string("SELECT ") + macro.field +
                                         " FROM RecipeFood WHERE RecipeID = 1 AND FoodCode = ?",
                                     {food::kBeer});
        const auto& values = fixtureFood(food::kBeer).nutrients;
        // A macronutrient the food has no value for is stored as NULL, not as 0, so unknown and
        // none stay apart.
        if (values.count(macro.nutrCode) == 0)
            EXPECT_TRUE(stored.isNull());
        else
            EXPECT_EQ(
                stored.toInteger(),
                static_cast<long long>(basic::roundHalfEven(portion * values.at(macro.nutrCode))));
    }
    // The table rounds halves to the even neighbour: 2.5 g × 3 gives 8.
    EXPECT_EQ(basic::roundHalfEven(2.5 * 3), 8);
}

TEST_F(RecipeBuilderTest, ARecipeIsSavedAsOneFoodOfOneHelpingUnderANewCode) {
    const auto id = addRecipe("Big Pot", 4, {{food::kRice, 2, 500}, {food::kBroccoli, 3, 450}});
    auto& screen = openBuilder();
    host.choose(screen.sscRecipe, "Big Pot");
    ASSERT_EQ(gRecipeID, id);
    // The grams are those of the whole pot, 500 + 450. The saved food is one of 4 helpings, so its
    // weight comes from 950 / 4.
    EXPECT_EQ(screen.recipeGramsTotal(), 950);
    // Looks the food up by name and returns code and weight of each match, so a duplicate would
    // show as a second entry.
    const auto saved = [] {
        std::vector<std::pair<long long, double>> foods;
        shell::gProfilesDb.forEachRow(
            "SELECT FoodCode, Weight_gm FROM NewFoodDes WHERE FoodName = 'Big Pot'", {},
            [&foods](const db::RowView& row) { foods.emplace_back(row.integer(0), row.real(1)); });
        return foods;
    };
    screen.cmdSaveAsNew_Click();
    const auto first = saved();
    ASSERT_EQ(first.size(), 1U);
    EXPECT_EQ(first[0].second, 238);  // 237.5 rounded half to even
    screen.cmdSaveAsNew_Click();
    const auto second = saved();
    // Saving again replaces the earlier food: there is still one entry of that name, but under
    // another code.
    ASSERT_EQ(second.size(), 1U);
    EXPECT_NE(second[0].first, first[0].first);

    // A recipe stored with 0 helpings is not saved.
    shell::gRecipesDb.execute("UPDATE Recipe SET Servings = 0 WHERE RecipeID = ?", {id});
    // The builder has the recipe loaded with its old helpings. Going to another recipe and back
    // makes it read the changed row.
    host.choose(screen.sscRecipe, "Fruit Salad");
    host.choose(screen.sscRecipe, "Big Pot");
    host.expectMessage(kHelpingsRefusal);
    screen.cmdSaveAsNew_Click();
    host.verify();
    // Code and weight are both unchanged, so the refusal came before the earlier food was
    // replaced.
    EXPECT_EQ(saved(), second);

    // Renaming the food in the wizard renames the recipe the builder lists.
    auto entry = fooddb::basAdd_Food::readUserFood(static_cast<std::int32_t>(second[0].first));
    entry.FoodName = "Big Family Pot";
    fooddb::basAdd_Food::Save_Food(entry);
    // The name was changed behind the builder's back, so its list is filled again before the new
    // name can be chosen. The id has to be the same as before, which shows a rename and not a new
    // recipe.
    screen.subInitializeRecipe();
    host.choose(screen.sscRecipe, "Big Family Pot");
    EXPECT_EQ(gRecipeID, id);
}

TEST_F(RecipeBuilderTest, RemovingAnIngredientAsksFirst) {
    addRecipe("Empty", 1, {});
    auto& screen = openBuilder();
    // A recipe without ingredients has no grid row that could be selected, so the command asks for
    // one instead of asking to confirm.
    host.choose(screen.sscRecipe, "Empty");
    host.expectMessage("Select an ingredient to remove from recipe");
    screen.subRemoveIngredient();
    host.choose(screen.sscRecipe, "Fruit Salad");
    screen.grdRecipe.setRow(0);
    const std::string name = screen.grdRecipe.rowField(0, "FoodName").toTextOrEmpty();
    // The same question is answered No and then Yes; the row has to survive the first answer and
    // go with the second.
    host.expectMessage("Remove " + name + " from Recipe\nFruit Salad?", ui::Answer::No);
    screen.subRemoveIngredient();
    EXPECT_EQ(screen.grdRecipe.rowCount(), 2);
    host.expectMessage("Remove " + name + " from Recipe\nFruit Salad?", ui::Answer::Yes);
    screen.subRemoveIngredient();
    host.verify();
    EXPECT_EQ(screen.grdRecipe.rowCount(), 1);
    EXPECT_EQ(count("SELECT count(*) FROM RecipeFood WHERE RecipeID = 1"), 1);
}

TEST_F(RecipeBuilderTest, AFailedRemovalOrAdditionIsToldUnlessTheGridFoundNoData) {
    const struct {
        const char* name;
        bool removing;
        int error;
        // The two parts of the message are checked separately: the start carries the error number
        // and text, the end names the procedure. A "no data found" error is passed over in
        // silence.
        const char* toldStart;  // nullptr: nothing told
        const char* toldEnd;
    } cases[] = {
        {"removal, write refused", true, 3051, "Error 3051  Injected write failure",
         " in grdrecipe_MouseUp procedure"},
        {"removal, no data found", true, basic::err::NoDataFound, nullptr, nullptr},
        {"addition, write refused", false, 3051, "Error 3051 Injected write failure",
         " in cmdAddIngredient_Click"},
        {"addition, no data found", false, basic::err::NoDataFound, nullptr, nullptr},
    };
    // One builder serves all four cases. This works because each case fails and leaves the recipe
    // as it was, so the next one starts from the same rows.
    auto& screen = openBuilder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rows = screen.grdRecipe.rowCount();
        const auto shownBefore = host.messages().size();
        if (c.toldStart != nullptr)
            host.expectMessageStartingWith(c.toldStart);
        if (c.removing) {
            screen.grdRecipe.setRow(0);
            host.expectMessage("Remove " +
                                   screen.grdRecipe.rowField(0, "FoodName").toTextOrEmpty() +
                                   " from Recipe\nFruit Salad?",
                               ui::Answer::Yes);
            // The fault is set up right before the command and ends with this block, so it meets
            // neither the preparations nor the checks after it.
            const db::ScopedWriteFault fault(1, c.error);
            screen.subRemoveIngredient();
        } else {
            pick(screen, fixtureFood(food::kRice).name, food::kRice);
            screen.panel.finder.txtServings->setText("1");
            const db::ScopedWriteFault fault(1, c.error);
            screen.cmdAddIngredient_Click();
        }
        host.verify();
        const auto& shown = host.messages();
        // Removing always adds its question, and a told error adds one box more: a refused removal
        // shows two boxes, an addition that finds no data shows none.
        ASSERT_EQ(shown.size(),
                  shownBefore + (c.removing ? 1 : 0) + (c.toldStart != nullptr ? 1 : 0));
        if (c.toldEnd != nullptr) {
            EXPECT_TRUE(shown.back().box.text.ends_with(c.toldEnd)) << shown.back().box.text;
        }
        EXPECT_EQ(screen.grdRecipe.rowCount(), rows);
    }
}

TEST_F(RecipeBuilderTest, AFailingLoadIsToldInItsOwnBoxAndEndsTheLoad) {
    const struct {
        const char* name;
        // Each case breaks the recipe database in its own way, and the damage stays. Renaming a
        // table needs an open database, so the case that closes it comes second.
        void (*damage)();
        const char* toldFirst;  // a box of the initialising before the load's own
        const char* told;
    } cases[] = {
        {"ingredient table missing",
         [] { shell::gRecipesDb.execute("ALTER TABLE RecipeFood RENAME TO Gone"); }, nullptr,
         " K = 0     Error 3078 in subFormLoad [Recipe Form]"},
        {"recipe file closed", [] { shell::gRecipesDb.close(); }, "Error # ",
         " K = 0     Error 3420 in subFormLoad [Recipe Form]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.damage();
        // The mode is emptied first, so that finding it still empty afterwards proves the load
        // stopped before setting it.
        shell::gScreenMode = "";
        if (c.toldFirst != nullptr)
            host.expectMessageStartingWith(c.toldFirst);
        host.expectMessage(c.told);
        auto& screen = openBuilder();
        host.verify();
        EXPECT_EQ(host.messages().back().box.title, ui::ProgramTitle);
        EXPECT_EQ(shell::gScreenMode, "") << "the rest of the load skipped";
        screen.unload();
    }
}

TEST_F(RecipeBuilderTest, APortionChangedInTheGridRedrawsTheHelping) {
    const auto id = addRecipe("Rice bowl", 2, {{food::kRice, 2, 300}});
    auto& screen = openBuilder();
    host.choose(screen.sscRecipe, "Rice bowl");
    const double before = total(208);
    // The handler is registered before the click below, because the dialog opens and has to be
    // answered while that click is still running.
    host.expectModal("frmChangePortion", [this](ui::Form& form) {
        auto& dialog = dynamic_cast<intake::frmChangePortion&>(form);
        EXPECT_EQ(dialog.lblOldPortionAmount.caption(), "2");
        dialog.txtNewPortionAmount.setText("4");
        host.click(dialog.cmdSet);
    });
    ASSERT_TRUE(screen.grdRecipe.userButtonClick(0, screen.grdRecipe.columnNamed("Portions")));
    host.verify();
    EXPECT_EQ(shell::gRecipesDb.scalar("SELECT Servings FROM RecipeFood WHERE RecipeID = ?", {id})
                  .toDouble(),
              4);
    // Nutrients grow in step with the portions. Going from 2 to 4 doubles the calories of a
    // helping, and the 300 g of the row become 600.
    EXPECT_NEAR(total(208), 2 * before, 1e-9);
    EXPECT_EQ(screen.recipeGramsTotal(), 600);
    // The main window's Delete of mode "RR" removes the grid's ingredient.
    host.expectMessage("Remove " + fixtureFood(food::kRice).name + " from Recipe\nRice bowl?",
                       ui::Answer::Yes);
    // The command takes no argument and acts on the open builder's grid, where the rice is the
    // single row. With it gone, the totals have to return to 0.
    mainwindow::mainRoutines().run(mainwindow::deleteRoutines::kIngredient);
    host.verify();
    EXPECT_EQ(screen.grdRecipe.rowCount(), 0);
    EXPECT_EQ(total(208), 0);
}

TEST_F(RecipeBuilderTest, TheHelpingIsDrawnAsOneGlyphStreamAtEitherBarLevel) {
    auto& screen = openBuilder();
    // The bars are text in a font of their own, so filtering by font name parts them from the
    // captions on the same canvas.
    const auto glyphRuns = [&screen] {
        std::vector<draw::TextRun> runs;
        for (const auto& run :
             draw::itemsOf<draw::TextRun>(screen.picHelpingBars.canvas().displayList()))
            if (run.font.name == "QuorlinWide")
                runs.push_back(run);
        return runs;
    };
    // Expected glyphs: whole bars and a partial of every drawn record.
    const auto expectedGlyphs = [](int barMode) {
        std::size_t glyphs = 0;
        for (int i = 2; i <= 35; ++i) {
            const auto& record = shell::gNutrBars[static_cast<std::size_t>(i)];
            if (record.NutrOrder > 22 || record.MyGroup > barMode || record.Val_Bar == 0)
                continue;
            const double bars = record.Total / static_cast<double>(record.Val_Bar);
            const double whole = std::floor(bars);
            glyphs += static_cast<std::size_t>(whole) + (bars - whole >= 0.06 ? 1 : 0);
        }
        return glyphs;
    };
    for (const int barMode : {2, 1}) {
        SCOPED_TRACE(barMode);
        // The level is read when the bars are drawn, so a redraw is enough and the builder need
        // not be opened again.
        shell::gBarMode = barMode;
        screen.subDisplayRecipeBars();
        const auto runs = glyphRuns();
        EXPECT_EQ(runs.size(), expectedGlyphs(barMode));
        ASSERT_FALSE(runs.empty());
        EXPECT_EQ(runs.front().x, 600);
        for (const auto& run : runs)
            EXPECT_LE(run.x, 8500 + 1);
        const auto texts =
            draw::itemsOf<draw::TextRun>(screen.picHelpingBars.canvas().displayList());
        // The header: grams per helping in blue at (100, 25), then the recipe name.
        EXPECT_EQ(texts.front().x, 100);
        // Fruit Salad makes 2 helpings, so the grams of the whole recipe are halved.
        EXPECT_EQ(texts.front().text, basic::format(screen.recipeGramsTotal() / 2.0, "####.#"));
        EXPECT_EQ(texts[1].text, "Fruit Salad");
        // Searching backwards from position 0 can match only at the start, so this checks that the
        // caption begins with "Fat=".
        EXPECT_EQ(screen.lblFatPercent1.caption().rfind("Fat=", 0), 0U);
    }
}

TEST_F(RecipeBuilderTest, LayoutFollowsTheWindowWhileTheMainWindowIsMaximised) {
    ui::Form main("frmZLTMain", ui::FormKind::MdiMain);
    main.setWindowState(ui::WindowState::Maximized);
    // The layout looks at the main window through this global pointer. It points to a local form
    // here, so it is cleared at the end of the test, before the form goes away.
    shell::gMainForm = &main;
    auto& screen = openBuilder();
    screen.setWindowState(ui::WindowState::Normal);
    struct Case {
        int resolutionClass;
        double width;
        double expectedWidth;  // after the minimum size
    };
    // In classes 2, 7 and 12 a width of 9000 is raised to 9540, while classes 1, 4 and 6 keep it.
    // The wide case stands last, because the checks after the loop use the layout it leaves.
    const std::vector<Case> cases{
        {2, 9000, 9540}, {7, 9000, 9540}, {12, 9000, 9540},  {1, 9000, 9000},
        {4, 9000, 9000}, {6, 9000, 9000}, {3, 11730, 11730},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.resolutionClass) + " " + std::to_string(c.width));
        shell::gResolutionClass = c.resolutionClass;
        screen.move(0, 0, c.width, 8000);
        EXPECT_EQ(screen.width(), c.expectedWidth);
        // The grid and the panel leave 200 of the window's width free, and the bars give up
        // another 175, where the scroll bar stands. A window of 9540 gives a grid of 9340 and bars
        // of 9165.
        const double width = c.expectedWidth - 200;
        const auto& grid = screen.grdRecipe;
        EXPECT_EQ(grid.width(), width);
        EXPECT_EQ(screen.SSPanel1.width(), width);
        EXPECT_EQ(screen.picHelpingBars.width(), width - 175);
        EXPECT_EQ(screen.vsbHelpingBars.left(), width - 175);
        EXPECT_EQ(screen.vsbHelpingBars.top(), screen.SSPanel1.top());
        EXPECT_EQ(grid.top(), screen.SSPanel1.top() - screen.pctGramInfoHelping.height() +
                                  screen.SSPanel1.height() + 300);
        // Column widths are fixed fractions of the grid's width, so they grow with the window:
        // "Food #" in a grid of 9340 is 9340 / 9, about 1038.
        for (const auto& [caption, divisor] : std::vector<std::pair<const char*, double>>{
                 {"Food Name", 1.153}, {"Grams", 11.5}, {"Food #", 9}, {"Alcohol grams", 9}})
            EXPECT_DOUBLE_EQ(grid.column(grid.columnNamed(caption)).width, width / divisor)
                << caption;
        EXPECT_FALSE(grid.column(grid.columnNamed("MealID")).visible);
    }
    // A grid 11530 wide gets a "Food Name" column 10000 wide.
    EXPECT_NEAR(screen.grdRecipe.column(0).width, 10000, 1);
    // With the main window in its normal state nothing moves.
    main.setWindowState(ui::WindowState::Normal);
    screen.move(0, 0, 15000, 9000);
    // The width is still the 11730 - 200 of the last case, although the window itself was moved to
    // 15000.
    EXPECT_EQ(screen.grdRecipe.width(), 11530);
    // The builder is closed while the main form still exists, and the pointer is cleared after
    // that.
    screen.unload();
    shell::gMainForm = nullptr;
}

TEST(HelpingSharesTest, SharesAreBareForNoEnergyAndOtherwisePercentages) {
    // With no calories at all there is nothing to divide by, so the labels stand without a number.
    // That differs from a share of zero, which is written as "0.0%".
    EXPECT_EQ(shareTexts({}), (std::array<std::string, 4>{"Fat=", "Carb=", "Pro=", "Alc="}));
    MacroCalories calories;
    // The calories add up to 18 + 32 + 46 + 0 = 96. Fat is 18 / 96 = 18.75%, shown as 18.8;
    // carbohydrate is 32 / 96 = 33.3% and protein 46 / 96 = 47.9%.
    calories.fat = 18;
    calories.carb = 16 * 2;
    calories.protein = 16 * 2 + 14;
    calories.alcohol = 0;
    EXPECT_EQ(shareTexts(calories),
              (std::array<std::string, 4>{"Fat=18.8%", "Carb=33.3%", "Pro=47.9%", "Alc=0.0%"}));
}

}  // namespace
}  // namespace tavora::recipes

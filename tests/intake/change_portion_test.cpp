// Change Portion through the scripted host, on the intake grid, the meal
// plan grid and a grid bound to recipe ingredients: the row scaled once by
// new ÷ old, the refusals that leave the row as it was, and the refresh.

#include <functional>
#include <string>

#include "intake/frm_change_portion.h"
#include "intake/rec_view.h"
#include "intake_fixture.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::intake::testing {
namespace {

// The worked example's row: Portions 2, Calories 250, Grams 113, Fat 9.6,
// Carb. 31, Protein 8.4, Alcohol 0.
struct RowValues {
    double portions, calories, grams, fat, carb, protein;
    // No value means the cell must be null, which is a different expectation from 0.
    std::optional<double> alcohol;
};
constexpr RowValues kExample{2, 250, 113, 9.6, 31, 8.4, 0};

// Reads the first row by column caption, not by field name, so one check serves grids whose tables
// name their fields differently, such as AlcoholGrams and AlcGrams.
void expectRow(ui::Grid& grid, const RowValues& want) {
    const auto cell = [&grid](const char* caption) {
        return grid.cellValue(0, grid.columnNamed(caption));
    };
    EXPECT_DOUBLE_EQ(cell("Portions").toDouble(), want.portions);
    EXPECT_DOUBLE_EQ(cell("Calories").toDouble(), want.calories);
    EXPECT_DOUBLE_EQ(cell("Grams").toDouble(), want.grams);
    // The fat, carbohydrate and protein cells keep their fractions, and scaling to 3 and back to 2
    // can leave a tiny floating-point error, hence the tolerance.
    EXPECT_NEAR(cell("Fat grams").toDouble(), want.fat, 1e-9);
    EXPECT_NEAR(cell("Carb. grams").toDouble(), want.carb, 1e-9);
    EXPECT_NEAR(cell("Protein grams").toDouble(), want.protein, 1e-9);
    if (want.alcohol) {
        EXPECT_DOUBLE_EQ(cell("Alcohol grams").toDouble(), *want.alcohol);
    } else {
        EXPECT_TRUE(cell("Alcohol grams").isNull());
    }
}

// A recipe builder's ingredient grid as the recipe screen binds it.
struct RecipeStandIn : ui::Form {
    RecipeStandIn() : Form("frmRecipeStandIn") {
        // Portions has to come first, because the button is set on column 0 and the tests press it
        // in the column captioned Portions.
        for (const auto& [caption, field] : {std::pair{"Portions", "Servings"},
                                             {"Calories", "Calories"},
                                             {"Grams", "Grams"},
                                             {"Fat grams", "FatGrams"},
                                             {"Carb. grams", "CarbGrams"},
                                             {"Protein grams", "ProteinGrams"},
                                             {"Alcohol grams", "AlcGrams"}})
            grdRecipe.addColumn(caption, field);
        grdRecipe.setColumnButton(0, true);
        grdRecipe.setDataSource(&datRecipe);
        datRecipe.setDatabase(&shell::gRecipesDb);
        datRecipe.setRecordSource("SELECT * FROM RecipeFood");
        // The refresh passed in only counts its calls, so a test can tell that this grid's own
        // refresh ran and how often.
        grdRecipe.onButtonClick = [this](int) {
            showChangePortion(grdRecipe, datRecipe, [this] { ++refreshed; });
        };
    }
    ui::DataControl& datRecipe = add<ui::DataControl>("datRecipe");
    ui::Grid& grdRecipe = add<ui::Grid>("grdRecipe");
    int refreshed = 0;
};

class ChangePortionTest : public IntakeTest {
  protected:
    // Presses the portion button of the grid's first row; `script` runs in the dialog.
    void change(ui::Grid& grid, const std::function<void(frmChangePortion&)>& script) {
        // The expectation is set before the press because the dialog opens and runs inside it. The
        // script may be held by reference for the same reason: it outlives the press.
        host.expectModal("frmChangePortion", [&script](ui::Form& form) {
            script(dynamic_cast<frmChangePortion&>(form));
        });
        ASSERT_TRUE(grid.userButtonClick(0, grid.columnNamed("Portions")));
        host.verify();
    }
    void set(ui::Grid& grid, const char* portion) {
        change(grid, [portion, this](frmChangePortion& dialog) {
            dialog.txtNewPortionAmount.setText(portion);
            host.click(dialog.cmdSet);
        });
    }

    // The row is dated on the day the fixture's clock shows and belongs to Ann, the signed-in
    // user.
    void addIntakeExample() {
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, MealID, FoodCode, Servings, Calories, "
            "Grams, FatGrams, CarbGrams, ProteinGrams, AlcoholGrams) "
            "VALUES (?, '2026-03-10', 1, 9003, 2, 250, 113, 9.6, 31, 8.4, 0)",
            {ann});
    }
};

TEST_F(ChangePortionTest, ScalesTheRowOnceOnEachGrid) {
    struct Case {
        const char* portion;
        RowValues after;
    };
    // Cells are multiplied by new ÷ old, and grams are rounded to a whole number with halves going
    // to the even one: 113 x 1.5 = 169.5 gives 170, and 113 x -0.5 = -56.5 gives -56. Keep "-1"
    // last: going back to 2 from 170 grams gives 113.33, rounded to 113, but from -56 it gives
    // 112, so a later case would not start from the example row.
    const Case cases[] = {
        {"3", {3, 375, 170, 14.4, 46.5, 12.6, 0}},  // 169.5 rounds to 170
        {"2", kExample},                            // the same portion changes nothing
        {"-1", {-1, -125, -56, -4.8, -15.5, -4.2, 0}},
    };
    addIntakeExample();
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlanIndex (UserID, MealPlanName) VALUES (?, 'Week')", {ann});
    // This number and the MealPlanNumber of the row inserted next must agree.
    shell::gMealPlanNumber = 1;
    shell::gProfilesDb.execute(
        "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, FoodCode, Servings, "
        "Calories, Weight_gm, FatGrams, CarbGrams, ProteinGrams, AlcoholGrams) "
        "VALUES (1, ?, 1, 9003, 2, 250, 113, 9.6, 31, 8.4, 0)",
        {ann});
    // The expected totals use the fixture food's own calories per serving, not the 250 stored in
    // the row, so they follow the portion alone.
    const double appleCalories = testsupport::fixtureFood(testsupport::food::kApple).calories;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.portion);
        auto& screen = open("FR");
        set(screen.grdRecView, c.portion);
        expectRow(screen.grdRecView, c.after);
        // The day (then the plan) was summed again with the new portion.
        EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total, appleCalories * c.after.portions);
        set(screen.grdRecView, "2");  // back, for the next case
        // Opening again unloads the intake screen that was open, so the earlier reference must not
        // be used after this.
        auto& planner = open("MP");
        RecView::subShowRecView(planner);
        set(planner.grdMealPlan, c.portion);
        expectRow(planner.grdMealPlan, c.after);
        EXPECT_DOUBLE_EQ(shell::gNutrBars[1].Total, appleCalories * c.after.portions);
        set(planner.grdMealPlan, "2");
    }
}

TEST_F(ChangePortionTest, RefusedPortionsLeaveTheRowAsItWas) {
    struct Case {
        const char* oldPortion;  // nullptr: the cell as stored
        const char* portion;
    };
    // Text that only starts with a number, such as "1/2" or "2x", is refused as a whole. The last
    // two cases have a good new portion but an old one that cannot be divided by: a word and zero.
    const Case cases[] = {{nullptr, "0"},  {nullptr, ""},   {nullptr, "abc"}, {nullptr, "1/2"},
                          {nullptr, "2x"}, {"Label2", "3"}, {"0", "3"}};
    addIntakeExample();
    auto& screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.oldPortion ? c.oldPortion : "2") + " -> " + c.portion);
        change(screen.grdRecView, [&c, this](frmChangePortion& dialog) {
            // Only the dialog's label is changed here. The grid cell still holds 2, so the example
            // row remains the right expectation afterwards.
            if (c.oldPortion != nullptr)
                dialog.lblOldPortionAmount.setCaption(c.oldPortion);
            dialog.txtNewPortionAmount.setText(c.portion);
            // Has to be announced before the click, since the message appears while the click is
            // being handled.
            host.expectMessage("Please enter a portion amount");
            host.click(dialog.cmdSet);
            // A refusal keeps the dialog open with its box emptied for another try, so the script
            // has to leave through the exit button.
            EXPECT_TRUE(dialog.isLoaded());
            EXPECT_EQ(dialog.txtNewPortionAmount.text(), "");
            host.click(dialog.cmdExit);
        });
        expectRow(screen.grdRecView, kExample);
    }
}

TEST_F(ChangePortionTest, ARecipeGridGetsItsOwnRefreshAndEmptyCellsStayEmpty) {
    // Same figures as the intake example except for alcohol, which is NULL and must not turn into
    // 0 when the row is scaled.
    shell::gRecipesDb.execute(
        "INSERT INTO RecipeFood (RecipeID, FoodCode, FoodName, Servings, Calories, Grams, "
        "FatGrams, CarbGrams, ProteinGrams, AlcGrams) "
        "VALUES (1, 9003, 'Apple', 2, 250, 113, 9.6, 31, 8.4, NULL)");
    open();
    // Kept from before the change to show that scaling a recipe row does not sum the day again.
    // The intake screen is opened first so that it is loaded while the recipe grid is changed.
    const double dayCalories = shell::gNutrBars[1].Total;
    auto& recipe = ui::forms().get<RecipeStandIn>();
    recipe.datRecipe.refresh();
    set(recipe.grdRecipe, "3");
    expectRow(recipe.grdRecipe, {3, 375, 170, 14.4, 46.5, 12.6, std::nullopt});
    // Exactly one refresh is expected for one accepted portion.
    EXPECT_EQ(recipe.refreshed, 1);
    EXPECT_EQ(shell::gNutrBars[1].Total, dayCalories);
}

}  // namespace
}  // namespace tavora::intake::testing

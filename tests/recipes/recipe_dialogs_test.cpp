/*
 * Drives the scaling, deleting and new-recipe dialogs through a scripted host, then checks the
 * rows left in the recipes database and what the builder screen shows. A test stores its recipes
 * with plain SQL, opens the builder and chooses one of them. The answers to a modal dialog and its
 * message boxes are queued before the call that raises them, because the dialog runs to its end
 * inside that call. The builder and the dialogs share gRecipeID and the recipe tables, so both are
 * checked after a dialog closes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/basic/numeric.h"
#include "platform/db/fault_injection.h"
#include "recipe_fixture.h"
#include "recipes/recipe_dialogs.h"

namespace tavora::recipes {
namespace {

namespace food = testsupport::food;

constexpr const char* kConfirmDelete =
    "If more than one person is using this software, any recipes you delete will be deleted for "
    "every user on this program.  Do you want to continue?";

class RecipeDialogTest : public testing::RecipeTest {
  protected:
    // FatGrams is read as an integer while the other three columns are real, so scaling has to
    // round it and the tests compare it differently.
    struct IngredientValues {
        double servings, calories, grams;
        long long fatGrams;
        // Compares the doubles exactly, which suits the checks that nothing changed. Scaled values
        // are compared field by field instead.
        bool operator==(const IngredientValues&) const = default;
    };
    // Rows come back in rowid order, so an index means the same ingredient before and after a
    // scaling, provided the rows are updated in place.
    std::vector<IngredientValues> ingredients(std::int32_t id) {
        std::vector<IngredientValues> rows;
        shell::gRecipesDb.forEachRow(
            "SELECT Servings, Calories, Grams, FatGrams FROM RecipeFood WHERE RecipeID = ? "
            "ORDER BY rowid",
            {id}, [&rows](const db::RowView& row) {
                rows.push_back({row.real(0), row.real(1), row.real(2), row.integer(3)});
            });
        return rows;
    }
    double helpingsOf(std::int32_t id) {
        return shell::gRecipesDb.scalar("SELECT Servings FROM Recipe WHERE RecipeID = ?", {id})
            .toDouble();
    }
    // Opens the scaling dialog over the builder and answers it.
    void scale(frmRecipe& screen, const std::string& text, bool scaleIngredients,
               const char* refusal = nullptr) {
        // The handler runs while the click on cmdScale is still in progress, so the references it
        // captures are alive when it is called.
        host.expectModal("frmScaleHelpings", [&](ui::Form& form) {
            auto& dialog = dynamic_cast<frmScaleHelpings&>(form);
            dialog.Text1.setText(text);
            dialog.Check1.setValue(scaleIngredients ? 1 : 0);
            // Has to be queued before OK is clicked, since the message appears during that click.
            if (refusal != nullptr)
                host.expectMessageStartingWith(refusal);
            host.click(dialog.cmdOK);
            // A refused OK leaves the dialog open; without Cancel the modal call would not come to
            // an end.
            if (refusal != nullptr)
                host.click(dialog.cmdCancel);
        });
        host.click(screen.cmdScale);
        host.verify();
    }
};

// The typed text is read leniently here: the leading number counts and is rounded half to even, so
// 2.5 gives 2, 3.5 gives 4 and "4 apples" gives 4. Whatever comes out below one is refused, which
// covers "0", "-2", an empty box and plain words.
TEST_F(RecipeDialogTest, ScalingSetsWholeHelpingsAndScalesEveryColumnWhenTicked) {
    struct Case {
        const char* text;
        bool ticked;
        double helpings;  // 0: refused
    };
    const Case cases[] = {
        {"3", true, 3},    {"3", false, 3},       {"2.5", true, 2},
        {"3.5", false, 4}, {"4 apples", true, 4}, {"0", true, 0},
        {"", true, 0},     {"abc", false, 0},     {"-2", true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.ticked ? " ticked" : ""));
        const auto id = addRecipe("Stew", 2, {{food::kRice, 2, 300}, {food::kBroccoli, 1, 91}});
        auto& screen = openBuilder();
        host.choose(screen.sscRecipe, "Stew");
        const auto before = ingredients(id);
        // The two ingredients weigh 300 and 91 grams, so 2 helpings give about 195.5 grams each.
        // Scaling with the box ticked has to keep this figure.
        const double perHelpingGrams = screen.recipeGramsTotal() / 2.0;
        scale(screen, c.text, c.ticked,
              c.helpings == 0 ? "Helpings must be a whole number" : nullptr);
        if (c.helpings == 0) {
            // A refusal must leave both tables untouched, even where the box was ticked.
            EXPECT_EQ(helpingsOf(id), 2);
            EXPECT_EQ(ingredients(id), before);
        } else {
            EXPECT_EQ(helpingsOf(id), c.helpings);
            EXPECT_EQ(screen.txtHelpings.text(), std::to_string(static_cast<int>(c.helpings)));
            EXPECT_EQ(gRecipeID, id);
            // The flag must be down again once the dialog has closed, or the builder would still
            // count as being scaled.
            EXPECT_FALSE(gRecipeScaling);
            const auto after = ingredients(id);
            // The factor comes from the rounded helpings, not from the typed text: "2.5" ticked
            // becomes 2 helpings and a factor of 2 / 2 = 1, so its ingredients stay as they were.
            // Without the tick the helpings change alone.
            const double factor =
                c.ticked ? static_cast<double>(static_cast<float>(c.helpings / 2)) : 1;
            ASSERT_EQ(after.size(), before.size());
            for (std::size_t i = 0; i < after.size(); ++i) {
                EXPECT_DOUBLE_EQ(after[i].servings, before[i].servings * factor);
                EXPECT_DOUBLE_EQ(after[i].grams, before[i].grams * factor);
                // addRecipe stores 10 for each ingredient, so 3 helpings in place of 2 give 10 *
                // 1.5 = 15.
                EXPECT_EQ(after[i].fatGrams,
                          static_cast<long long>(basic::roundHalfEven(10 * factor)));
            }
            if (c.ticked) {
                EXPECT_NEAR(screen.recipeGramsTotal() / c.helpings, perHelpingGrams, 1);
            }
        }
        // The drop-down still follows the user's choice afterwards.
        host.choose(screen.sscRecipe, "Fruit Salad");
        EXPECT_EQ(gRecipeID, 1);
        // Removes the recipe before the next case adds another "Stew"; two of that name would make
        // the choice by name ambiguous.
        shell::gRecipesDb.execute("DELETE FROM RecipeFood WHERE RecipeID = ?", {id});
        shell::gRecipesDb.execute("DELETE FROM Recipe WHERE RecipeID = ?", {id});
        screen.unload();  // the next case opens the builder afresh
    }
}

// Both dialogs change several rows for one click. When a write fails in between, the tables must
// read as before, with no half-scaled or half-deleted recipe left behind.
TEST_F(RecipeDialogTest, AFailedWriteLeavesTheRecipesAsTheyWere) {
    addRecipe("Stew", 2, {{food::kRice, 2, 300}, {food::kBroccoli, 1, 91}});
    addRecipe("Soup", 3, {{food::kBroccoli, 2, 182}});
    auto& screen = openBuilder();
    host.choose(screen.sscRecipe, "Stew");
    const std::string before = snapshot();
    {
        // The fault lives in a block of its own, so it is gone before the snapshot below is taken.
        const db::ScopedWriteFault fault(2);
        // The error message takes the place of a refusal: the helper expects it after OK and then
        // cancels the dialog, which is still open.
        scale(screen, "4", true, "Error");
    }
    EXPECT_EQ(snapshot(), before);
    {
        const db::ScopedWriteFault fault(3);
        host.expectModal("frmDeleteRecipe", [&](ui::Form& form) {
            auto& dialog = dynamic_cast<frmDeleteRecipe&>(form);
            // Selects Fruit Salad, Stew and Soup together, so that the delete spans several
            // recipes and their ingredients.
            for (int row = 0; row < dialog.ssgDeleteRecipe.rowCount(); ++row)
                dialog.ssgDeleteRecipe.userSelectRow(row, true);
            // The messages are queued in the order they appear: the question first, then the error
            // once the delete has begun.
            host.expectMessage(kConfirmDelete, ui::Answer::Yes);
            host.expectMessageStartingWith("Error");
            host.click(dialog.cmdDelete);
            host.click(dialog.cmdCancel);
        });
        shell::screens().show("frmDeleteRecipe", ui::ShowMode::Modal);
        host.verify();
    }
    EXPECT_EQ(snapshot(), before);
}

// A scaling factor is new helpings over old, and there is none when the old value is 0. Ticking
// the box is therefore refused, while setting the helpings alone works. The refused attempt comes
// first and must leave 0 for the second one to start from.
TEST_F(RecipeDialogTest, ARecipeStoredWithoutHelpingsGetsHelpingsButIsNotScaled) {
    const auto id = addRecipe("Old", 0, {{food::kRice, 2, 300}});
    auto& screen = openBuilder();
    host.choose(screen.sscRecipe, "Old");
    const auto before = ingredients(id);
    scale(screen, "3", true, "This recipe is stored without helpings");
    EXPECT_EQ(helpingsOf(id), 0);
    scale(screen, "3", false);
    EXPECT_EQ(helpingsOf(id), 3);
    EXPECT_EQ(ingredients(id), before);
    EXPECT_EQ(screen.txtHelpings.text(), "3");
}

TEST_F(RecipeDialogTest, DeletingSelectedRecipesTakesTheirIngredientsAndNothingElse) {
    std::vector<std::int32_t> ids;
    for (const char* name : {"A", "B", "C", "D"})
        ids.push_back(addRecipe(name, 1, {{food::kRice, 1, 100}, {food::kApple, 1, 50}}));
    // Moves B from profile 7 to profile 8. It is still listed and deleted, as the confirmation
    // warns.
    shell::gRecipesDb.execute("UPDATE Recipe SET ProfileID = 8 WHERE RecipeID = ?", {ids[1]});
    auto& screen = openBuilder();
    // A is among the recipes deleted below, so the builder loses the one it is showing.
    host.choose(screen.sscRecipe, "A");
    host.expectModal("frmDeleteRecipe", [&](ui::Form& form) {
        auto& dialog = dynamic_cast<frmDeleteRecipe&>(form);
        auto& grid = dialog.ssgDeleteRecipe;
        // The four new recipes follow Fruit Salad, which is row 0.
        ASSERT_EQ(grid.rowCount(), 5);
        EXPECT_FALSE(grid.column(0).visible);
        EXPECT_TRUE(grid.column(1).visible);
        EXPECT_TRUE(grid.column(3).visible);
        for (int row = 1; row <= 3; ++row)  // A, B (another profile's) and C
            grid.userSelectRow(row, true);
        host.expectMessage(kConfirmDelete, ui::Answer::Yes);
        host.click(dialog.cmdDelete);
        // The grid is brought up to date while the dialog stays open; Fruit Salad and D remain.
        EXPECT_EQ(grid.rowCount(), 2);
        host.click(dialog.cmdCancel);
    });
    shell::screens().show("frmDeleteRecipe", ui::ShowMode::Modal);
    host.verify();
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(count("SELECT count(*) FROM Recipe WHERE RecipeID = ?", {ids[i]}), 0);
        EXPECT_EQ(count("SELECT count(*) FROM RecipeFood WHERE RecipeID = ?", {ids[i]}), 0);
    }
    EXPECT_EQ(count("SELECT count(*) FROM RecipeFood WHERE RecipeID = ?", {ids[3]}), 2);
    EXPECT_EQ(count("SELECT count(*) FROM RecipeFood WHERE RecipeID = 1"), 2);
    // The builder chose its recipe anew.
    EXPECT_EQ(gRecipeID, 1);
}

TEST_F(RecipeDialogTest, NewRecipeDialogEnablesDoneAndStepsItsOwnCounter) {
    auto& screen = openBuilder();
    // This dialog is not modal: the click returns with it loaded, and the test works on it
    // directly.
    screen.cmdNewRecipe_Click();
    auto& dialog = ui::forms().get<frmRecProps>();
    EXPECT_EQ(dialog.txtRecHelpings.text(), "1");
    EXPECT_FALSE(dialog.cmdRecDone.enabled());
    struct Step {
        const char* box;  // "name", "desc", "helpings", "up", "down"
        const char* text;
        bool doneEnabled;
        const char* helpings;
    };
    // Done needs text in all three boxes. The spin button counts on its own from 1, does not go
    // below 1 and ignores what is typed: after "6" is typed, up shows 2, not 7. Once the box is
    // emptied, the next up shows 3 and enables Done again.
    const Step steps[] = {
        {"name", "Chili", false, "1"}, {"desc", "Hot", true, "1"}, {"down", "", true, "1"},
        {"helpings", "6", true, "6"},  {"up", "", true, "2"},      {"helpings", "", false, ""},
        {"up", "", true, "3"},         {"name", "", false, "3"},   {"name", "Chili", true, "3"},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(std::string(step.box) + " " + step.text);
        const std::string box = step.box;
        if (box == "name")
            dialog.txtRecName.setText(step.text);
        else if (box == "desc")
            dialog.txtRecDesc.setText(step.text);
        else if (box == "helpings")
            dialog.txtRecHelpings.setText(step.text);
        else
            dialog.SpinButton1.userSpin(box == "up");
        EXPECT_EQ(dialog.cmdRecDone.enabled(), step.doneEnabled);
        EXPECT_EQ(dialog.txtRecHelpings.text(), step.helpings);
    }
    dialog.txtRecHelpings.setText("3");
    host.click(dialog.cmdRecDone);
    EXPECT_FALSE(ui::forms().isLoaded("frmRecProps"));
    // The window system makes the builder active again: that is no
    // activation of a child window, so the new recipe stays shown.
    screen.userActivate();
    // The highest id is the recipe just stored.
    const auto id = static_cast<std::int32_t>(
        count("SELECT max(RecipeID) FROM Recipe WHERE RecipeName = 'Chili'"));
    EXPECT_EQ(gRecipeID, id);
    EXPECT_EQ(screen.sscRecipe.text(), "Chili");
    EXPECT_EQ(screen.grdRecipe.caption(), "Chili");
    EXPECT_EQ(screen.grdRecipe.rowCount(), 0);
    EXPECT_EQ(screen.txtHelpings.text(), "3");
    EXPECT_EQ(screen.txtRecipePreparation.text(), "Type preparation instructions here!");
    EXPECT_EQ(count("SELECT ProfileID FROM Recipe WHERE RecipeID = ?", {id}), 7);
    // An ingredient now goes to the new recipe.
    pick(screen, testsupport::fixtureFood(food::kRice).name, food::kRice);
    // pick has already set the food code; the servings must be in the box before the ingredient is
    // added.
    screen.panel.finder.txtServings->setText("1");
    screen.cmdAddIngredient_Click();
    EXPECT_EQ(count("SELECT count(*) FROM RecipeFood WHERE RecipeID = ?", {id}), 1);
}

TEST_F(RecipeDialogTest, DoneTakesOnlyAWholeNumberOfHelpingsOfAtLeastOne) {
    struct Case {
        const char* text;
        int stored;  // 0: refused
    };
    // Stricter than the scaling dialog: "2.5" and "3 people" are refused here instead of being
    // rounded or cut short. Blanks around the digits are accepted, but a sign, an exponent or a
    // number as large as 40000 is not.
    const Case cases[] = {
        {"3", 3}, {" 12 ", 12}, {"2.5", 0}, {"1.5", 0}, {"3 people", 0}, {"1e1", 0},
        {"0", 0}, {"-2", 0},    {"+2", 0},  {"", 0},    {"40000", 0},
    };
    auto& screen = openBuilder();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        // Counted afresh for each case, because the accepted ones add a recipe that stays in the
        // table.
        const auto recipes = count("SELECT count(*) FROM Recipe");
        screen.cmdNewRecipe_Click();
        auto& dialog = ui::forms().get<frmRecProps>();
        dialog.txtRecName.setText("Chili");
        dialog.txtRecDesc.setText("Hot");
        dialog.txtRecHelpings.setText(c.text);
        if (c.stored == 0)
            host.expectMessage(kTypedHelpingsRefusal);
        // An empty box leaves Done disabled; its handler refuses all the same.
        if (dialog.cmdRecDone.enabled())
            host.click(dialog.cmdRecDone);
        else
            dialog.cmdRecDone_Click();
        host.verify();
        if (c.stored == 0) {
            EXPECT_EQ(count("SELECT count(*) FROM Recipe"), recipes);
            EXPECT_TRUE(ui::forms().isLoaded("frmRecProps"));
            // The focus returns to the box at fault, so the user can type again at once.
            EXPECT_TRUE(dialog.txtRecHelpings.hasFocus());
            host.click(dialog.cmdRecCancel);
        } else {
            EXPECT_FALSE(ui::forms().isLoaded("frmRecProps"));
            // After an accepted Done, gRecipeID is the id of the new recipe.
            EXPECT_EQ(count("SELECT Servings FROM Recipe WHERE RecipeID = ?", {gRecipeID}),
                      c.stored);
            EXPECT_EQ(screen.txtHelpings.text(), std::to_string(c.stored));
        }
    }
}

}  // namespace
}  // namespace tavora::recipes

/*
 * Drives the pantry form as a user would, with clicks, tabs and grid selections sent through a
 * scripted host, and checks the grid, the buttons, the food register and the stored rows. Each
 * test opens the form through the screen registry after the fixture has added favourites for two
 * profiles. The tests cover switching lists and tabs, editing a new food, hiding foods and the
 * finder. Expected messages and dialogs are announced to the host before the action that raises
 * them and verified afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "fooddb/frm_add_food.h"
#include "fooddb/frm_food_qbf.h"
#include "fooddb/frm_pantry.h"
#include "fooddb/pantry_lists.h"
#include "fooddb/screens.h"
#include "fooddb_fixture.h"
#include "mainwindow/delete_commands.h"
#include "mainwindow/main_routines.h"
#include "platform/db/fault_injection.h"
#include "platform/draw/draw_test_support.h"
#include "platform/ui/forms.h"
#include "shell/screen_openers.h"

namespace tavora::fooddb {
namespace {

using namespace testsupport::food;

// Back colour of the button whose list is showing; the other two must not have it.
constexpr ui::Color kChosen = ui::rgb(255, 224, 192);

// Supplies favourites for both profiles and helpers that read the grid or select in it by food
// name.
class PantryTest : public testing::FoodDbTest {
  protected:
    // The base part opens the profiles database used below, and the screens have to be registered
    // before open() can ask for the form by name.
    void SetUp() override {
        FoodDbTest::SetUp();
        addScreens(shell::screens());
        // Both profiles get the same four favourites under different codes, 1016 and 1017 for the
        // cheese, for instance. "corn chips" is in lower case to show that the tabs ignore case,
        // and the one served as a "Recipe Helping" never appears in the expected lists.
        for (const std::int32_t user : {kAnn, kBo}) {
            shell::gProfilesDb.execute(
                "INSERT INTO Favorites (UserID, FoodCode, FoodName, Serving_sz, Deleted) VALUES "
                "(?, ?, 'Cheddar cheese', '1 oz', '0'), (?, ?, 'corn chips', '1 oz', '0'), "
                "(?, ?, 'Apple pie', '1 slice', '0'), (?, ?, 'Chili', 'Recipe Helping', '0')",
                {user, 1009 + user, user, 2000 + user, user, 3000 + user, user, 4000 + user});
        }
    }
    frmPantry& open() { return static_cast<frmPantry&>(shell::screens().show("frmPantry")); }
    // Joins the rows in grid order with a semicolon after each, so one comparison covers both
    // content and sorting. The column is looked up by its heading, not by a fixed index.
    std::string names(const frmPantry& pantry) const {
        std::string all;
        const int column = pantry.grdFoods.columnNamed("Food Name");
        for (int row = 0; row < pantry.grdFoods.rowCount(); ++row)
            all += pantry.grdFoods.cellText(row, column) + ";";
        return all;
    }
    // Selects the first row with exactly this name; extend adds it to the selection instead of
    // replacing it. A name that is not listed fails the test but lets it run on.
    void select(frmPantry& pantry, const std::string& name, bool extend = false) {
        const int column = pantry.grdFoods.columnNamed("Food Name");
        for (int row = 0; row < pantry.grdFoods.rowCount(); ++row) {
            if (pantry.grdFoods.cellText(row, column) == name) {
                pantry.grdFoods.userSelectRow(row, extend);
                return;
            }
        }
        ADD_FAILURE() << name << " not listed";
    }
};

TEST_F(PantryTest, ListsAndTabsShowTheirFoods) {
    auto& pantry = open();
    EXPECT_EQ(shell::gScreenMode, "PN");
    EXPECT_EQ(pantry.SSTab1.selectedIndex(), kAllTab);
    EXPECT_EQ(pantry.grdFoods.caption(), "Main Foods");
    EXPECT_EQ(pantry.cmdFoodOption[0].backColor(), kChosen);
    EXPECT_FALSE(pantry.cmdEditNewFood.enabled());
    struct Case {
        int list;  // -1: keep the list
        int tab;
        const char* title;
        const char* expected;
    };
    // The cases build on each other: -1 keeps the list chosen by an earlier row. Letter tabs are
    // numbered from A, so 'C' - 'A' is tab 2.
    const Case cases[] = {
        {0, kAllTab, "Main Foods",
         "Apples, raw, with skin;Bananas, raw;Beer, regular, all;Broccoli, raw;Butter, salted;"
         "Chicken, broilers or fryers, breast, meat only, raw;Egg, whole, raw, fresh;"
         "Rice, white, long-grain, raw;Tea, black, brewed;"},
        {-1, 'B' - 'A', "Main Foods",
         "Bananas, raw;Beer, regular, all;Broccoli, raw;Butter, salted;"},
        {1, 'C' - 'A', "Favorite Foods", "Cheddar cheese;corn chips;"},
        {-1, kAllTab, "Favorite Foods", "Apple pie;Cheddar cheese;corn chips;"},
        {2, kAllTab, "New Foods", "Fruit Salad;Grandma's Oat Cookie;Protein Shake Mix;"},
        {-1, 'F' - 'A', "New Foods", ""},
        {-1, 'G' - 'A', "New Foods", "Grandma's Oat Cookie;"},
    };
    for (const auto& c : cases) {
        // The tab is set before the list button is clicked, so the click has to respect the tab
        // already chosen.
        pantry.SSTab1.userSelect(c.tab);
        if (c.list >= 0)
            host.click(pantry.cmdFoodOption[c.list]);
        EXPECT_EQ(pantry.grdFoods.caption(), c.title) << c.tab;
        EXPECT_EQ(names(pantry), c.expected) << c.title << " tab " << c.tab;
        // Skipped for rows that keep the list; otherwise exactly the clicked button must be
        // highlighted.
        for (int i = 0; c.list >= 0 && i < 3; ++i)
            EXPECT_EQ(pantry.cmdFoodOption[i].backColor() == kChosen, i == c.list);
    }
}

// The edit button depends on a mouse press in the grid while the list of new foods is showing. A
// main food leaves it off.
TEST_F(PantryTest, EditNewFoodFollowsTheListAndOpensTheWizard) {
    auto& pantry = open();
    host.click(pantry.cmdFoodOption[2]);
    select(pantry, "Grandma's Oat Cookie");
    host.mouseDown(pantry.grdFoods, ui::mouse::Left);
    EXPECT_TRUE(pantry.cmdEditNewFood.enabled());
    host.click(pantry.cmdEditNewFood);
    // Looks the wizard up among the open forms, so null means that the click opened nothing.
    auto* wizard = ui::forms().find<frmAdd_Food>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_EQ(wizard->txtFoodCode.text(), std::to_string(kOatCookie));
    wizard->unload();

    host.click(pantry.cmdFoodOption[0]);
    EXPECT_FALSE(pantry.cmdEditNewFood.enabled()) << "choosing a list switches it off";
    select(pantry, "Bananas, raw");
    host.mouseDown(pantry.grdFoods, ui::mouse::Left);
    EXPECT_FALSE(pantry.cmdEditNewFood.enabled());
    // The register is a separate feature of the same form: the button must switch the shared flag
    // on and draw the selected food.
    host.click(pantry.cmdViewQuorlin);
    EXPECT_TRUE(shell::gRegisterActive);
    EXPECT_FALSE(pantry.foodRegister.picRegister.canvas().displayList().empty());
}

// Hiding flags the food as deleted in the food database, so it affects every profile, while
// removing a favourite touches only the current user's row.
TEST_F(PantryTest, HidingSelectedFoodsIsSeenByEveryProfileAndFailsWhole) {
    auto& pantry = open();
    select(pantry, "Bananas, raw");
    select(pantry, "Broccoli, raw", true);
    // A failed write hides nothing.
    {
        // The fault lasts until the end of this block, so the same command can succeed further
        // down. With two foods selected, a failed write must leave both in the list.
        db::ScopedWriteFault fault(2);
        host.expectMessageStartingWith("Error # 3051");
        mainwindow::mainRoutines().run(mainwindow::deleteRoutines::kPantryFood);
        host.verify();
    }
    EXPECT_NE(names(pantry).find("Bananas"), std::string::npos);
    EXPECT_NE(names(pantry).find("Broccoli"), std::string::npos);

    // Selects both again, so the second attempt does not depend on what the failed one left
    // selected.
    select(pantry, "Bananas, raw");
    select(pantry, "Broccoli, raw", true);
    mainwindow::mainRoutines().run(mainwindow::deleteRoutines::kPantryFood);
    EXPECT_EQ(names(pantry).find("Bananas"), std::string::npos);
    EXPECT_EQ(names(pantry).find("Broccoli"), std::string::npos);
    EXPECT_TRUE(pantry.grdFoods.selBookmarks().empty());
    // Checks the stored flag as well as the grid; the rows stay in HopDes with Deleted set to '1'.
    EXPECT_EQ(count(shell::gFoodDb,
                    "SELECT count(*) FROM HopDes WHERE Deleted = '1' AND "
                    "FoodCode IN (?, ?)",
                    {kBanana, kBroccoli}),
              2);
    // Another profile sees the same main foods hidden; favourites stay per profile.
    pantry.unload();
    // The user changes between unload and open, so the new form starts under the other profile.
    shell::gUserID = kBo;
    auto& other = open();
    EXPECT_EQ(names(other).find("Bananas"), std::string::npos);
    host.click(other.cmdFoodOption[1]);
    select(other, "Apple pie");
    host.click(other.cmdDeleteFood);
    EXPECT_EQ(names(other), "Cheddar cheese;corn chips;");
    other.unload();
    // Back to the first profile, whose own row for the pie must have survived the other's
    // deletion.
    shell::gUserID = kAnn;
    auto& first = open();
    host.click(first.cmdFoodOption[1]);
    EXPECT_EQ(names(first), "Apple pie;Cheddar cheese;corn chips;");
}

// The register names the food of the grid's selection: once the selected
// foods are hidden nothing is selected, and the register and its listing
// show no food, whichever food they showed before.
TEST_F(PantryTest, HidingFoodsLeavesTheRegisterWithoutAFood) {
    struct Case {
        const char* name;
        const char* shown;   // clicked in a cell: the register shows it
        const char* hidden;  // picked by its selector, then hidden
    };
    // Hiding the shown food and hiding a different one must end alike. The form stays open between
    // the cases, so Bananas is already gone in the second.
    const Case cases[] = {
        {"another row hidden", "Beer, regular, all", "Bananas, raw"},
        {"the shown row hidden", "Broccoli, raw", "Broccoli, raw"},
    };
    auto& pantry = open();
    auto& reg = pantry.foodRegister;
    const auto registerText = [&reg] {
        std::string all;
        for (const auto& run : draw::itemsOf<draw::TextRun>(reg.picRegister.canvas().displayList()))
            all += run.text;
        return all;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        select(pantry, c.shown);
        host.click(pantry.grdFoods);
        // Makes sure the register really shows the food and, below, that its listing is open;
        // otherwise the empty result at the end would prove nothing.
        ASSERT_NE(registerText().find(c.shown), std::string::npos);
        host.mouseDown(reg.picRegister, ui::mouse::Left);
        ASSERT_TRUE(reg.fraNutrList.visible());
        // Moves the selection without a click in a cell, so the food shown and the food to be
        // hidden can differ.
        select(pantry, c.hidden);
        host.click(pantry.cmdDeleteFood);
        EXPECT_EQ(names(pantry).find(c.hidden), std::string::npos);
        EXPECT_TRUE(pantry.grdFoods.selBookmarks().empty());
        EXPECT_EQ(registerText(), "");
        EXPECT_FALSE(reg.fraNutrList.visible());
    }
}

// Choosing the find tab opens the finder as a modal form. The scripted answer has to be queued
// first, because the form runs and closes inside the call that opens it.
TEST_F(PantryTest, TheFindTabRunsTheFinderAndCancelKeepsTheList) {
    auto& pantry = open();
    host.expectModal("frmFood_QBF", [this](ui::Form& form) {
        auto& finder = static_cast<frmFood_QBF&>(form);
        host.choose(finder.cboTextOper1, "Contains");
        // Emptied first so that the typed "raw" is the whole search text; the result then lists
        // the main foods with "raw" anywhere in the name.
        finder.txtFoodName.setText("");
        host.type(finder.txtFoodName, "raw");
        host.click(finder.cmdOK);
    });
    pantry.SSTab1.userSelect(kFindTab);
    host.verify();
    EXPECT_EQ(pantry.grdFoods.caption(), "Find Results");
    EXPECT_EQ(names(pantry),
              "Apples, raw, with skin;Bananas, raw;Broccoli, raw;"
              "Chicken, broilers or fryers, breast, meat only, raw;Egg, whole, raw, fresh;"
              "Rice, white, long-grain, raw;");
    host.expectModal("frmFood_QBF", [this](ui::Form& form) {
        host.click(static_cast<frmFood_QBF&>(form).cmdCancel);
    });
    // With the find tab still selected, a list button opens the finder again, this time to search
    // that list. Cancelling must leave the earlier results and their caption in place.
    host.click(pantry.cmdFoodOption[2]);
    host.verify();
    EXPECT_EQ(pantry.grdFoods.caption(), "Find Results") << "a cancelled finder changes nothing";
}

}  // namespace
}  // namespace tavora::fooddb

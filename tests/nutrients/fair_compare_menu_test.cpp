/*
 * Drives the compare screen through the main window's menus, from opening it to deleting a food
 * and switching the bar level. The rows go straight into FairCompare before the menu command opens
 * the screen, so its grid starts with them. Later steps build on earlier ones: the deletion leaves
 * Soup as the one food whose glyphs the bar-level commands redraw.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <variant>
#include <vector>

#include "../mainwindow/main_window_fixture.h"
#include "nutrients/frm_fair_compare.h"
#include "nutrients/screens.h"

namespace tavora {
namespace {

using nutrients::frmFairCompare;

class FairCompareMenuTest : public MainWindowTest {
  protected:
    // Stores the row under the current gUserID, so the profile must be signed in before this is
    // called.
    static void list(const char* name) {
        shell::gProfilesDb.execute(
            "INSERT INTO FairCompare (ProfileID, FoodCode, FoodName, Serving_sz, Weight_gm) "
            "VALUES (?, 4242, ?, '1 cup', 100)",
            {shell::gUserID, name});
    }
    static std::vector<std::string> listed() {
        std::vector<std::string> names;
        shell::gProfilesDb.forEachRow(
            "SELECT FoodName FROM FairCompare ORDER BY rowid", {},
            [&](const db::RowView& row) { names.push_back(row.text(0)); });
        return names;
    }
};

TEST_F(FairCompareMenuTest, CompareFoodsOpensTheScreenWhoseGridPopsUpTheDeleteMenu) {
    nutrients::addScreens(shell::screens());
    auto& main = startSignedIn();
    list("Soup");
    list("Stew");
    auto& compareItem = *main.menu("mnuCompareFoodsFairly");
    ASSERT_TRUE(compareItem.enabled());
    host.chooseMenu(compareItem);

    auto* screen = ui::forms().find<frmFairCompare>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(shell::gScreenMode, "FC");
    EXPECT_EQ(screen->caption(), "Fair Compare");
    EXPECT_EQ(screen->grdCompareList.rowCount(), 2);
    EXPECT_TRUE(main.menu("mnuDeleteSelectedFoodItem")->enabled()) << "column FC applied";

    // A left click only selects; the right button pops up Delete.
    host.mouseUp(screen->grdCompareList, ui::mouse::Left);
    EXPECT_TRUE(host.popups().empty());
    // Row 1 is Stew, the second row listed, so Soup must be what remains. The scroll bar is moved
    // off 0 first to make its reset after the deletion visible.
    ASSERT_TRUE(screen->grdCompareList.userSelectRow(1));
    screen->VScroll1.setMax(500);
    screen->VScroll1.setValue(300);
    host.expectPopup("mnuDeleteSelectedFood", "mnuDeleteThisFood");
    host.mouseUp(screen->grdCompareList, ui::mouse::Right);
    host.verify();
    EXPECT_EQ(listed(), (std::vector<std::string>{"Soup"}));
    EXPECT_TRUE(main.menu("mnuDeleteThisFood")->visible());
    EXPECT_FALSE(main.menu("mnuDeleteExercise")->visible());
    EXPECT_EQ(screen->VScroll1.value(), 0);

    // The bar-level commands redraw the pane: protein (group 1) alone in
    // four-bar mode, potassium (group 2) too in nineteen-bar mode.
    shell::gFoodDb.execute(
        "INSERT INTO NutDes (NutrCode, MyGroup, NutrOrder, Val_Bar, Color, Code4, Code3, "
        "Code2, Code1) VALUES (203, 1, 16, 4, 16724736, 'a', 'b', 'c', 'd'), "
        "(306, 2, 8, 350, 8421376, 'a', 'b', 'c', 'd')");
    // Both nutrients must give whole bars to be seen: 20 / 4 is 5 bars of protein and 1400 / 350
    // is 4 bars of potassium.
    shell::gFoodDb.execute(
        "INSERT INTO HopNut (FoodCode, NutrCode, NutrVal) VALUES (4242, 203, 20), "
        "(4242, 306, 1400)");
    // Counts distinct colours among the glyph runs. The two nutrients have different colours, so
    // the count is the number of nutrients drawn.
    const auto glyphColours = [&] {
        std::set<draw::Color> colours;
        for (const auto& item : screen->picCompare.canvas().displayList())
            if (const auto* run = std::get_if<draw::TextRun>(&item))
                if (run->font.name == "QuorlinWide")
                    colours.insert(run->color);
        return colours.size();
    };
    host.chooseMenu(*main.menu("mnuAllNutrients"));
    EXPECT_EQ(glyphColours(), 2U);
    host.chooseMenu(*main.menu("mnuMacroNutrients"));
    EXPECT_EQ(shell::gBarMode, 1);
    EXPECT_EQ(glyphColours(), 1U);

    // Edit > Delete > Selected Food with nothing selected.
    host.expectMessage("Select a food item to remove from compare.");
    // Soup is still listed but not selected, so the command must report that and not fall back on
    // the first row.
    host.chooseMenu(*main.menu("mnuDeleteSelectedFoodItem"));
    host.verify();
}

}  // namespace
}  // namespace tavora

// The shopping list through the scripted host: entries stored and deleted
// exactly, Clear List, Cancel, and the printed list from the dialog and from
// the main window's print menu.

#include <algorithm>
#include <string>
#include <vector>

#include "intake/frm_shopping_list.h"
#include "intake_fixture.h"
#include "platform/draw/draw_test_support.h"

namespace tavora::intake::testing {
namespace {

// Works frmShoppingList as a user would and compares what its list box shows with the ShoppingList
// rows in gProfilesDb. openList goes through the main window's menu, add types an item ended by a
// carriage return, and storedItems and shown return the two sides as vectors that can be compared
// directly. Rows written with storeItem bypass the dialog, which reveals when it reads the table
// and when it does not. For printing, itemRuns picks the items out of a page by their x position.
class ShoppingListTest : public IntakeTest {
  protected:
    frmShoppingList& openList() {
        host.chooseMenu(*main->menu("mnuShoppingList1"));
        // Finds the form by its type among the loaded ones, so a list that Cancel has merely
        // hidden is handed out again as the same object.
        auto* list = ui::forms().find<frmShoppingList>();
        EXPECT_NE(list, nullptr);
        return *list;
    }
    void add(frmShoppingList& list, const std::string& item) {
        // The box opens with a prompt text in it, which would otherwise become part of the typed
        // item.
        list.txtEditItem.setText("");
        host.type(list.txtEditItem, item + "\r");
    }
    std::vector<std::string> storedItems(std::int32_t user) {
        std::vector<std::string> items;
        // Ordering by rowid gives the order of insertion, the order in which the list box shows
        // the items.
        shell::gProfilesDb.forEachRow(
            "SELECT FoodItem FROM ShoppingList WHERE UserID = ? ORDER BY rowid", {user},
            [&items](const db::RowView& row) { items.push_back(row.text(0)); });
        return items;
    }
    static std::vector<std::string> shown(const frmShoppingList& list) {
        std::vector<std::string> items;
        for (int i = 0; i < list.lbxShoppingList.listCount(); ++i)
            items.push_back(list.lbxShoppingList.list(i));
        return items;
    }
    void storeItem(std::int32_t user, const std::string& item) {
        shell::gProfilesDb.execute("INSERT INTO ShoppingList (UserID, FoodItem) VALUES (?, ?)",
                                   {user, item});
    }
    // The texts printed on a page at x 550, top to bottom.
    static std::vector<draw::TextRun> itemRuns(const draw::DisplayList& page) {
        std::vector<draw::TextRun> runs;
        // The x position separates the items from the page's other texts, such as the title.
        for (const auto& run : draw::itemsOf<draw::TextRun>(page))
            if (run.x == 550)
                runs.push_back(run);
        return runs;
    }
};

using Items = std::vector<std::string>;

TEST_F(ShoppingListTest, AddingAndDeletingKeepListAndTableAgreeing) {
    struct Case {
        const char* what;
        Items added;
        const char* picked;  // "" : nothing picked, the text typed instead
        const char* typed;
        Items left;
    };
    // Exactly one entry may go, even when its text occurs twice. Typed text removes the first
    // match: eggs, tea, eggs becomes tea, eggs. It has to match in case, so "Tea" leaves "tea"
    // alone. The apostrophe shows that item text reaches the table unharmed.
    const Case cases[] = {
        {"an apostrophe, picked", {"Mom's bread", "milk"}, "Mom's bread", "", {"milk"}},
        {"the same text twice, one picked", {"eggs", "eggs", "tea"}, "eggs", "", {"eggs", "tea"}},
        {"typed, nothing picked: the first of that text",
         {"eggs", "tea", "eggs"},
         "",
         "eggs",
         {"tea", "eggs"}},
        {"typed text of no entry deletes nothing", {"tea"}, "", "Tea", {"tea"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::gProfilesDb.execute("DELETE FROM ShoppingList");
        // The form left open by the previous case must be unloaded, because a loaded list is shown
        // again without reading the emptied table.
        if (auto* open = ui::forms().find<frmShoppingList>())
            open->unload();
        auto& list = openList();
        EXPECT_EQ(list.txtEditItem.text(), "Enter Item Here");
        for (const auto& item : c.added)
            add(list, item);
        EXPECT_EQ(shown(list), c.added);
        EXPECT_EQ(storedItems(ann), c.added);
        EXPECT_EQ(list.txtEditItem.text(), "");
        if (*c.picked != '\0') {
            host.choose(list.lbxShoppingList, std::string(c.picked));
            // Picking an entry copies its text into the edit box.
            EXPECT_EQ(list.txtEditItem.text(), c.picked);
        } else {
            // Typed without a carriage return, so that the text is not added as another item.
            host.type(list.txtEditItem, c.typed);
        }
        host.click(list.cmdDeleteItem);
        EXPECT_EQ(shown(list), c.left);
        EXPECT_EQ(storedItems(ann), c.left);
        EXPECT_EQ(list.txtEditItem.text(), "");
        // Opened again, the list reads what the table holds.
        host.click(list.cmdSaveList);
        EXPECT_FALSE(ui::forms().isLoaded("frmShoppingList"));
        EXPECT_EQ(shown(openList()), c.left);
    }
}

TEST_F(ShoppingListTest, ClearListKeepsOtherProfilesAndCancelKeepsTheListAsShown) {
    const auto bo = data.addProfile("Bo", "Lee");
    storeItem(bo, "Bo's rice");
    storeItem(ann, "apples");
    auto& list = openList();
    EXPECT_TRUE(main->menu("mnuPrintRegisterPrintQueue")->enabled());
    add(list, "pears");
    // Cancel hides the form but keeps it loaded, together with the items it shows.
    host.click(list.cmdCancel);
    EXPECT_TRUE(list.isLoaded());
    EXPECT_FALSE(list.visible());
    // A hidden list is shown again as it was, without reading the table.
    storeItem(ann, "stored meanwhile");
    EXPECT_EQ(&openList(), &list);
    EXPECT_EQ(shown(list), (Items{"apples", "pears"}));
    // Clearing deletes by profile and not by what is shown: the row stored behind the dialog's
    // back goes as well, while Bo's stays.
    host.click(list.cmdClearList);
    EXPECT_EQ(shown(list), Items{});
    EXPECT_EQ(storedItems(ann), Items{});
    EXPECT_EQ(storedItems(bo), Items{"Bo's rice"});
}

TEST_F(ShoppingListTest, PrintsFromTheMenuWithTheDialogNeverOpened) {
    storeItem(ann, "Mom's bread");
    storeItem(ann, "milk");
    host.chooseMenu(*main->menu("mnuPrintRegisterPrintQueue"));
    auto* list = ui::forms().find<frmShoppingList>();
    ASSERT_NE(list, nullptr);
    // The menu loads the form without showing it, and the form reads the stored items on its own.
    EXPECT_FALSE(list->visible());
    // An ASSERT, since front() below needs a document.
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    const auto& document = host.printedDocuments().front();
    EXPECT_EQ(document.title, "Shopping List");
    ASSERT_EQ(document.pages.size(), 1u);
    const auto runs = itemRuns(document.pages.front());
    ASSERT_EQ(runs.size(), 2u);
    EXPECT_EQ(runs[0].text, "Mom's bread");
    EXPECT_EQ(runs[0].y, 1000);
    EXPECT_EQ(runs[1].text, "milk");
    EXPECT_TRUE(
        std::ranges::any_of(draw::itemsOf<draw::TextRun>(document.pages.front()),
                            [](const draw::TextRun& run) { return run.text == "Shopping List"; }));
}

TEST_F(ShoppingListTest, AListLongerThanAPagePrintsEachItemOnceAboveTheFooter) {
    Items items;
    // 80 items are more than one page holds, so the list has to continue on a second one.
    for (int i = 1; i <= 80; ++i)
        items.push_back("Item " + std::to_string(i));
    for (const auto& item : items)
        storeItem(ann, item);
    auto& list = openList();
    host.click(list.cmdPrintList);
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    const auto& pages = host.printedDocuments().front().pages;
    ASSERT_GE(pages.size(), 2u);
    Items printed;
    for (const auto& page : pages)
        for (const auto& run : itemRuns(page)) {
            printed.push_back(run.text);
            // An item has to start more than 200 units above 10800, where the footer begins.
            EXPECT_LT(run.y, 10800 - 200) << run.text << " reaches the footer";
        }
    // Comparing the joined pages with the whole list shows that no item is lost, doubled or out of
    // order at a page break.
    EXPECT_EQ(printed, items);
    // Continued pages have no frame.
    EXPECT_TRUE(
        std::ranges::none_of(draw::itemsOf<draw::TextRun>(pages[1]),
                             [](const draw::TextRun& run) { return run.text == "Shopping List"; }));
}

}  // namespace
}  // namespace tavora::intake::testing

/*
 * Exercises menus through a small main form whose item handlers append words to one shared log
 * string, so a test can see what ran and in which order. Choices reach the items by three routes:
 * a pop-up answered by the scripted host, a direct userClick, and a host menu choice. The
 * remaining checks cover checked state and the reading of "&" in captions.
 */
#include <gtest/gtest.h>

#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

class frmMenus : public Form {
  public:
    frmMenus() : Form("frmMenus", FormKind::MdiMain) {
        // The menu is hidden from the start, yet the first test can still pop it up: being
        // invisible does not stop popupMenu.
        mnuDeleteSelectedFood.setVisible(false);
        mnuDeleteThisFood.onClick = [this] { log += "food "; };
        mnuDeleteExercise.onClick = [this] { log += "exercise "; };
        for (int i = 0; i < 2; ++i) {
            mnuRecordByNumber.push_back(&mnuTools.add("mnuRecordByNumber", "Record by #", i));
            // Captures i by value, because the loop variable is gone by the time a click runs the
            // handler.
            mnuRecordByNumber.back()->onClick = [this, i] {
                log += "record" + std::to_string(i) + " ";
            };
        }
    }
    // Declaration order matters here: members initialise top to bottom, and the two items below
    // are added through this reference, so it has to come first.
    MenuItem& mnuDeleteSelectedFood = addMenu("mnuDeleteSelectedFood", "Delete", 0);
    MenuItem& mnuDeleteThisFood =
        mnuDeleteSelectedFood.add("mnuDeleteThisFood", "Delete Selected Food");
    MenuItem& mnuDeleteExercise =
        mnuDeleteSelectedFood.add("mnuDeleteExercise", "Delete Selected Exercise");
    MenuItem& mnuTools = addMenu("mnuTools", "&Tools");
    std::vector<MenuItem*> mnuRecordByNumber;
    std::string log;
};

TEST(Menus, HiddenMenuPopsUpAndRunsTheChosenItemBeforeReturning) {
    testing::ScriptedHost host;
    frmMenus f;
    // The second argument names the item to choose; an empty one closes the pop-up without a
    // choice, so the log stays at "food ".
    host.expectPopup("mnuDeleteSelectedFood", "mnuDeleteThisFood")
        .expectPopup("mnuDeleteSelectedFood", "");
    f.popupMenu(f.mnuDeleteSelectedFood, Point{300, 200});
    EXPECT_EQ(f.log, "food ");
    f.popupMenu(f.mnuDeleteSelectedFood);
    EXPECT_EQ(f.log, "food ") << "closing the pop-up chooses nothing";
    EXPECT_EQ(host.popups().size(), 2u);
}

TEST(Menus, DisabledItemsAndItemsUnderDisabledMenusDoNotRun) {
    frmMenus f;
    f.mnuDeleteExercise.setEnabled(false);
    EXPECT_FALSE(f.mnuDeleteExercise.userClick());
    f.mnuDeleteExercise.setEnabled(true);
    f.mnuDeleteSelectedFood.setEnabled(false);
    EXPECT_FALSE(f.mnuDeleteExercise.userClick());
    EXPECT_EQ(f.log, "");
}

TEST(Menus, AnItemWhoseCommandCannotWorkStaysDisabled) {
    frmMenus f;
    bool works = false;
    // canWork is consulted inside setEnabled(true). While it returns false the request is dropped
    // and the item stays disabled; flipping works later changes nothing until the next setEnabled
    // call.
    f.mnuDeleteExercise.canWork = [&works] { return works; };
    f.mnuDeleteExercise.setEnabled(true);
    EXPECT_FALSE(f.mnuDeleteExercise.enabled());
    EXPECT_FALSE(f.mnuDeleteExercise.userClick());
    works = true;
    f.mnuDeleteExercise.setEnabled(true);
    EXPECT_TRUE(f.mnuDeleteExercise.userClick());
    works = false;
    EXPECT_TRUE(f.mnuDeleteExercise.enabled()) << "asked when enabled, not on every click";
    f.mnuDeleteExercise.setEnabled(false);
    EXPECT_FALSE(f.mnuDeleteExercise.enabled());
    EXPECT_EQ(f.log, "exercise ");
}

TEST(Menus, MenuArraysAreFoundByIndex) {
    testing::ScriptedHost host;
    frmMenus f;
    host.chooseMenu(*f.menu("mnuRecordByNumber", 1));
    EXPECT_EQ(f.log, "record1 ");
    EXPECT_EQ(f.menu("mnuRecordByNumber", 1), f.mnuRecordByNumber[1]);
    EXPECT_EQ(f.menu("mnuRecordByNumber", 5), nullptr);
}

TEST(Menus, CheckedStateAndAccessKeys) {
    frmMenus f;
    f.mnuTools.setChecked(true);
    EXPECT_TRUE(f.mnuTools.checked());

    const std::pair<const char*, const char*> captions[] = {
        {"E&xit", "Exit"},
        {"Print/&Reports", "Print/Reports"},
        {"Salt && Pepper", "Salt & Pepper"},
        {"&&&Fish", "&Fish"},
        {"Plain", "Plain"},
    };
    for (const auto& [caption, plain] : captions) {
        EXPECT_EQ(withoutAccessKeys(caption), plain) << caption;
    }
    EXPECT_EQ(accessKey("E&xit"), 'x');
    EXPECT_EQ(accessKey("Salt && Pepper"), 0);
    EXPECT_EQ(accessKey("&&&Fish"), 'F');
}

}  // namespace
}  // namespace tavora::ui

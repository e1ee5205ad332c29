/*
 * Tests the add-food wizard by typing in it, clicking and closing it through the fixture's host,
 * then reading back its boxes, its buttons and the NewFoodDes table. Expected messages and modal
 * dialogs are registered with the host before the action that raises them, and host.verify()
 * follows. Tests that need the Pantry show it first, so that its grid is there to be read again
 * when a food is stored. Tests that store the same food in a loop delete it before the next round,
 * because a name that is already stored is refused.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "fooddb/add_food_wizard.h"
#include "fooddb/entry_checks.h"
#include "fooddb/frm_add_food.h"
#include "fooddb/frm_pantry.h"
#include "fooddb/screens.h"
#include "fooddb_fixture.h"
#include "platform/ui/forms.h"
#include "shell/module1_fonts.h"
#include "shell/screen_openers.h"

namespace tavora::fooddb {
namespace {

using testsupport::food::kOatCookie;

// Shared tail of the four messages below that ask for a number again; the 99000% limit message
// goes without it.
const std::string kDecimals =
    "  If you are trying to enter a decimal value, such as 1/2 or 3/4, enter it as 0.5, 0.75 and "
    "so on.";
// The leading space separates the text from a box index put in front of it: box 4 of an array
// gives "4 Please enter a positive number". A box without an index shows the message with the
// space still first.
const std::string kA = " Please enter a positive number or a 0." + kDecimals;
const std::string kB = " Please enter a positive whole number or a 0." + kDecimals;
const std::string kC =
    "Please do not use commas in these fields \nRe-enter a positive whole "
    "number or a 0." +
    kDecimals;
const std::string kD =
    "Please do not use fractions in these fields \nRe-enter positive whole "
    "number or a 0." +
    kDecimals;
const std::string kE = " Value cannot exceed 99000%";

// Adds the food screens to the database fixture and holds the steps that several tests share.
// wizard.page counts from 0, so "page one" in the helper names is page 0 and "page three" is page
// 2.
class AddFoodWizardTest : public testing::FoodDbTest {
  protected:
    void SetUp() override {
        FoodDbTest::SetUp();
        shell::Module1::subCreateSharedFonts();
        addScreens(shell::screens());
    }
    frmAdd_Food& open() {
        auto& form = static_cast<frmAdd_Food&>(shell::screens().show("frmAdd_Food"));
        return form;
    }
    // Fills just the four boxes that Next insists on; a test that needs one of them missing
    // empties it afterwards.
    void fillPageOne(frmAdd_Food& wizard, const std::string& name = "Granola Bar") {
        host.type(wizard.txtFoodName, name);
        host.type(wizard.txtServing_Sz, "1 bar");
        host.type(wizard.txtWeight_gm, "40");
        host.type(wizard.txtCalories, "190");
    }
    // Calls the paging routines directly instead of clicking, and relies on wizard.page moving
    // toward the target: if subWizardNext held the page because of a missing box, the loop would
    // never end. EntriesAreCheckedAsTheyAreTyped pages this way with the food name still empty.
    static void goToPage(frmAdd_Food& wizard, int page) {
        while (wizard.page < page)
            basAdd_Food::subWizardNext(wizard);
        while (wizard.page > page)
            basAdd_Food::subWizardBack(wizard);
    }
    static int pageOf(const std::string& box) {
        // The names with a 2 must be tested first, since "txtGmVal2" also starts with "txtGmVal"
        // and would otherwise be sent to page 1. A name that matches none of the four prefixes
        // counts as page 0.
        return box.starts_with("txtGmVal2") || box.starts_with("txtDVal2") ? 2
               : box.starts_with("txtGmVal") || box.starts_with("txtDVal") ? 1
                                                                           : 0;
    }
    void walkToPageThree(frmAdd_Food& wizard) {
        fillPageOne(wizard);
        host.click(wizard.cmdNext);
        host.click(wizard.cmdNext);
    }
};

// Entry checks A to E as the boxes are typed into or pasted.
TEST_F(AddFoodWizardTest, EntriesAreCheckedAsTheyAreTyped) {
    // An index of -1 stands for a box that is not in a control array, and left is what the box
    // holds once the check has run.
    struct Case {
        const char* box;
        int index;
        const char* text;
        std::string message;  // empty: accepted
        const char* left;
    };
    // A refused entry empties the box, except that 99001 in txtDVal2 is over the limit and leaves
    // 100. The same kind of text fares differently by box: -3 gets the whole-number message in
    // txtCalories and the plain one in txtGmVal, while txtWeight_gm lets -4 and a lone "." stand.
    // In txtWeight_gm, 1/2 gets the plain message but 1.5/2 the one about fractions.
    const Case cases[] = {
        {"txtCalories", -1, "1,250", kC, ""},      {"txtCalories", -1, "-3", kB, ""},
        {"txtCalories", -1, "x", kA, ""},          {"txtCalories", -1, "-", kA, ""},
        {"txtCalories_Fat", -1, "45", "", "45"},   {"txtGmVal", 4, "-3", "4" + kA, ""},
        {"txtGmVal", 0, "2,5", "0" + kC, ""},      {"txtGmVal", 7, "12.5", "", "12.5"},
        {"txtDVal2", 0, "99001", "0" + kE, "100"}, {"txtDVal2", 1, "-1", "1" + kB, ""},
        {"txtDVal2", 3, "a", "3" + kA, ""},        {"txtDVal2", 2, "1,5", "2" + kC, ""},
        {"txtWeight_gm", -1, ".", "", "."},        {"txtWeight_gm", -1, "-4", "", "-4"},
        {"txtWeight_gm", -1, "1/2", kA, ""},       {"txtWeight_gm", -1, "1.5/2", kD, ""},
        {"txtWeight_gm", -1, "2,0", kC, ""},
    };
    auto& wizard = open();
    for (const auto& c : cases) {
        goToPage(wizard, pageOf(c.box));
        auto& box = dynamic_cast<ui::TextBox&>(*wizard.control(c.box, c.index));
        // Clearing comes before the expectation is set, so the expected message belongs to the
        // userSetText call and not to this one.
        box.setText("");
        if (!c.message.empty())
            host.expectMessage(c.message);
        box.userSetText(c.text);
        host.verify();
        EXPECT_EQ(box.text(), c.left) << c.box << " " << c.text;
        if (!c.message.empty()) {
            // The ends_with test covers boxes in arrays, whose message carries the index in front,
            // such as "2" before kC. Comma and fraction messages show the information icon; the
            // others show none.
            const bool information = c.message == kC || c.message.ends_with(kC) || c.message == kD;
            EXPECT_EQ(host.messages().back().box.icon,
                      information ? ui::Icon::Information : ui::Icon::None)
                << c.text;
        }
    }
    // Typing .5 into the grams box is accepted key by key.
    goToPage(wizard, 0);
    wizard.txtWeight_gm.setText("");
    // The first key leaves a lone ".", which the box has to let stand or the 5 would end up alone.
    host.type(wizard.txtWeight_gm, ".5");
    EXPECT_EQ(wizard.txtWeight_gm.text(), ".5");
}

// The two pages convert in opposite directions: leaving a txtGmVal box fills its txtDVal partner,
// while leaving a txtDVal2 box fills its txtGmVal2 partner.
TEST_F(AddFoodWizardTest, LeavingABoxFillsItsPartner) {
    auto& wizard = open();
    struct Case {
        ui::TextBox* box;
        const char* typed;
        const char* left;
        ui::TextBox* partner;
        const char* partnerText;
    };
    // The base of the percentage differs by index: 13 gives 20 in pair 0, as 13 is 20% of 65, and
    // 480 gives 20 in pair 5, as 480 is 20% of 2400. The other way round, 10 in txtDVal2[1] gives
    // 6, which is 10% of 60. Pair 10 gets no percentage, so its partner ends empty. Box 8 left
    // empty turns into 0 and makes its partner 0 too.
    const Case cases[] = {
        {&wizard.txtGmVal[0], "13", "13", &wizard.txtDVal[0], "20"},
        {&wizard.txtGmVal[5], "480", "480", &wizard.txtDVal[5], "20"},
        {&wizard.txtGmVal[10], "12", "12", &wizard.txtDVal[10], ""},
        {&wizard.txtGmVal[8], "", "0", &wizard.txtDVal[8], "0"},
        {&wizard.txtDVal2[0], "100", "100", &wizard.txtGmVal2[0], "5000"},
        {&wizard.txtDVal2[1], "10", "10", &wizard.txtGmVal2[1], "6"},
    };
    for (const auto& c : cases) {
        goToPage(wizard, pageOf(c.box->name()));
        c.box->setText("");
        // The x proves that the partner was written: without it, the empty text expected for pair
        // 10 could pass even if the handler did nothing.
        c.partner->setText("x");
        c.box->userSetText(c.typed);
        // The conversion hangs on losing the focus, so the handler is called directly instead of
        // moving the focus to another box.
        c.box->onLostFocus();
        EXPECT_EQ(c.box->text(), c.left) << c.box->name();
        EXPECT_EQ(c.partner->text(), c.partnerText) << c.box->name();
    }
}

TEST_F(AddFoodWizardTest, PagingRequiresTheStarredBoxesAndSetsTheButtons) {
    auto& wizard = open();
    // The state expected after one click: label is for cmdFinish, which makes the food label, and
    // focus is the name of the control that must then be active.
    struct Step {
        const char* action;  // "next" or "back"
        int page;
        bool back, next, label, saveAndExit;
        const char* focus;
    };
    // Required boxes: each missing one stops Next with the warning.
    for (const char* missing : {"txtFoodName", "txtServing_Sz", "txtWeight_gm", "txtCalories"}) {
        // All four boxes are filled before one is emptied, so the warning can be due to that one
        // alone.
        fillPageOne(wizard);
        dynamic_cast<ui::TextBox&>(*wizard.control(missing)).setText("");
        // OK is pressed from inside the handler, because the click on Next does not return while
        // the modal warning is up.
        host.expectModal("frmAddFoodWarning", [](ui::Form& warning) {
            EXPECT_EQ(warning.caption(), "Field Required!");
            static_cast<frmAddFoodWarning&>(warning).cmdOK.onClick();
        });
        host.click(wizard.cmdNext);
        host.verify();
        EXPECT_EQ(wizard.page, 0) << missing;
        // Emptied again so that the next round types into blank boxes and not behind or over the
        // text of this one.
        for (auto* box : {&wizard.txtFoodName, &wizard.txtServing_Sz, &wizard.txtWeight_gm,
                          &wizard.txtCalories})
            box->setText("");
    }
    // Back on page 0 stays there. cmdFinish is enabled on page 2 only, while cmdSaveAndExit comes
    // on when page 2 is first reached and stays on after going back, so page 1 is listed once with
    // it off and once with it on.
    const Step steps[] = {
        {"back", 0, false, true, false, false, "txtFoodName"},
        {"next", 1, true, true, false, false, "txtGmVal"},
        {"next", 2, true, false, true, true, "txtDVal2"},
        {"back", 1, true, true, false, true, "txtGmVal"},
        {"back", 0, false, true, false, true, "txtFoodName"},
    };
    fillPageOne(wizard);
    for (const auto& step : steps) {
        host.click(std::string(step.action) == "next" ? wizard.cmdNext : wizard.cmdBack);
        EXPECT_EQ(wizard.page, step.page) << step.action;
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(wizard.sspFood[i].visible(), i == step.page);
        EXPECT_EQ(wizard.cmdBack.enabled(), step.back) << step.page;
        EXPECT_EQ(wizard.cmdNext.enabled(), step.next) << step.page;
        EXPECT_EQ(wizard.cmdFinish.enabled(), step.label) << step.page;
        EXPECT_EQ(wizard.cmdSaveAndExit.enabled(), step.saveAndExit) << step.page;
        // Stops the test before the next line would read the name through a null pointer.
        ASSERT_NE(wizard.activeControl(), nullptr);
        // Only the name is compared, so the focus on any box of the txtGmVal array would pass.
        EXPECT_EQ(wizard.activeControl()->name(), step.focus);
    }
}

TEST_F(AddFoodWizardTest, MakeLabelSavesDrawsAndLocksThenSaveAndExitUpdatesTheSameFood) {
    auto& pantry = static_cast<frmPantry&>(shell::screens().show("frmPantry"));
    // Option 2 shows the new foods, and the row count taken here is the base for the last check of
    // the test.
    host.click(pantry.cmdFoodOption[2]);
    const int before = pantry.grdFoods.rowCount();
    auto& wizard = open();
    walkToPageThree(wizard);
    // Making the label already stores the food, which is why a food code appears. The wizard then
    // returns to page 0 with its panel disabled, and Next and Finish go off while Print and Save
    // and Exit stay available.
    host.click(wizard.cmdFinish);
    EXPECT_EQ(wizard.txtFoodCode.text(), "100004");
    EXPECT_TRUE(wizard.txtFoodCode.visible());
    EXPECT_TRUE(wizard.picShowFood.visible());
    EXPECT_FALSE(wizard.picShowFood.canvas().displayList().empty());
    EXPECT_EQ(wizard.page, 0);
    EXPECT_FALSE(wizard.sspFood[0].enabled());
    EXPECT_FALSE(wizard.cmdNext.enabled());
    EXPECT_FALSE(wizard.cmdFinish.enabled());
    EXPECT_TRUE(wizard.cmdPrint.enabled());
    EXPECT_TRUE(wizard.cmdSaveAndExit.enabled());

    host.click(wizard.cmdPrint);
    ASSERT_EQ(host.printedDocuments().size(), 1U);
    EXPECT_EQ(host.printedDocuments()[0].title, "Food Label");

    // Set from code, since page 0 is now locked; this gives Save and Exit a change to write.
    wizard.txtIngredients.setText("Oats");
    host.click(wizard.cmdSaveAndExit);
    EXPECT_FALSE(ui::forms().isLoaded("frmAdd_Food"));
    EXPECT_EQ(count(shell::gProfilesDb, "SELECT count(*) FROM NewFoodDes WHERE FoodName = ?",
                    {"Granola Bar"}),
              1);
    // Reading by code 100004 shows that the second save updated the row made with the label, while
    // the count above rules out a second row of that name.
    EXPECT_EQ(
        shell::gProfilesDb.scalar("SELECT Ingredients FROM NewFoodDes WHERE FoodCode = 100004")
            .toText(),
        "Oats");
    EXPECT_EQ(pantry.grdFoods.rowCount(), before + 1) << "the Pantry's list was read again";
}

TEST_F(AddFoodWizardTest, AFailedSaveSaysSoAndChangesNothing) {
    auto& wizard = open();
    // The stored food is "Grandma's Oat Cookie", so this name also shows that the search for
    // duplicates ignores case.
    fillPageOne(wizard, "grandma's oat cookie");
    host.click(wizard.cmdNext);
    host.click(wizard.cmdNext);
    // Two messages come from one click: the first gives the reason, the second the outcome.
    host.expectMessageStartingWith("A food with this name already exists.");
    host.expectMessage("Unable to save changes.  No changes were written to the database.");
    host.click(wizard.cmdFinish);
    host.verify();
    EXPECT_EQ(host.messages().back().box.title, "SAVE ERROR");
    // Print depends on a label having been made, so it stays off after the failed save, and the
    // wizard does not go back to page 0.
    EXPECT_FALSE(wizard.cmdPrint.enabled());
    EXPECT_EQ(wizard.page, 2);
    host.expectMessageStartingWith("A food with this name already exists.");
    host.click(wizard.cmdSaveAndExit);
    EXPECT_TRUE(ui::forms().isLoaded("frmAdd_Food")) << "Save and Exit keeps the wizard open";
}

// The wizard's own Cancel, and Esc which presses it, close it and store
// nothing, as its tooltip says.  Closed with a food typed and not stored from
// outside (its close box, another screen, the program's end) it asks to save
// it.  Yes stores only a food Next would let through; a food missing a
// starred box is not stored, the warning says why and the wizard stays.  No
// drops the food and Cancel keeps the wizard; it can always be left.
TEST_F(AddFoodWizardTest, CancelDropsATypedFoodAndACloseFromOutsideAsksToStoreIt) {
    enum class Close { Escape, CancelButton, CloseBox, ByProgram };
    // typed fills the four starred boxes and emptied then clears one of them. warned means that
    // the missing-box warning follows the answer; stored and closed describe the state after the
    // first attempt to close.
    struct Case {
        const char* name;
        bool typed;
        const char* emptied;  // a starred box left empty, or nullptr
        Close close;
        std::optional<ui::Answer> answer;  // nullopt: nothing is asked
        bool warned, stored, closed;
    };
    // The rows that leave the wizard open are the one answered Cancel and those answered Yes with
    // a starred box empty. ProgramNoNoWeight shows that No closes it even when a starred box is
    // missing.
    const Case cases[] = {
        {"EscNothingTyped", false, nullptr, Close::Escape, std::nullopt, false, false, true},
        {"EscTyped", true, nullptr, Close::Escape, std::nullopt, false, false, true},
        {"CancelTyped", true, nullptr, Close::CancelButton, std::nullopt, false, false, true},
        {"CancelNoName", true, "txtFoodName", Close::CancelButton, std::nullopt, false, false,
         true},
        {"CloseBoxNothingTyped", false, nullptr, Close::CloseBox, std::nullopt, false, false, true},
        {"CloseBoxNo", true, nullptr, Close::CloseBox, ui::Answer::No, false, false, true},
        {"CloseBoxCancel", true, nullptr, Close::CloseBox, ui::Answer::Cancel, false, false, false},
        {"CloseBoxYes", true, nullptr, Close::CloseBox, ui::Answer::Yes, false, true, true},
        {"CloseBoxYesNoName", true, "txtFoodName", Close::CloseBox, ui::Answer::Yes, true, false,
         false},
        {"ProgramYes", true, nullptr, Close::ByProgram, ui::Answer::Yes, false, true, true},
        {"ProgramYesNoServingSize", true, "txtServing_Sz", Close::ByProgram, ui::Answer::Yes, true,
         false, false},
        {"ProgramYesNoWeight", true, "txtWeight_gm", Close::ByProgram, ui::Answer::Yes, true, false,
         false},
        {"ProgramYesNoCalories", true, "txtCalories", Close::ByProgram, ui::Answer::Yes, true,
         false, false},
        {"ProgramNoNoWeight", true, "txtWeight_gm", Close::ByProgram, ui::Answer::No, false, false,
         true},
    };
    const std::string question = "Would you like to save the changes to this food?";
    // The first three ways go through the host as user actions, while ByProgram unloads the form
    // directly and gives FormOwner as the reason.
    const auto close = [this](frmAdd_Food& wizard, Close how) {
        switch (how) {
            case Close::Escape:
                return host.pressEscape(wizard);
            case Close::CancelButton:
                return host.click(wizard.cmdCancel);
            case Close::CloseBox:
                return host.closeWindow(wizard);
            case Close::ByProgram:
                wizard.unload(ui::UnloadMode::FormOwner);
                return;
        }
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto& wizard = open();
        if (c.typed)
            fillPageOne(wizard);
        if (c.emptied != nullptr)
            dynamic_cast<ui::TextBox&>(*wizard.control(c.emptied)).setText("");
        if (c.answer)
            host.expectMessage(question, *c.answer);
        if (c.warned)
            host.expectModal("frmAddFoodWarning", [](ui::Form& warning) {
                static_cast<frmAddFoodWarning&>(warning).cmdOK.onClick();
            });
        close(wizard, c.close);
        host.verify();
        EXPECT_EQ(count(shell::gProfilesDb, "SELECT count(*) FROM NewFoodDes WHERE FoodName = ?",
                        {"Granola Bar"}),
                  c.stored ? 1 : 0);
        // Catches a food stored without its name, which the count for "Granola Bar" above would
        // not see.
        EXPECT_EQ(
            count(shell::gProfilesDb, "SELECT count(*) FROM NewFoodDes WHERE FoodName = ''", {}),
            0);
        EXPECT_EQ(!ui::forms().isLoaded("frmAdd_Food"), c.closed);
        if (ui::forms().isLoaded("frmAdd_Food")) {
            // In the table only CloseBox and ByProgram rows leave the wizard open, and both ask,
            // so the question is expected here without a condition. Closing it now also gives the
            // next row a fresh wizard.
            host.expectMessage(question, ui::Answer::No);
            close(wizard, c.close);
            host.verify();
            EXPECT_FALSE(ui::forms().isLoaded("frmAdd_Food")) << "No lets the wizard go";
        }
        // Runs for every row, stored or not, so that the next count starts from 0.
        shell::gProfilesDb.execute("DELETE FROM NewFoodDes WHERE FoodName = 'Granola Bar'");
    }
}

// Each optional box of page one left empty in turn: the food is stored by
// Save and Exit and opened again from the Pantry's New Foods with that box
// empty and every other box as typed.
TEST_F(AddFoodWizardTest, AFoodStoredWithAnEmptyOptionalBoxOpensAgainWithThatBoxEmpty) {
    struct Box {
        const char* name;
        const char* typed;
        const char* emptied;  // what the box shows again when it was left empty
    };
    // An empty txtCalories_Fat comes back as 0, while the other four boxes, txtServing_Container
    // among them, come back blank.
    const Box boxes[] = {
        {"txtFoodDesc", "Crunchy oat bar", ""}, {"txtMfg", "Acme Mills", ""},
        {"txtServing_Container", "6", ""},      {"txtCalories_Fat", "45", "0"},
        {"txtIngredients", "Oats, honey", ""},
    };
    auto& pantry = static_cast<frmPantry&>(shell::screens().show("frmPantry"));
    host.click(pantry.cmdFoodOption[2]);
    for (const auto& empty : boxes) {
        SCOPED_TRACE(empty.name);
        auto& wizard = open();
        fillPageOne(wizard);
        for (const auto& box : boxes) {
            // The addresses are compared, so both loops must take their elements by reference from
            // the same array; with a copy nothing would match and the box meant to stay empty
            // would be filled.
            if (&box != &empty)
                host.type(dynamic_cast<ui::TextBox&>(*wizard.control(box.name)), box.typed);
        }
        host.click(wizard.cmdNext);
        host.click(wizard.cmdNext);
        host.click(wizard.cmdSaveAndExit);
        ASSERT_FALSE(ui::forms().isLoaded("frmAdd_Food"));

        const int column = pantry.grdFoods.columnNamed("Food Name");
        // The position of the new food in the grid is not known beforehand, so its row is looked
        // up by name.
        for (int row = 0; row < pantry.grdFoods.rowCount(); ++row) {
            if (pantry.grdFoods.cellText(row, column) == "Granola Bar")
                pantry.grdFoods.userSelectRow(row);
        }
        host.mouseDown(pantry.grdFoods, ui::mouse::Left);
        host.click(pantry.cmdEditNewFood);
        host.verify();
        auto* edited = ui::forms().find<frmAdd_Food>();
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->txtFoodName.text(), "Granola Bar");
        EXPECT_EQ(edited->txtServing_Sz.text(), "1 bar");
        EXPECT_EQ(edited->txtWeight_gm.text(), "40");
        EXPECT_EQ(edited->txtCalories.text(), "190");
        for (const auto& box : boxes) {
            // The same address test picks the expected text: the emptied form for the box left
            // out, the typed text for the other four.
            EXPECT_EQ(dynamic_cast<ui::TextBox&>(*edited->control(box.name)).text(),
                      &box == &empty ? box.emptied : box.typed)
                << box.name;
        }
        EXPECT_FALSE(edited->picShowFood.canvas().displayList().empty());
        edited->unload();
        shell::gProfilesDb.execute("DELETE FROM NewFoodDes WHERE FoodName = 'Granola Bar'");
        // The DELETE goes straight to the database, so the Pantry's data has to be read again or
        // the grid could still offer the deleted food to the next round.
        pantry.datFood.refresh();
    }
}

TEST_F(AddFoodWizardTest, EditingAStoredFoodFillsTheWizardAndItsLabel) {
    // The call opens the wizard itself and returns 0 here, so the form is looked up afterwards
    // among the loaded ones.
    EXPECT_EQ(basAdd_Food::f_EditNewFood(kOatCookie), 0);
    auto* wizard = ui::forms().find<frmAdd_Food>();
    ASSERT_NE(wizard, nullptr);
    EXPECT_TRUE(wizard->visible());
    EXPECT_EQ(wizard->txtFoodCode.text(), std::to_string(kOatCookie));
    EXPECT_EQ(wizard->txtFoodName.text(), "Grandma's Oat Cookie");
    EXPECT_EQ(wizard->txtGmVal[11].text(), "0");
    EXPECT_TRUE(wizard->picShowFood.visible());
    EXPECT_FALSE(wizard->picShowFood.canvas().displayList().empty());

    host.expectMessageStartingWith("After you have successfully saved");
    host.click(wizard->cmdGlycemicRating);
    EXPECT_EQ(host.messages().back().box.title, "Set Glycemic Rating");
    host.click(wizard->cmdHelp);
    ASSERT_FALSE(host.helpRequests().empty());
    EXPECT_EQ(host.helpRequests().back().contextId, 61);
    // This button turns the next click into a help request: clicking txtCalories asks for topic
    // 39, where cmdHelp asked for 61.
    host.click(wizard->cmdWhatsThis);
    host.click(wizard->txtCalories);
    EXPECT_EQ(host.helpRequests().back().contextId, 39);
    host.click(wizard->cmdCancel);
    EXPECT_FALSE(ui::forms().isLoaded("frmAdd_Food"));
}

}  // namespace
}  // namespace tavora::fooddb

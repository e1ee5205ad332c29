// The water and coffee/tea recorder through the scripted host: the day's
// counts, the spinners, the one row per day, and the intake screen after Save.

#include <string>

#include "intake/frm_water_coffee.h"
#include "intake_fixture.h"

namespace tavora::intake::testing {
namespace {

// The helpers go to the WaterCoffee table directly through gProfilesDb, so what the dialog shows
// and saves is checked against the table and not against the dialog's own reading of it.
class WaterCoffeeTest : public IntakeTest {
  protected:
    void storeDay(basic::Date conDate, int glasses, int cups) {
        shell::gProfilesDb.execute(
            "INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (?, ?, ?, ?)",
            {ann, conDate, glasses, cups});
    }
    std::int64_t rows(basic::Date conDate) {
        return shell::gProfilesDb
            .scalar("SELECT COUNT(*) FROM WaterCoffee WHERE UserID = ? AND ConDate = ?",
                    {ann, conDate})
            .toInteger();
    }
    // Joins every row of the day as glasses/cups with a semicolon. A day without a row gives an
    // empty string and a second row would lengthen the text, as in "3/2;4/2;", so comparing with
    // "4/2;" checks the counts and the number of rows at once.
    std::string stored(basic::Date conDate) {
        std::string counts;
        shell::gProfilesDb.forEachRow(
            "SELECT Glasses, Cups FROM WaterCoffee WHERE UserID = ? AND ConDate = ?",
            {ann, conDate},
            [&counts](const db::RowView& row) { counts += row.text(0) + "/" + row.text(1) + ";"; });
        return counts;
    }
    // Opens the dialog the way a user does and then looks it up among the loaded forms. Use the
    // reference only until Save or Exit is clicked, because both unload the form.
    frmWaterCoffee& openDialog(frmFood& screen) {
        host.click(screen.cmdWater);
        auto* dialog = ui::forms().find<frmWaterCoffee>();
        EXPECT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->visible());
        return *dialog;
    }
};

TEST_F(WaterCoffeeTest, OpensWithTheDaysCountsAndSaveKeepsOneRowForTheDay) {
    struct Case {
        const char* what;
        int storedGlasses;  // -1: the day has no row
        int storedCups;
        int waterClicksUp;
        const char* shownAtOpen;
        const char* after;
    };
    const Case cases[] = {
        {"no row: 0 and 0, Save adds one", -1, 0, 0, "0/0", "0/0;"},
        {"3 and 2, one click up", 3, 2, 1, "3/2", "4/2;"},
        {"a stored count past 500 opens at 500", 612, 0, 0, "500/0", "500/0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The row saved by the previous case would otherwise supply the opening counts of this
        // one.
        shell::gProfilesDb.execute("DELETE FROM WaterCoffee");
        // The row has to be stored before the screen and the dialog open, since the opening counts
        // are compared with it.
        if (c.storedGlasses >= 0)
            storeDay(day(10), c.storedGlasses, c.storedCups);
        auto& screen = open();
        auto& dialog = openDialog(screen);
        EXPECT_EQ(dialog.lblConDate.caption(), "3/10/2026");
        EXPECT_EQ(dialog.txtWater.text() + "/" + dialog.txtCoffee.text(), c.shownAtOpen);
        for (int i = 0; i < c.waterClicksUp; ++i)
            dialog.vsbWater.userStep(-1);
        host.click(dialog.btnSave);
        EXPECT_FALSE(ui::forms().isLoaded("frmWaterCoffee"));
        EXPECT_EQ(stored(day(10)), c.after);
        // The same expected text serves the table and the screen; the semicolon is added here
        // because only stored() writes one.
        EXPECT_EQ(screen.txtWater.text() + "/" + screen.txtCoffee.text() + ";", c.after);
    }
    // Saving again on another opening keeps the one row.
    auto& dialog = openDialog(*loadedIntakeScreen());
    // The last case left 500 and 0, so one step on the coffee spinner must give 500/1 in the
    // existing row, not a second row.
    dialog.vsbCoffee.userStep(-1);
    host.click(dialog.btnSave);
    EXPECT_EQ(rows(day(10)), 1);
    EXPECT_EQ(stored(day(10)), "500/1;");
}

TEST_F(WaterCoffeeTest, TheUpperArrowCountsUpAndTheCountsStopAtZeroAndFiveHundred) {
    auto& dialog = openDialog(open());
    struct Case {
        int start;
        int steps;  // negative: the upper arrow
        int expected;
    };
    // A negative step is the upper arrow, so 5 by 2 goes down to 3. The limits hold step by step:
    // 0 by 1 stays at 0, and 499 by -2 reaches 500 with the first step and stays there with the
    // second.
    for (const Case& c : {Case{0, -1, 1}, Case{0, -3, 3}, Case{5, 2, 3}, Case{0, 1, 0},
                          Case{500, -1, 500}, Case{499, -2, 500}}) {
        SCOPED_TRACE(std::to_string(c.start) + " by " + std::to_string(c.steps));
        // Setting the start value afresh lets one open dialog serve all the cases.
        dialog.vsbWater.setValue(c.start);
        for (int i = 0; i < std::abs(c.steps); ++i)
            dialog.vsbWater.userStep(c.steps < 0 ? -1 : 1);
        EXPECT_EQ(dialog.txtWater.text(), std::to_string(c.expected));
    }
    // Locked boxes take no typing, which leaves the spinners as the user's way to change a count
    // and keeps their limits in force.
    EXPECT_TRUE(dialog.txtWater.locked());
    EXPECT_TRUE(dialog.txtCoffee.locked());
}

TEST_F(WaterCoffeeTest, ExitStoresNothingAndLeavesTheIntakeScreen) {
    storeDay(day(10), 3, 2);
    auto& screen = open();
    auto& dialog = openDialog(screen);
    // Both counts are moved, so a wrongly stored or copied result would show as 4/3 instead of
    // 3/2.
    dialog.vsbWater.userStep(-1);
    dialog.vsbCoffee.userStep(-1);
    host.click(dialog.btnExit);
    EXPECT_FALSE(ui::forms().isLoaded("frmWaterCoffee"));
    EXPECT_EQ(stored(day(10)), "3/2;");
    EXPECT_EQ(screen.txtWater.text(), "3");
    EXPECT_EQ(screen.txtCoffee.text(), "2");
}

TEST_F(WaterCoffeeTest, SaveStoresTheDialogsDayWhileTheScreenShowsItsOwnDay) {
    storeDay(day(11), 7, 1);
    auto& screen = open();
    auto& dialog = openDialog(screen);
    // The screen moves on to the 11th while the dialog is open for the 10th.
    screen.dtRecordDate.setDate(day(11));
    // The dialog keeps the day it was opened for and does not follow the screen's date.
    EXPECT_EQ(dialog.day(), day(10));
    // The 10th has no row and starts at 0, so five steps make 5/0, which cannot be mistaken for
    // the 7/1 of the 11th.
    for (int i = 0; i < 5; ++i)
        dialog.vsbWater.userStep(-1);
    host.click(dialog.btnSave);
    EXPECT_EQ(stored(day(10)), "5/0;");
    EXPECT_EQ(stored(day(11)), "7/1;");
    // The screen now shows the 11th; Save must not put the 5 and 0 of the 10th into its boxes.
    EXPECT_EQ(screen.txtWater.text(), "7");
    EXPECT_EQ(screen.txtCoffee.text(), "1");
}

TEST_F(WaterCoffeeTest, AFailingSaveIsToldAndTheScreenKeepsItsCounts) {
    auto& screen = open();
    auto& dialog = openDialog(screen);
    dialog.vsbWater.userStep(-1);
    // The table goes only after the dialog has read its counts, so that Save is the step that
    // fails.
    shell::gProfilesDb.execute("DROP TABLE WaterCoffee");
    host.expectMessageStartingWith("Error 3078 ");
    host.click(dialog.btnSave);
    host.verify();
    EXPECT_TRUE(host.messages().back().box.text.ends_with(" in WaterCoffee Save routine"));
    // The dialog closes although nothing was stored, and the screen stays at 0 instead of taking
    // the unsaved 1.
    EXPECT_FALSE(ui::forms().isLoaded("frmWaterCoffee"));
    EXPECT_EQ(screen.txtWater.text(), "0");
}

TEST_F(WaterCoffeeTest, MoreInfoOpensItsHelpTopic) {
    auto& dialog = openDialog(open());
    host.click(dialog.cmdMoreInfo);
    ASSERT_FALSE(host.helpRequests().empty());
    EXPECT_EQ(host.helpRequests().back().contextId, 140);
}

}  // namespace
}  // namespace tavora::intake::testing

// The progress graphs screen: its statistic list, the range check of "Load
// Data to Graph", the captions and targets of the plotted series, and the
// printed graph page.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/basic/clock.h"
#include "platform/basic/error.h"
#include "platform/draw/display_list.h"
#include "progress/frm_graph_pic.h"
#include "progress_fixture.h"
#include "shell/nutrient_table.h"
#include "support/failing_printer.h"

namespace tavora::testsupport {
namespace {

using progress::frmGraphPic;

class GraphScreenTest : public ProgressTest {
  protected:
    // The base setup runs first, as the rows are added to the food database the tests share with
    // the screen. Codes run from 301 to 321, only position 19 has a USRDI, and the blanks around
    // each description must not reach the list.
    void SetUp() override {
        ProgressTest::SetUp();
        // Nutrient definitions at positions 1 to 21: position 4 of group 3.
        for (int i = 1; i <= 21; ++i) {
            shell::gFoodDb.execute(
                "INSERT INTO NutDes (NutrCode, NutrDesc, MyGroup, NutrOrder, Val_Bar, NutrUOM, "
                "Color, USRDI) VALUES (?, ?, ?, ?, 1, 'g', 0, ?)",
                {300 + i, "  Nutrient " + std::to_string(i) + "  ", i == 4 ? 3 : 1, i,
                 i == 19 ? 65.0 : 0.0});
        }
    }
    frmGraphPic& open() { return dynamic_cast<frmGraphPic&>(shell::screens().show("frmGraphPic")); }
    static std::vector<std::string> listed(const frmGraphPic& screen) {
        std::vector<std::string> items;
        for (int i = 0; i < screen.cboConsumed.listCount(); ++i) {
            items.push_back(screen.cboConsumed.list(i));
        }
        return items;
    }
    // Selects as a user would, so the screen's own reaction to a new choice runs and redraws the
    // chart.
    static void choose(frmGraphPic& screen, const std::string& caption) {
        screen.cboConsumed.userSelect(screen.cboConsumed.findItem(caption));
    }
    // Enters both dates as a user would. This alone loads nothing, but it makes cmdGetData
    // available.
    void pickRange(frmGraphPic& screen, basic::Date from, basic::Date to) {
        screen.ssStartDate.userSetValue({from, {}});
        screen.ssStopDate.userSetValue({to, {}});
    }
};

TEST_F(GraphScreenTest, TheListAndWeightAfterEveryActivation) {
    auto& screen = open();
    const auto items = listed(screen);
    ASSERT_GE(items.size(), 6u);
    EXPECT_EQ(items[0], "Weight");
    EXPECT_EQ(screen.cboConsumed.text(), "Weight");
    EXPECT_EQ(screen.graphDays(), 15);
    // Positions 2 and 9 are listed with their unit, while position 10 has the bare description.
    EXPECT_EQ(std::count(items.begin(), items.end(), "Nutrient 2 in grams"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "Nutrient 9 in grams"), 1);
    EXPECT_EQ(std::count(items.begin(), items.end(), "Nutrient 10"), 1);
    // Position 4 is missing because of its group. Positions 11 and 12 are in group 1 like the
    // rest, so they are left out by their position.
    for (const char* absent : {"Nutrient 4", "Nutrient 4 in grams", "Nutrient 11", "Nutrient 12"}) {
        EXPECT_EQ(std::count(items.begin(), items.end(), absent), 0) << absent;
    }
    EXPECT_EQ(items.back(), "Personal Rating");

    choose(screen, "Chest");
    EXPECT_EQ(screen.Graph1.chart().graphTitle(), "Chest");
    // Filling the list again drops the choice of "Chest" and returns both the list and the chart
    // to "Weight".
    screen.fillStatistics();  // the screen becoming active again
    EXPECT_EQ(screen.cboConsumed.text(), "Weight");
    EXPECT_EQ(screen.Graph1.chart().graphTitle(), "Weight");
}

TEST_F(GraphScreenTest, ANutrientTableThatCannotBeReadIsTold) {
    const struct {
        const char* name;
        const char* damage;
        const char* repair;
    } cases[] = {
        {"table unreadable", "ALTER TABLE NutDes RENAME TO Unreadable",
         "ALTER TABLE Unreadable RENAME TO NutDes"},
        // An older food database whose table holds a row without its group.
        {"a row without its group",
         "ALTER TABLE NutDes RENAME TO Older; CREATE TABLE NutDes AS SELECT * FROM Older; "
         "DROP TABLE Older; UPDATE NutDes SET MyGroup = NULL WHERE NutrCode = 302",
         "UPDATE NutDes SET MyGroup = 1 WHERE NutrCode = 302"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the table in memory, so nothing read before the damage is left in it.
        shell::gNutrBars = {};
        shell::gFoodDb.execute(c.damage);
        // Must be set before open(), because showing the screen is what reads the nutrients and
        // raises the message.
        host.expectMessageStartingWith("Error # ");
        auto& screen = open();
        host.verify();
        EXPECT_EQ(host.messages().back().box.title, "Error in frmGraphPic");
        // The screen is closed and the table repaired before the next case, which needs a new
        // opening and a table named NutDes to damage.
        screen.unload();
        shell::gFoodDb.execute(c.repair);
    }
}

TEST_F(GraphScreenTest, RangesOfLoadDataToGraph) {
    auto& screen = open();
    // All rows run on the same screen, so their order matters. The refused ranges come first and
    // must leave the 15 days of the opening in place, and the accepted ones then change the count
    // to 1 and 180.
    const struct {
        basic::Date from;
        basic::Date to;
        const char* refusal;
        int days;  // the accepted range afterwards
    } cases[] = {
        {day(2003, 1, 1), day(2003, 6, 30), "Maximum plot of 180 days", 15},
        {day(2003, 1, 2), day(2003, 1, 1), "Start date cannot be on or after stop date", 15},
        {day(2003, 1, 1), day(2003, 1, 1), nullptr, 1},
        {day(2003, 1, 1), day(2003, 6, 29), nullptr, 180},
    };
    for (const auto& c : cases) {
        pickRange(screen, c.from, c.to);
        // Picking dates makes the button available again, also after an accepted range has
        // switched it off.
        EXPECT_TRUE(screen.cmdGetData.enabled());
        if (c.refusal != nullptr) {
            host.expectMessage(c.refusal);
        }
        host.click(screen.cmdGetData);
        host.verify();
        EXPECT_EQ(screen.graphDays(), c.days) << c.days;
        EXPECT_EQ(screen.Graph1.chart().pointCount(), c.days);
        // An accepted range switches the button off until a date changes, while a refusal leaves
        // it on for another try.
        EXPECT_EQ(screen.cmdGetData.enabled(), c.refusal != nullptr);
    }
}

TEST_F(GraphScreenTest, CaptionsAndTargetsOfTheSeries) {
    auto& screen = open();
    // The targets are set after the screen is open and before the series is chosen, since choosing
    // it works out the caption. At position 19 a bar is 0.1, so 25 bars are 2.5, and at position 6
    // it is 30, so 10 bars are 300.
    shell::gNutrBars[19].TargetBars = 25;
    shell::gNutrBars[6].TargetBars = 10;
    choose(screen, "Nutrient 19");
    EXPECT_EQ(screen.lblTarget.caption(), "Target = 2.5 Grams");
    EXPECT_TRUE(screen.lblTarget.visible());
    EXPECT_EQ(screen.lblRDI.caption(), "RDI = 65 g = 10 bars");
    EXPECT_TRUE(screen.lblRDI.visible());
    // Set 2 of the chart holds the target for each day, in the same unit as the caption.
    EXPECT_DOUBLE_EQ(screen.Graph1.chart().value(2, 1), 2.5);
    choose(screen, "Nutrient 6");
    EXPECT_EQ(screen.lblTarget.caption(), "Target = 300 Millirams");
    EXPECT_FALSE(screen.lblRDI.visible());  // USRDI 0
    // A series without a target must also clear the caption left by the one before, and not merely
    // hide it.
    choose(screen, "Chest");
    EXPECT_FALSE(screen.lblTarget.visible());
    EXPECT_EQ(screen.lblTarget.caption(), "");

    // Duration targets of 30 on day 5 and 45 on day 9 of a 12-day range.
    const auto start = day(2003, 2, 1);
    // Puts an exercise with its own target duration on two days, so the target changes within the
    // range.
    for (auto [dayNumber, minutes] : {std::pair{5, 30}, {9, 45}}) {
        profiles().execute(
            "INSERT INTO UserExerLog (UserID, ExerDate, Duration, Calories, TargetDuration) "
            "VALUES (?, ?, '00:30:00', 100, ?)",
            {userId, start.addDays(dayNumber - 1), minutes});
    }
    pickRange(screen, start, start.addDays(11));
    host.click(screen.cmdGetData);
    choose(screen, "Exercise Duration");
    std::vector<double> targets;
    for (int d = 1; d <= 12; ++d) {
        targets.push_back(screen.Graph1.chart().value(2, d));
    }
    // Days 1 to 4 come before the first target and already take its 30. That holds through day 8,
    // and the 45 of day 9 stays to the end.
    EXPECT_EQ(targets, (std::vector<double>{30, 30, 30, 30, 30, 30, 30, 30, 45, 45, 45, 45}));

    // This series adds the current weight as a third set. Going back to "Weight" must remove it
    // again, or an old line would stay in the chart.
    choose(screen, "Lean Body Weight");
    EXPECT_EQ(screen.Graph1.chart().setCount(), 3);
    EXPECT_EQ(screen.Graph1.chart().legend(3), "Current Weight");
    choose(screen, "Weight");
    EXPECT_EQ(screen.Graph1.chart().setCount(), 2);
    EXPECT_EQ(screen.Graph1.chart().legend(2), "Target Value (if set)");
}

TEST_F(GraphScreenTest, PrintedGraphPage) {
    auto& screen = open();
    shell::gNutrBars[19].TargetBars = 25;
    choose(screen, "Nutrient 19");
    host.chooseMenu(*mainWindow().menu("mnuPrintGraph"));
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    std::vector<std::string> texts;
    // Only the first page is read, and at() throws if the document has none.
    for (const auto& item : host.printedDocuments()[0].pages.at(0)) {
        if (const auto* run = std::get_if<draw::TextRun>(&item)) {
            texts.push_back(run->text);
        }
    }
    // The whole text must match here, so the page has to carry the target and RDI captions exactly
    // as the screen words them.
    for (const char* wanted :
         {"Graph Mode", "Target = 2.5 Grams", "RDI = 65 g = 10 bars", "Nutrient 19"}) {
        EXPECT_NE(std::find(texts.begin(), texts.end(), wanted), texts.end()) << wanted;
    }
}

TEST_F(GraphScreenTest, APrinterFailureLeavesNoDocument) {
    open();
    const std::string failure = " 482 - " + basic::Error(basic::err::PrinterError).description();
    // The menu is chosen through this host, so the expected message and the document counts are
    // read from it and not from the fixture's host.
    FailingPrinterHost failing;
    failing.expectMessage(failure);
    failing.chooseMenu(*mainWindow().menu("mnuPrintGraph"));
    failing.verify();
    EXPECT_EQ(failing.messages().back().box.title, "Unable to Print");
    // The document must be killed and never ended, since ending it would count as a finished
    // printout.
    EXPECT_EQ(failing.sink.ended, 0);
    EXPECT_GE(failing.sink.killed, 1);
    EXPECT_EQ(shell::gPrintError, 2);
}

}  // namespace
}  // namespace tavora::testsupport

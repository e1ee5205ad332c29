// The meal plan print dialog through the scripted host: its choices, the
// documents it prints with the gauge and panel, and a printer failure.

#include <string>
#include <vector>

#include "plan_print_fixture.h"

namespace tavora::intake::testing {
namespace {

class MPReportPrintTest : public MealPlanPrintTest {
  protected:
    void SetUp() override {
        MealPlanPrintTest::SetUp();
        // The meal planner switches the print menu's meal plan item on; its
        // chooser is closed, as after opening a plan.
        open("MP");
        if (auto* chooser = ui::forms().find("frmOpenMealPlan"))
            chooser->unload();
        fill({{2, 204, 1, 10, 3, 0, "Fat"}, {3, 205, 2, 10, 2, 0, "Carb"}}, 1200);
        planFood(1, "Breakfast", "Apple", 9003, "1 medium", 1, 95);
        planFood(3, "Lunch", "Rice", 20045, "1 cup", 2, 410);
    }
    frmMPReportPrint& openDialog() {
        host.chooseMenu(*main->menu("mnuPrintMP"));
        auto* dialog = ui::forms().find<frmMPReportPrint>();
        EXPECT_NE(dialog, nullptr);
        return *dialog;
    }
    static bool names(const draw::DisplayList& page, const std::string& name) {
        for (const auto& run : draw::itemsOf<draw::TextRun>(page))
            if (run.x == 200 && run.text == name)
                return true;
        return false;
    }
    // What the dialog shows each time a report lets window events run.
    struct Moment {
        std::string panel;
        double gauge;
        bool buttonsEnabled;
    };
    void watch(frmMPReportPrint& dialog) {
        host.setDoEventsHook([this, &dialog] {
            moments.push_back({dialog.sspPanel.caption(), dialog.Gauge1.value(),
                               dialog.Command1[0].enabled() || dialog.Command1[1].enabled()});
        });
    }
    std::vector<Moment> moments;
};

TEST_F(MPReportPrintTest, BothReportsPrintTextFirstThenBarsWithTheGaugeRestarted) {
    auto& dialog = openDialog();
    EXPECT_EQ(dialog.caption(), "Print Meal Plan Report");
    host.click(dialog.sscReport[0]);
    host.click(dialog.sscReport[1]);
    watch(dialog);
    host.click(dialog.Command1[0]);
    host.setDoEventsHook({});
    EXPECT_FALSE(ui::forms().isLoaded("frmMPReportPrint"));
    const auto& documents = host.printedDocuments();
    ASSERT_EQ(documents.size(), 2u);
    EXPECT_TRUE(printed(documents[0].pages[0], "Total calories for Meal Plan"));
    EXPECT_TRUE(names(documents[1].pages[0], "Fat"));
    EXPECT_FALSE(names(documents[1].pages[0], "Carb")) << "Four Bars is the level at load";
    // The text report: its panel text and the gauge per food; then the bars
    // from 1 to 65 under "Printing Bars Report"; no button usable meanwhile.
    ASSERT_EQ(moments.size(), 1u + 2u + 65u);
    EXPECT_EQ(moments[1].panel, "Printing Text Report");
    EXPECT_EQ(moments[1].gauge, 1);
    EXPECT_EQ(moments[2].gauge, 2);
    EXPECT_EQ(moments[3].panel, "Printing Bars Report");
    EXPECT_EQ(moments[3].gauge, 1);
    EXPECT_EQ(moments.back().gauge, 65);
    for (const auto& moment : moments)
        EXPECT_FALSE(moment.buttonsEnabled);
}

TEST_F(MPReportPrintTest, TheLevelFollowsTheSelectedOptionAndNothingTickedPrintsNothing) {
    struct Case {
        const char* what;
        std::vector<int> reportClicks;
        int option;  // -1: left as loaded
        std::size_t documents;
        bool carbPrinted;
    };
    const Case cases[] = {
        {"nothing ticked", {}, -1, 0, false},
        {"bars, Nineteen Bars", {1}, 1, 1, true},
        {"bars, Four Bars", {1}, 0, 1, false},
        // The text box's click disables the options; the level still follows them.
        {"bars ticked, nineteen chosen, then text clicked", {1, 0}, 1, 2, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = host.printedDocuments().size();
        auto& dialog = openDialog();
        for (const int index : c.reportClicks) {
            if (index == 0 && c.option >= 0)
                host.click(dialog.ssoBars[c.option]);
            host.click(dialog.sscReport[index]);
        }
        if (c.option >= 0 && c.reportClicks.size() == 1)
            host.click(dialog.ssoBars[c.option]);
        host.click(dialog.Command1[0]);
        ASSERT_EQ(host.printedDocuments().size() - before, c.documents);
        if (c.documents > 0) {
            EXPECT_EQ(names(host.printedDocuments().back().pages[0], "Carb"), c.carbPrinted);
        }
    }
    // Cancel closes without printing.
    const auto before = host.printedDocuments().size();
    auto& dialog = openDialog();
    host.click(dialog.sscReport[0]);
    host.click(dialog.Command1[1]);
    EXPECT_FALSE(ui::forms().isLoaded("frmMPReportPrint"));
    EXPECT_EQ(host.printedDocuments().size(), before);
}

TEST_F(MPReportPrintTest, TheOptionsFollowTheLastReportBoxClicked) {
    auto& dialog = openDialog();
    // At load both options are enabled, Four Bars selected, no box ticked.
    EXPECT_TRUE(dialog.ssoBars[0].enabled());
    EXPECT_TRUE(dialog.ssoBars[1].enabled());
    EXPECT_TRUE(dialog.ssoBars[0].value());
    EXPECT_FALSE(dialog.sscReport[0].isChecked());
    EXPECT_FALSE(dialog.sscReport[1].isChecked());
    struct Step {
        int box;
        bool optionsEnabled;
    };
    for (const Step& s : {Step{1, true}, Step{1, false}, Step{1, true}, Step{0, false},
                          Step{0, false}, Step{1, false}, Step{1, true}}) {
        host.click(dialog.sscReport[s.box]);
        EXPECT_EQ(dialog.ssoBars[0].enabled(), s.optionsEnabled);
        EXPECT_EQ(dialog.ssoBars[1].enabled(), s.optionsEnabled);
    }
    host.click(dialog.cmdMoreInfo);
    EXPECT_EQ(host.helpRequests().back().contextId, 280);
}

TEST_F(MPReportPrintTest, TheBarsReportCannotBeChosenWhileTheChooserIsLoaded) {
    auto& chooser = shell::screens().show("frmOpenMealPlan");
    // The menu item refuses while the chooser is loaded; the dialog opened
    // otherwise keeps the bars box disabled.
    host.expectMessageStartingWith("You must first open the meal plan you would like to print");
    host.chooseMenu(*main->menu("mnuPrintMP"));
    host.verify();
    EXPECT_FALSE(ui::forms().isLoaded("frmMPReportPrint"));
    auto& dialog = ui::forms().get<frmMPReportPrint>();
    EXPECT_FALSE(dialog.sscReport[1].enabled());
    EXPECT_TRUE(dialog.sscReport[0].enabled());
    dialog.unload();
    chooser.unload();
    EXPECT_TRUE(ui::forms().get<frmMPReportPrint>().sscReport[1].enabled());
}

TEST_F(MPReportPrintTest, APrinterFailureIsToldOnceAndCancelsWhatIsLeft) {
    constexpr int kNever = 0;
    struct Case {
        const char* what;
        bool text;      // the text report ticked (the bars report always is)
        int failsFrom;  // the first of the window-event runs that fail
        std::size_t printed;
    };
    const Case cases[] = {
        {"while the bars report prints its tenth record", true, 3 + 10, 1},
        {"while the text report prints: the bars report is not started", true, 2, 0},
        {"only the bars report, after an earlier printout failed: it prints", false, kNever, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::gPrintError = 2;  // as after any failed printout before this one
        const auto messages = host.messages().size();
        const auto printed = host.printedDocuments().size();
        const int killed = host.killedDocuments();
        auto& dialog = openDialog();
        if (c.text)
            host.click(dialog.sscReport[0]);
        host.click(dialog.sscReport[1]);
        int calls = 0;
        host.setDoEventsHook([&calls, &c] {
            if (c.failsFrom != kNever && ++calls >= c.failsFrom)
                throw basic::Error(basic::err::PrinterError);
        });
        const bool fails = c.failsFrom != kNever;
        if (fails)
            host.expectMessage(" 482 - " + basic::Error(basic::err::PrinterError).description());
        host.click(dialog.Command1[0]);
        host.setDoEventsHook({});
        host.verify();
        ASSERT_EQ(host.messages().size(), messages + (fails ? 1 : 0)) << "told once, if at all";
        if (fails) {
            EXPECT_EQ(host.messages().back().box.title, "Unable to Print");
        }
        EXPECT_EQ(host.printedDocuments().size() - printed, c.printed);
        EXPECT_EQ(host.killedDocuments() - killed, fails ? 1 : 0);
        EXPECT_EQ(shell::gPrintError, fails ? 2 : 0);
        EXPECT_FALSE(ui::forms().isLoaded("frmMPReportPrint"));
    }
}

}  // namespace
}  // namespace tavora::intake::testing

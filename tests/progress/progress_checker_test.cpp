// The progress checker screen: its pages, date changes, sliders, "Show" and
// save and exit.
#include <string>

#include "platform/basic/clock.h"
#include "platform/db/fault_injection.h"
#include "progress/frm_journal.h"
#include "progress/progress_records.h"
#include "progress_fixture.h"

namespace tavora::testsupport {
namespace {

using progress::frmJournal;

// Checks the progress checker, one form with an observations, a goals and a tips page. Two shell
// flags choose the page before the form is shown, and the tests then type, click and scroll as a
// user would. Entries are prepared and read back through the progress record functions, so the
// tests cover the way from the boxes to the row of the day and back. The last test checks where
// the blocks and boxes stand after a resize.
class ProgressCheckerTest : public ProgressTest {
  protected:
    // Opens the checker on a page, as the main window's items do.
    frmJournal& open(frmJournal::Page page) {
        // Two flags stand for three pages: observations sets the first, goals the second, and the
        // tips page is the one with both off. They have to be set before show(), which opens the
        // page they name.
        shell::gJournalPaneObservations = page == frmJournal::Observations;
        shell::gJournalPaneGoals = page == frmJournal::Goals;
        return dynamic_cast<frmJournal&>(shell::screens().show("frmJournal"));
    }
    // Each goal has a pair of option buttons, with "yes" at index 0 and "no" at index 1. Goals
    // count from 0, so goal 1 reads optGoal2, and a number above 1 falls through to the third
    // pair.
    static bool yes(frmJournal& screen, int goal) {
        return (goal == 0   ? screen.optGoal1
                : goal == 1 ? screen.optGoal2
                            : screen.optGoal3)[0]
            .value();
    }
    // Read from its own button, because a goal may have neither choice made; "not yes" would not
    // mean "no".
    static bool no(frmJournal& screen, int goal) {
        return (goal == 0   ? screen.optGoal1
                : goal == 1 ? screen.optGoal2
                            : screen.optGoal3)[1]
            .value();
    }
};

TEST_F(ProgressCheckerTest, SlidersSettleOnTens) {
    auto& screen = open(frmJournal::DietTips);
    const struct {
        int moved;
        int settled;
        const char* label;
    } cases[] = {{47, 40, "40%"}, {100, 100, "100%"}, {9, 0, "0%"}, {70, 70, "70%"}};
    // A slider drops to the ten below and does not round to the nearest: 47 becomes 40 and 9
    // becomes 0, while 70 and 100 stay. The caption shows the settled value.
    for (const auto& step : cases) {
        screen.sldProgress[3].userScrollTo(step.moved);
        EXPECT_EQ(screen.sldProgress[3].value(), step.settled) << step.moved;
        EXPECT_EQ(screen.lblProgress[3].caption(), step.label) << step.moved;
    }
}

TEST_F(ProgressCheckerTest, TodaysEntryShowsOnTheChosenPage) {
    progress::ObservationsPage stored{{"Better", "Worse", "None", "Rainy"}};
    // Saved before the screen opens, since opening is what reads the day's entry. The first text
    // belongs to txtWell and the fourth to txtOther.
    progress::saveObservations(basic::today(), stored);
    auto& screen = open(frmJournal::Observations);
    EXPECT_EQ(screen.txtWell.text(), "Better");
    EXPECT_EQ(screen.txtOther.text(), "Rainy");
    // Every page has a date box of its own, and all three start on today, not only that of the
    // page shown.
    for (int page = 0; page < 3; ++page) {
        EXPECT_EQ(screen.dtRecordDate[page].date(), basic::today());
    }
}

TEST_F(ProgressCheckerTest, F1OpensTheTopicOfTheControl) {
    auto& screen = open(frmJournal::Goals);
    // The controls come from all three pages although only the goals page is open. The last option
    // button and the "Show" button share topic 5016.
    const struct {
        ui::Control* control;
        int topic;
    } cases[] = {
        {&screen.dtRecordDate[1], 5009}, {&screen.cmdSaveExit[2], 5010},
        {&screen.txtWell, 5011},         {&screen.txtOther, 5014},
        {&screen.txtGoals[2], 5015},     {&screen.optGoal3[1], 5016},
        {&screen.cmdLastRec[0], 5016},   {&screen.txtRewards, 5017},
        {&screen.lblProgress[4], 5018},  {&screen.sldProgress[17], 5019},
    };
    for (const auto& c : cases) {
        host.keyDown(*c.control, ui::key::F1);
        // back() on an empty list is undefined, so the test stops if F1 asked for no help.
        ASSERT_FALSE(host.helpRequests().empty());
        EXPECT_EQ(host.helpRequests().back().contextId, c.topic) << c.control->name();
        EXPECT_EQ(host.helpRequests().back().file, shell::gHelpFile.string());
    }
}

TEST_F(ProgressCheckerTest, DateChangeClearsEveryPageAndTheChoices) {
    auto& screen = open(frmJournal::Goals);
    // Puts something unsaved on each of the three pages, to show that a new date on one page
    // clears them all.
    host.type(screen.txtGoals[0], "Unsaved goal");
    host.click(screen.optGoal2[0]);
    host.type(screen.txtWell, "Unsaved observation");
    screen.sldProgress[5].userScrollTo(60);
    const auto tipsDay = screen.dtRecordDate[frmJournal::DietTips].date();

    // Three days ago has no row, so the pages come up empty instead of with stored values.
    screen.dtRecordDate[frmJournal::Goals].userSetValue({basic::today().addDays(-3), {}});

    EXPECT_EQ(screen.txtGoals[0].text(), "");
    EXPECT_EQ(screen.txtWell.text(), "");
    EXPECT_EQ(screen.sldProgress[5].value(), 0);
    EXPECT_EQ(screen.lblProgress[5].caption(), "0%");
    EXPECT_FALSE(yes(screen, 1));
    // Only the date box that was changed moves; the one on the tips page keeps its day.
    EXPECT_EQ(screen.dtRecordDate[frmJournal::DietTips].date(), tipsDay);
}

TEST_F(ProgressCheckerTest, ShowFillsTheGoalsOfTheLatestDay) {
    auto& screen = open(frmJournal::Goals);
    host.mouseDown(screen.cmdLastRec[1], 1);  // no rows: nothing changes
    EXPECT_EQ(screen.dtRecordDate[frmJournal::Goals].date(), basic::today());

    // The two days tell date order from text order: written as 10/1/02 and 9/30/02 the older day
    // would sort last, yet October 1 must win.
    progress::GoalsPage older{{"Old goal", "", ""}, "Old reward", {false, false, false}};
    progress::saveGoals(day(2002, 9, 30), older);
    progress::GoalsPage latest{{"Run", "Swim", "Rest"}, "Cake", {true, false, true}};
    progress::saveGoals(day(2002, 10, 1), latest);
    // Typed text that the stored "Cake" has to replace.
    host.type(screen.txtRewards, "typed");

    // This is the third goal's button, but it fills all the goals, the reward and the date, not
    // just its own line.
    host.mouseDown(screen.cmdLastRec[2], 2);

    EXPECT_EQ(screen.dtRecordDate[frmJournal::Goals].date(), day(2002, 10, 1));
    EXPECT_EQ(screen.txtGoals[1].text(), "Swim");
    EXPECT_EQ(screen.txtRewards.text(), "Cake");
    // The stored choices true, false, true come back as yes, no, yes. The second is checked on its
    // "no" button, so an unset pair would fail.
    EXPECT_TRUE(yes(screen, 0));
    EXPECT_TRUE(no(screen, 1));
    EXPECT_TRUE(yes(screen, 2));
}

TEST_F(ProgressCheckerTest, SaveAndExitWritesThePageAndShowsTheNavigator) {
    auto& screen = open(frmJournal::Observations);
    host.type(screen.txtWell, "Energy is up");
    // The save buttons are numbered by page: 0 for observations, 1 for goals, 2 for tips.
    host.click(screen.cmdSaveExit[0]);
    EXPECT_FALSE(ui::forms().isLoaded("frmJournal"));
    EXPECT_TRUE(ui::forms().isLoaded("frmProgressTrackerNavigator"));
    const auto saved = progress::loadObservations(basic::today());
    ASSERT_TRUE(saved);
    // Boxes left empty are stored as "No Entry", not as empty text.
    EXPECT_EQ(saved->texts,
              (std::array<std::string, 4>{"Energy is up", "No Entry", "No Entry", "No Entry"}));
}

TEST_F(ProgressCheckerTest, AFailedSaveKeepsTheScreenAndItsTexts) {
    auto& screen = open(frmJournal::Goals);
    host.type(screen.txtGoals[0], "Don't snack");
    host.expectMessageStartingWith("The entry was not saved: error 3051");
    {
        db::ScopedWriteFault fault(1);
        host.click(screen.cmdSaveExit[1]);
    }
    ASSERT_TRUE(ui::forms().isLoaded("frmJournal"));
    EXPECT_EQ(screen.txtGoals[0].text(), "Don't snack");
    // The placeholder was filled in before the write failed and stays in the box, while the typed
    // goal beside it is untouched.
    EXPECT_EQ(screen.txtGoals[1].text(), "No Entry");
    EXPECT_FALSE(progress::hasDayRow(basic::today()));
    host.click(screen.cmdSaveExit[1]);
    EXPECT_EQ(progress::loadGoals(basic::today())->goals[0], "Don't snack");
}

// A caller that brings another page forward by the flags alone: the page is
// read for its day before anything of it is written.
TEST_F(ProgressCheckerTest, APageNeverReadIsReadBeforeItIsSaved) {
    progress::TipsPage stored{};
    // A value other than 0, so that saving the unread sliders over it would show.
    stored[4] = 80;
    progress::saveTips(basic::today(), stored);
    auto& screen = open(frmJournal::Observations);
    // open() has already turned the goals flag off, so with this one off too the flags name the
    // tips page while the form has only read observations.
    shell::gJournalPaneObservations = false;  // the tips page, never read
    // The first press only reads the page: the window stays open and slider 4 takes the stored 80.
    // The second press saves and closes.
    host.click(screen.cmdSaveExit[2]);
    ASSERT_TRUE(ui::forms().isLoaded("frmJournal"));
    EXPECT_EQ(screen.sldProgress[4].value(), 80);
    EXPECT_EQ(progress::loadTips(basic::today())->at(4), 80);
    host.click(screen.cmdSaveExit[2]);
    EXPECT_FALSE(ui::forms().isLoaded("frmJournal"));
    EXPECT_EQ(progress::loadTips(basic::today())->at(4), 80);
}

// The goals and tips blocks stand centred across, right under their
// instructions whatever the height (a tall window leaves no band between).
TEST_F(ProgressCheckerTest, ResizeCentresTheBlocksUnderTheirInstructionsAndSpreadsTheBoxes) {
    auto& screen = open(frmJournal::Observations);
    screen.userGeometry(0, 0, 12000, 9000, 12000, 9000);
    // Centred means half the window less half the block: 6000 - 4672.5 = 1327.5 here, and 6000 -
    // 4342.5 = 1657.5 for the tips block.
    EXPECT_DOUBLE_EQ(screen.pctGoalsHolder.left(), 12000 / 2.0 - 9345 / 2.0);
    EXPECT_DOUBLE_EQ(screen.pctDietTipsHolder.left(), 12000 / 2.0 - 8685 / 2.0);
    EXPECT_DOUBLE_EQ(screen.Label11.left(), screen.pctDietTipsHolder.left());
    for (const double height : {9000.0, 15000.0}) {
        screen.userGeometry(0, 0, 12000, height, 12000, height);
        // The margin is a twenty-fifth of the height below the top 465, in whole units. A height
        // of 9000 gives 8535 / 25 = 341.4, so 341 and a top of 856; 15000 gives 581 and 1096. The
        // gap of 120 below the instructions is the same at both heights.
        const double m = std::nearbyint(std::nearbyint(height - 465) / 25);
        EXPECT_DOUBLE_EQ(screen.Label9.top(), m + 465 + 50);
        EXPECT_DOUBLE_EQ(screen.pctGoalsHolder.top(),
                         screen.Label9.top() + screen.Label9.height() + 120);
        EXPECT_DOUBLE_EQ(screen.pctDietTipsHolder.top(),
                         screen.Label11.top() + screen.Label11.height() + 120);
    }
    // The loop ended at a height of 15000, so the size is set again before the boxes are measured.
    screen.userGeometry(0, 0, 12000, 9000, 12000, 9000);
    // u = whole(whole(9000 - 465 - L) / 10)
    const double l = screen.Label7.height();
    const double u = std::nearbyint(std::nearbyint(9000 - 465 - l) / 10);
    // The space under the instructions is divided into tenths: the first box starts two tenths
    // down and the last one eight.
    EXPECT_DOUBLE_EQ(screen.txtWell.top(), 465 + l + 2 * u);
    EXPECT_DOUBLE_EQ(screen.Label2[2].top(), 465 + l + 5 * u - 40);
    EXPECT_DOUBLE_EQ(screen.txtOther.top(), 465 + l + 8 * u);
    EXPECT_DOUBLE_EQ(screen.txtOther.left(), 12000 / 2.0 - 9255 / 2.0);
    // Each caption reaches down to its box, so that all of its lines show.
    EXPECT_DOUBLE_EQ(screen.Label2[2].top() + screen.Label2[2].height(),
                     screen.txtImprovements.top() - 30);
    EXPECT_DOUBLE_EQ(screen.Label2[3].top() + screen.Label2[3].height(),
                     screen.txtOther.top() - 30);
}

}  // namespace
}  // namespace tavora::testsupport

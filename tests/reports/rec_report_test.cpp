/*
 * Runs the nutrition summary dialog on a scripted host and checks which reports come out, in what
 * order, and with which messages. The fixture records food on two days, computes the totals for
 * the 5th and shows the shared dialog; a test then sets pickers and boxes, clicks a button and
 * reads the result from the screen's pages, the printed documents or the shell globals. Printer
 * trouble is staged by a page sink that throws at a chosen page. A completed run unloads the
 * dialog, so tests with several runs fetch and show it again.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "../nutrients/nutrient_fixture.h"
#include "nutrients/day_totals.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/basic/error.h"
#include "platform/draw/printer.h"
#include "platform/ui/forms.h"
#include "platform/ui/whats_this.h"
#include "report_fakes.h"
#include "reports/frm_print_to_screen.h"
#include "reports/rec_report.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"

namespace tavora::reports {
namespace {

using shell::gNutrBars;

using testing::kOneBar;

// Ann's dialog on 5 March 2026 with food eaten on the 3rd and the 5th.
class RecReportTest : public nutrients::testing::NutrientTest {
  protected:
    void SetUp() override {
        // The base class goes first: the rows added below use the nutrient codes and bar sizes
        // that stand in gNutrBars.
        NutrientTest::SetUp();
        shell::gUserName = "Ann Smith";
        addProfileRow("2026-01-01", 1800, 150);
        shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, ?, 100)",
                               {kOneBar, gNutrBars[1].NutrCode});
        // The amount is the nutrient's own Val_Bar, so the food stays in step with whatever bar
        // size the table holds.
        shell::gFoodDb.execute("INSERT INTO HopNut VALUES (?, ?, ?)",
                               {kOneBar, gNutrBars[2].NutrCode, gNutrBars[2].Val_Bar});
        // Food on the 3rd and the 5th leaves the 4th empty, and the test of the notices relies on
        // that gap.
        record(3, kOneBar, 2);
        record(5, kOneBar, 1);
        // The date comes before the two calls, which read that day's intake and then turn it into
        // bars.
        shell::gRecordDate = basic::DateTime{day(5), {}};
        nutrients::StandardLib::SubGetTodays2();
        nutrients::StandardLib::subCalcBars2();
        dialog = &ui::forms().get<RecReport>();
        dialog->show();
    }
    void TearDown() override {
        // The forms are shared between tests, so one left loaded would carry its ticks and dates
        // into the next test.
        ui::forms().unloadAll();
        NutrientTest::TearDown();
    }

    frmPrintToScreen& screen() { return ui::forms().get<frmPrintToScreen>(); }

    // The title and date text of the frame each report begins with; the
    // pages a report goes on to repeat its frame.
    std::vector<std::pair<std::string, std::string>> reportFrames() {
        // Reads the frame from texts at exactly y 400: the one at x 300 is the title, and another
        // in size 11 is the date text. A change in the layout of the frame has to be followed
        // here.
        std::vector<std::pair<std::string, std::string>> found;
        std::pair<std::string, std::string> previous;
        for (int n = 1; n <= screen().pageCount(); ++n) {
            std::pair<std::string, std::string> frame;
            for (const auto& run : testing::texts(screen().picPage[n].canvas())) {
                if (run.y != 400)
                    continue;
                if (run.x == 300)
                    frame.first = run.text;
                else if (run.font.size == 11)
                    frame.second = run.text;
            }
            // Neighbouring pages with equal title and date text count as one report. Today's bars
            // and the average bars share a title and stay apart only by their date text. A first
            // page without a frame equals the empty starting value and adds nothing.
            if (frame != previous)
                found.push_back(frame);
            previous = frame;
        }
        return found;
    }

    std::vector<std::string> screenFrames() {
        std::vector<std::string> found;
        for (const auto& frame : reportFrames())
            found.push_back(frame.first);
        return found;
    }

    // The date text of each report's frame, after its title.
    std::vector<std::string> screenDateTexts() {
        std::vector<std::string> found;
        for (const auto& frame : reportFrames())
            found.push_back(frame.second);
        return found;
    }

    // Makes 5 March today, the same day as the record date, so the pickers open on a day with
    // food.
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(9, 0, 0)}};
    // Still used after a run to ask isLoaded(), so a test may hold on to it when the form has been
    // unloaded.
    RecReport* dialog = nullptr;
};

TEST_F(RecReportTest, OpensWithTodayInEveryPickerAndNothingChosen) {
    for (const ui::DatePicker* picker :
         {&dialog->sscStartDate, &dialog->sscStopDate, &dialog->sscAvgStart, &dialog->sscAvgStop})
        EXPECT_EQ(picker->date(), day(5)) << picker->name();
    for (const ui::CheckBox* box :
         {&dialog->sscTextReport, &dialog->sscBarsReport, &dialog->sscAvgReport})
        EXPECT_FALSE(box->isChecked()) << box->name();
    // No level is preset. Today's bars are then drawn at the nineteen-bar level, which a later
    // test checks.
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(dialog->ssoBarFlag[i].value());
        EXPECT_FALSE(dialog->ssoAvgBars[i].value());
    }
    EXPECT_FALSE(dialog->Command1[0].visible());
    EXPECT_EQ(dialog->caption(), "Nutrition Summary Report");
}

struct RunCase {
    // Becomes part of the test's name, so it must be unique and free of blanks and punctuation.
    const char* name;
    bool text, bars, average;
    // The print test compares the same list with the titles of the printed documents.
    std::vector<std::string> frames;  // the titles of the screen's pages in order
};

// GoogleTest finds this by its name and shows the case by it in messages, where it would otherwise
// print the bytes of the struct.
void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class RecReportRunTest : public RecReportTest, public ::testing::WithParamInterface<RunCase> {
  protected:
    // Ticks the case's reports over 3 to 5 March.
    const RunCase& choose() {
        // Moves the start dates only; the stop dates stay on the 5th, where the dialog opened.
        const RunCase& c = GetParam();
        dialog->sscStartDate.setDate(day(3));
        dialog->sscAvgStart.setDate(day(3));
        dialog->sscTextReport.setValue(c.text ? 1 : 0);
        dialog->sscBarsReport.setValue(c.bars ? 1 : 0);
        dialog->sscAvgReport.setValue(c.average ? 1 : 0);
        return c;
    }
};

TEST_P(RecReportRunTest, ScreenRunDrawsTheChosenReportsInOrderAndCloses) {
    const RunCase& c = choose();

    host.click(dialog->cmdPrintToScreen);

    // The whole list is compared, so a report too many or in the wrong place fails as well as one
    // that is absent.
    EXPECT_EQ(screenFrames(), c.frames);
    EXPECT_TRUE(screen().visible());
    EXPECT_FALSE(dialog->isLoaded());
    EXPECT_EQ(shell::gScreenMode, "FR");
    // Holds for the case with nothing chosen too: the screen opens and the dialog closes without a
    // word.
    EXPECT_TRUE(host.messages().empty());
}

TEST_P(RecReportRunTest, PrintRunPrintsEachChosenReportAsItsOwnDocument) {
    const RunCase& c = choose();

    host.click(dialog->Command1[1]);

    std::vector<std::string> titles;
    for (const auto& document : host.printedDocuments())
        titles.push_back(document.title);
    EXPECT_EQ(titles, c.frames);
    EXPECT_FALSE(dialog->isLoaded());
}

// Built with shortDate, as the expected messages are, so the tests do not depend on how a short
// date is written.
const std::string kLog = "Daily Log (" + basic::shortDate(basic::Date::fromYmd(2026, 3, 3)) +
                         " To " + basic::shortDate(basic::Date::fromYmd(2026, 3, 5)) + ")";

// With all three chosen the last two titles are equal: today's bars come first and the average
// bars second.
INSTANTIATE_TEST_SUITE_P(
    Choices, RecReportRunTest,
    ::testing::Values(
        RunCase{"NothingChosen", false, false, false, {}},
        RunCase{"TextOnly", true, false, false, {kLog}},
        RunCase{"BarsOnly", false, true, false, {"Health Recorder"}},
        RunCase{"AverageOnly", false, false, true, {"Health Recorder"}},
        RunCase{"AllThreeInOrder", true, true, true, {kLog, "Health Recorder", "Health Recorder"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RecReportTest, BarFramesNameTheRecordDateAndTheAverageRange) {
    // The stop date is left on the 5th, which gives the average its range from the 3rd to the 5th.
    dialog->sscAvgStart.setDate(day(3));
    dialog->sscBarsReport.setValue(1);
    dialog->sscAvgReport.setValue(1);

    host.click(dialog->cmdPrintToScreen);

    EXPECT_EQ(screenDateTexts(), (std::vector<std::string>{basic::shortDate(day(5)),
                                                           "Average " + basic::shortDate(day(3)) +
                                                               " to " + basic::shortDate(day(5))}));
}

TEST_F(RecReportTest, DateOrderIsCheckedOnlyWhenTheTextReportIsChosen) {
    struct Case {
        bool text;
        bool refused;
    };
    // A start on the 6th lies after the stop on the 5th. With the text report ticked the run is
    // refused; without it those two pickers are not looked at and the bars are printed.
    for (const auto& c : {Case{true, true}, Case{false, false}}) {
        SCOPED_TRACE(c.text);
        // Fetched again for each case, because the form is unloaded at the end of the one before.
        RecReport& form = ui::forms().get<RecReport>();
        form.show();
        form.sscStartDate.setDate(day(6));
        form.sscTextReport.setValue(c.text ? 1 : 0);
        form.sscBarsReport.setValue(1);
        if (c.refused)
            host.expectMessage("Start date cannot be on or after stop date");

        host.click(form.Command1[1]);

        EXPECT_EQ(form.isLoaded(), c.refused);
        // The host keeps its documents over both cases. The refused one comes first, so the count
        // is 0 and then 1.
        EXPECT_EQ(host.printedDocuments().size(), c.refused ? 0u : 1u);
        ui::forms().unloadAll();
    }
}

TEST_F(RecReportTest, NoticesOfReportsWithoutFoodAndTheRunGoesOn) {
    // Start and stop on the same day pass the check of the dates, so the run gets as far as
    // finding no food on the 4th.
    dialog->sscStopDate.setDate(day(4));
    dialog->sscStartDate.setDate(day(4));
    // Ninety days before 1 March 2026 is 1 December 2025. Up to 5 March that makes 94 days, over
    // the limit of 90, so the average is given up although food was recorded on the 3rd and the
    // 5th.
    dialog->sscAvgStart.setDate(day(1).addDays(-90));
    dialog->sscTextReport.setValue(1);
    dialog->sscBarsReport.setValue(1);
    dialog->sscAvgReport.setValue(1);
    host.expectMessage("No Foods Recorded From \r\n" + basic::shortDate(day(4)) + " To " +
                       basic::shortDate(day(4)) + "\r\nText Report Cancelled");
    // Too long a range gives two messages in a row: the limit first, then the notice that the
    // report is cancelled.
    host.expectMessage("Maximum avg days of 90");
    host.expectMessage("No Foods Recorded From \r\n" + basic::shortDate(day(1).addDays(-90)) +
                       " To " + basic::shortDate(day(5)) + "\r\nAvg Bar Report Cancelled");

    host.click(dialog->cmdPrintToScreen);

    EXPECT_EQ(screenFrames(), std::vector<std::string>{"Health Recorder"})
        << "today's bars between the two notices";
}

TEST_F(RecReportTest, TodaysBarsWithoutIntakeGiveTheirNotice) {
    shell::gProfilesDb.execute("DELETE FROM UserRecorder WHERE ConDate = ?", {day(5)});
    // Totals are read again after the deletion, as the shared table would otherwise still hold the
    // intake computed in SetUp.
    nutrients::StandardLib::SubGetTodays2();
    dialog->sscBarsReport.setValue(1);
    host.expectMessage("No Foods Recorded for " + basic::shortDate(day(5)) +
                       "\r\nBar Report Cancelled");

    host.click(dialog->Command1[1]);

    // The notice comes in place of a document, so not even an empty one is printed.
    EXPECT_TRUE(host.printedDocuments().empty());
}

TEST_F(RecReportTest, TodaysBarsBeforeTheIntakeScreenWasOpenedShowTodaysIntake) {
    // As after sign-in: no screen has read the nutrient table or set a date.
    gNutrBars = {};
    // With the date cleared as well, the run has to fall back on today, and the last two checks
    // show that it leaves the date and the totals filled in.
    shell::gRecordDate = {};
    dialog->sscBarsReport.setValue(1);

    host.click(dialog->cmdPrintToScreen);

    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(screenFrames(), std::vector<std::string>{"Health Recorder"});
    EXPECT_EQ(screenDateTexts(), std::vector<std::string>{basic::shortDate(day(5))});
    EXPECT_EQ(shell::gRecordDate.date, day(5));
    EXPECT_GT(gNutrBars[1].Total, 0);
}

TEST_F(RecReportTest, NeitherLevelChosenDrawsTheNineteenBarLevel) {
    // A multiset compares the labels whatever their order and still counts a name that occurs
    // twice.
    std::multiset<std::string> expected;
    std::size_t fourBarRows = 0;
    for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
        if (gNutrBars[i].MyGroup >= 1 && gNutrBars[i].MyGroup <= 2)
            expected.insert(gNutrBars[i].NutrName);
        fourBarRows += gNutrBars[i].MyGroup == 1 ? 1 : 0;
    }
    // If the nineteen-bar level had no more rows than the four-bar level, the comparison below
    // could not tell which of them was drawn.
    ASSERT_GT(expected.size(), fourBarRows);
    dialog->sscBarsReport.setValue(1);

    host.click(dialog->cmdPrintToScreen);

    std::multiset<std::string> labels;
    // Row labels stand at x 200 below y 1300; the second condition leaves out anything higher up
    // on the page. Looking at page 1 alone also requires the whole level to fit there.
    for (const auto& run : testing::texts(screen().picPage[1].canvas()))
        if (run.x == 200 && run.y > 1300)
            labels.insert(run.text);
    EXPECT_EQ(labels, expected);
}

TEST_F(RecReportTest, CancelBetweenPrintedReportsStopsTheRun) {
    dialog->sscTextReport.setValue(1);
    dialog->sscBarsReport.setValue(1);
    dialog->sscAvgReport.setValue(1);
    // The flag is raised as soon as the run lets events through. The log still comes out as a
    // finished document, and neither bar report follows it.
    host.setDoEventsHook([] { shell::gPrintCancel = true; });

    host.click(dialog->Command1[1]);

    ASSERT_EQ(host.printedDocuments().size(), 1u);
    // Compares the first nine letters, since the title goes on with the dates.
    EXPECT_EQ(host.printedDocuments()[0].title.substr(0, 9), "Daily Log");
    EXPECT_FALSE(dialog->isLoaded());
}

TEST_F(RecReportTest, ZeroSizeHelpButtonHoldsTheFocusOpensItsTopicAndCloses) {
    EXPECT_EQ(dialog->activeControl(), &dialog->Command1[3]);
    EXPECT_EQ(dialog->Command1[3].width(), 0);
    // The help file is a global setting, so it is emptied again right after the key press. F1
    // brings the first topic and the More Info button the second, and neither closes the dialog.
    ui::setContextHelpFile("Larkwell.hlp");
    host.keyDown(dialog->Command1[3], ui::key::F1);
    ui::setContextHelpFile("");
    host.click(dialog->cmdMoreInfo);
    std::vector<int> topics;
    for (const auto& request : host.helpRequests())
        topics.push_back(request.contextId);
    EXPECT_EQ(topics, (std::vector<int>{10551, 5020}));
    EXPECT_TRUE(dialog->isLoaded());
    host.click(dialog->Command1[3]);
    EXPECT_FALSE(dialog->isLoaded());
}

TEST_F(RecReportTest, NoButtonThatClosesTheDialogWorksWhileARunGoesOn) {
    struct Case {
        const char* what;
        bool toScreen;
    };
    for (const Case c : {Case{"screen run", true}, Case{"print run", false}}) {
        SCOPED_TRACE(c.what);
        auto& run = ui::forms().get<RecReport>();
        run.show();
        run.sscTextReport.setValue(1);
        run.sscBarsReport.setValue(1);
        run.sscStartDate.setDate(day(3));
        // Counts the looks taken during the run. Without the check for more than zero, a run that
        // never let events through would pass untested.
        int looks = 0;
        host.setDoEventsHook([&] {
            // Events may still be let through once the run has unloaded the dialog, and its
            // buttons no longer matter then.
            if (!run.isLoaded())
                return;
            ++looks;
            for (const ui::CommandButton* button :
                 {&run.Command1[1], &run.Command1[3], &run.cmdPrintToScreen, &run.cmdCancel})
                EXPECT_FALSE(button->enabled()) << button->name();
        });
        // The two buttons are cast to their common base so that both branches of the choice have
        // one type.
        host.click(c.toScreen ? static_cast<ui::Control&>(run.cmdPrintToScreen)
                              : static_cast<ui::Control&>(run.Command1[1]));
        // The hook refers to run and looks, which end with this round of the loop, so it must be
        // taken off before they go.
        host.setDoEventsHook({});
        EXPECT_GT(looks, 0);
        EXPECT_FALSE(run.isLoaded()) << "the run closes the dialog at its end";
        ui::forms().unloadAll();
    }
}

// A printer that refuses the page handed over in the given place (counted
// over the whole run) and keeps the documents it prints whole.
struct RefusingOnePage : draw::PageSink {
    explicit RefusingOnePage(int refused) : refused(refused) {}
    void pageFinished(const draw::Canvas&) override {
        // Counting comes before the comparison, so 1 refuses the very first page. The refused page
        // is not added to pages, and later ones are accepted again because the count has moved
        // past the number.
        if (++handedOver == refused)
            throw basic::Error(basic::err::PrinterError);
        ++pages;
    }
    // Reached only by documents that end normally; a killed one leaves no entry in the list.
    void documentEnded(const std::string& title) override {
        documents.emplace_back(title, pages);
        pages = 0;
    }
    void documentKilled() override {
        ++killed;
        pages = 0;
    }
    int refused;
    // Runs on from one document to the next, while pages starts from zero after each end or kill.
    int handedOver = 0;
    int pages = 0;
    int killed = 0;
    std::vector<std::pair<std::string, int>> documents;  // title, pages
};

// A scripted host printing on the given printer.
struct PrinterHost : ui::testing::ScriptedHost {
    // Keeps a reference, so the printer has to outlive the host; the tests declare it first.
    explicit PrinterHost(draw::Printer& p) : printer_(p) {}
    draw::Printer& printer() override { return printer_; }
    draw::Printer& printer_;
};

TEST_F(RecReportTest, PrinterFailingOnTheLogsSecondPageDropsTheLogAndPrintsTheNextReport) {
    // Eighty more entries on the 3rd push the log on to a second page, the one the sink refuses.
    for (int food = 0; food < 80; ++food)
        record(3, kOneBar, 1);
    RefusingOnePage sink(2);
    draw::Printer printer{sink};
    {
        // The inner block ends this host before the fixture's own host is used for the second run.
        PrinterHost failing(printer);
        dialog->sscStartDate.setDate(day(3));
        dialog->sscTextReport.setValue(1);
        dialog->sscBarsReport.setValue(1);
        failing.expectMessage(" 482 - " + basic::Error(basic::err::PrinterError).description());

        failing.click(dialog->Command1[1]);

        failing.verify();
        EXPECT_EQ(failing.messages().at(0).box.title, "Unable to Print");
        EXPECT_EQ(shell::gPrintError, 2);
        // One kill takes the whole log, including the page already accepted, and the run then goes
        // on to the bars.
        EXPECT_EQ(sink.killed, 1) << "the log's first page goes with it";
        EXPECT_FALSE(dialog->isLoaded());
    }

    // Today's bars as a run of their own prints them.
    auto& again = ui::forms().get<RecReport>();
    // The second run supplies the page count to compare with, so no number is fixed here. The sink
    // must hold the bars alone, with as many pages as in an undisturbed run.
    again.show();
    again.sscBarsReport.setValue(1);
    host.click(again.Command1[1]);
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    EXPECT_EQ(sink.documents,
              (std::vector<std::pair<std::string, int>>{
                  {"Health Recorder", static_cast<int>(host.printedDocuments()[0].pages.size())}}));
}

TEST_F(RecReportTest, APrinterFailingInTheAverageBarsIsToldOnceAndCancelsTheirDocument) {
    // Enough bars over 3 to 5 March for the averaged page to need two sheets.
    record(3, kOneBar, 300);
    dialog->sscAvgStart.setDate(day(3));
    dialog->sscAvgReport.setValue(1);
    // The first sheet is handed over while the report is still being drawn, the second when the
    // document ends. The two failures arise at different points and must end in the same way.
    const struct {
        const char* name;
        int refusedPage;
    } cases[] = {{"at the page break", 1}, {"at the end of the document", 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A sink refuses once in its life, so each case gets a new one.
        RefusingOnePage sink(c.refusedPage);
        draw::Printer printer{sink};
        PrinterHost failing(printer);
        auto& run = ui::forms().get<RecReport>();
        run.show();
        run.sscAvgStart.setDate(day(3));
        run.sscAvgReport.setValue(1);
        failing.expectMessage("Error 482 " + basic::Error(basic::err::PrinterError).description() +
                              " in subRefreshPrintRecorder ");

        failing.click(run.Command1[1]);

        failing.verify();
        EXPECT_EQ(sink.killed, 1);
        EXPECT_TRUE(sink.documents.empty());
        // Drawing left on the page would turn up on the first sheet of whatever is printed next.
        EXPECT_TRUE(printer.page().displayList().empty()) << "nothing left for the next printout";
        EXPECT_EQ(shell::gPrintError, 2);
        EXPECT_FALSE(run.isLoaded());
    }
}

TEST_F(RecReportTest, AFailureLeavingARunEnablesTheDialogAgain) {
    // The nutrient table is not read yet and cannot be.
    shell::gNutrBars = {};
    // Renaming the table makes the reading of the nutrient table fail. Since gNutrBars was
    // emptied, the run cannot do without that reading.
    shell::gFoodDb.execute("ALTER TABLE NutDes RENAME TO Unreadable");
    dialog->sscAvgReport.setValue(1);
    // One dialog serves both clicks: the failed run leaves it open, and the second click needs a
    // button that was enabled again after the first.
    for (ui::CommandButton* run : {&dialog->Command1[1], &dialog->cmdPrintToScreen}) {
        SCOPED_TRACE(run->name());
        // The error passes through the click to the caller. A run disables these buttons while it
        // lasts, so leaving by an exception without enabling them would lock the dialog.
        EXPECT_THROW(host.click(*run), basic::Error);
        for (const ui::CommandButton* button :
             {&dialog->Command1[1], &dialog->cmdPrintToScreen, &dialog->cmdCancel})
            EXPECT_TRUE(button->enabled()) << button->name();
    }
}

}  // namespace
}  // namespace tavora::reports

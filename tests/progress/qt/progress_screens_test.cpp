// The progress screens as the Qt front end draws them, and a long progress
// entry printed as PDF pages.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>
#include <string>
#include <vector>

#include "mainwindow/main_routines.h"
#include "mainwindow/qt/main_window_on_screen.h"
#include "mainwindow/screens.h"
#include "platform/basic/clock.h"
#include "platform/draw/printer.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "progress/frm_diary.h"
#include "progress/frm_graph_pic.h"
#include "progress/frm_journal.h"
#include "progress/frm_view_journal.h"
#include "progress/progress_records.h"
#include "progress/screens.h"
#include "shell/page_frame.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "trackers/screens.h"

namespace tavora {
namespace {

namespace fs = std::filesystem;
using qt::testing::hasInk;

// Draws the progress screens with the real Qt front end, saves pictures of them and prints to PDF
// files that are then read back. The program's startup code is not run: SetUp sets the folders,
// the profile and the database by hand and registers the screens. Tests store entries, show a
// form, give its window a size, let Qt process its events and only then take the picture.
// Printouts go to a scratch folder that is emptied before and after each test.
class ProgressScreensTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = fs::path(TAVORA_BINARY_DIR) / "bin";
        shell::gDataFolder = data.folder();
        shell::gIniPath = data.settingsPath();
        // The graph test writes its rows for user 7 in plain SQL, so the two have to agree.
        shell::gUserID = 7;
        shell::gUserName = "Ann Smith";
        shell::gProfilesDb = data.openProfiles();
        mainwindow::addScreens(shell::screens());
        trackers::addScreens(shell::screens());
        progress::addScreens(shell::screens());
        // Left-over files of an earlier run could be taken for this test's pages, so the folder
        // goes before printing is pointed at it.
        fs::remove_all(printouts);
        frontEnd.printing().setPrintoutsFolder(printouts);
        // A modal dialog would hold the test up for ever, so each one that opens is answered with
        // OK.
        frontEnd.host().setDialogObserver(
            [](QDialog& dialog) { qt::testing::clickButton(dialog, "OK"); });
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
        fs::remove_all(printouts);
    }

    QWidget* sized(ui::Form& form, int width, int height) {
        QWidget* window = frontEnd.renderer().formWindow(form);
        // ASSERT cannot be used in a function that returns a value, so a missing window is
        // reported here and null is returned.
        EXPECT_NE(window, nullptr);
        if (window != nullptr) {
            // A maximised window does not keep a size given to it, so it is set back to normal
            // first.
            window->setWindowState(Qt::WindowNoState);
            window->resize(width, height);
        }
        // The resize takes effect in the layout only once Qt has handled its events; a picture
        // taken earlier could show the old one.
        QApplication::processEvents();
        return window;
    }

    // Two days of entries, the later one long enough for two printed pages.
    static void addEntries() {
        std::string longText;
        // A hundred sentences of more than fifty characters each, enough to run past one printed
        // page.
        for (int i = 0; i < 100; ++i) {
            longText +=
                "Felt steady on the long walk, slept well, ate on plan " + std::to_string(i) + ". ";
        }
        progress::ObservationsPage early{{"More energy in the mornings.", "Evening snacking.",
                                          "Knee ache after runs, 4/10.", "Rainy week."}};
        progress::saveObservations(basic::today().addDays(-7), early);
        progress::GoalsPage goals{{"Walk 30 minutes a day", "No snacks after 8pm",
                                   "Two litres "
                                   "of water"},
                                  "A new book",
                                  {true, false, true}};
        progress::saveGoals(basic::today().addDays(-7), goals);
        progress::ObservationsPage late{{longText, "Sleep.", "Knee fine.", "Sunny."}};
        progress::saveObservations(basic::today(), late);
        progress::saveGoals(basic::today(), goals);
        progress::TipsPage tips{};
        for (int tip = 0; tip < progress::kDietTipCount; ++tip) {
            // Spreads the sliders over tens from 0 to 100: tip 3 gives 90, tip 4 gives 120 % 110 =
            // 10 and tip 5 gives 40.
            tips[static_cast<std::size_t>(tip)] = tip * 30 % 110 / 10 * 10;
        }
        progress::saveTips(basic::today(), tips);
    }

    testsupport::TestDataFolder data;
    fs::path printouts = testsupport::scratchFolder("progress_qt");
};

TEST_F(ProgressScreensTest, JournalWindow) {
    auto& diary = dynamic_cast<progress::frmDiary&>(shell::screens().show("frmDiary"));
    QApplication::processEvents();
    saveShot(diary, "journal_window.png");
    diary.unload();
}

TEST_F(ProgressScreensTest, ProgressCheckerPages) {
    addEntries();
    const struct {
        bool observations;
        bool goals;
        const char* file;
    } pages[] = {{true, false, "progress_checker_observations.png"},
                 {false, true, "progress_checker_goals.png"},
                 {false, false, "progress_checker_tips.png"}};
    for (const auto& page : pages) {
        shell::gJournalPaneObservations = page.observations;
        shell::gJournalPaneGoals = page.goals;
        auto& checker = dynamic_cast<progress::frmJournal&>(shell::screens().show("frmJournal"));
        checker.subGetData();
        sized(checker, 1100, 760);
        saveShot(checker, page.file);
        // Closed each time, so that the next round opens the form anew on the page its flags name.
        checker.unload();
    }
}

TEST_F(ProgressScreensTest, EntriesViewerAndTheEntryPrintedOnTwoPages) {
    addEntries();
    auto& viewer = dynamic_cast<progress::frmViewJournal&>(shell::screens().show("frmViewJournal"));
    sized(viewer, 1100, 760);
    viewer.subInitJournal();
    QApplication::processEvents();
    saveShot(viewer, "progress_entries_viewer.png");

    auto& printer = frontEnd.printer();
    // Sets the title, name and date for the printed page and so comes before the entry is printed.
    shell::Module6::subPrinterBoilerplate("Progress Checker", "Ann Smith", "12/14/26");
    viewer.subPrintJournal(printer);
    const auto pages = pdfPages(printouts, "progress_entry");
    // Today's long entry needs the second page; a single one would mean that text was cut off.
    ASSERT_EQ(pages.size(), 2U);
    for (const auto& page : pages) {
        EXPECT_TRUE(hasInk(page));
    }
}

TEST_F(ProgressScreensTest, GraphScreenAndItsPrintedPage) {
    shell::gFoodDb = data.openFood();
    // Ten weighings, every third day from today back to 27 days ago. The weight rises with the age
    // of the row and odd days are one pound lighter, so the line is uneven: 172 today, 172 three
    // days ago, 174 six days ago and 180 at the far end.
    for (int d = 0; d < 30; d += 3) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, Weight, WeightGoal, TargetCal) VALUES (7, "
            "?, ?, 160, 1900)",
            {basic::today().addDays(-d), 172.0 + d / 3.0 - (d % 2)});
    }
    // Set before the screen is shown, since the caption "Target = 160 Lbs" checked below is made
    // from it.
    shell::gWeightGoal = 160;
    auto& graph = dynamic_cast<progress::frmGraphPic&>(shell::screens().show("frmGraphPic"));
    sized(graph, 1100, 700);
    // Both ends count: 29 days back up to and including today makes the 30 days expected.
    graph.ssStartDate.userSetValue({basic::today().addDays(-29), {}});
    graph.cmdGetData_Click();
    QApplication::processEvents();
    EXPECT_EQ(graph.graphDays(), 30);
    EXPECT_EQ(graph.lblTarget.caption(), "Target = 160 Lbs");
    saveShot(graph, "progress_graphs.png");

    shell::Module6::subPrinterBoilerplate("Graph Mode", "Ann Smith", "12/14/26");
    mainwindow::mainRoutines().run("Module8.subPrintGraph", 0);
    // Checked before the document is ended, so a failed drawing is reported as such and not as a
    // missing file.
    ASSERT_EQ(shell::gPrintError, 0);
    // The graph routine leaves the document open, so it is ended here before its PDF can be read.
    frontEnd.printer().endDoc();
    const auto pages = pdfPages(printouts, "progress_graph_page");
    ASSERT_EQ(pages.size(), 1U);
    EXPECT_TRUE(hasInk(pages[0]));
}

// The graph screen opened from the main window's menus on each screen people
// use.
class GraphScreenOnScreen : public qt::testing::OnScreen<ProgressScreensTest> {};

// Maximised, its chart across the whole window under the strip of choices.
TEST_P(GraphScreenOnScreen, FillsTheScreen) {
    auto& main = testsupport::mainWindowOnTheScreen(frontEnd.renderer(), data);
    // Two menu commands lead to the same screen, and both have to open it at full size.
    for (const char* command : {"mnuNutritionStats", "mnuGoToGraphing"}) {
        SCOPED_TRACE(command);
        auto* graph = testsupport::openedFromTheMenus<progress::frmGraphPic>(frontEnd.renderer(),
                                                                             main, command);
        ASSERT_NE(graph, nullptr);
        const QWidget* chart = frontEnd.renderer().controlWidget(graph->Graph1);
        ASSERT_NE(chart, nullptr);
        const QWidget* client = chart->parentWidget();
        EXPECT_EQ(chart->geometry().right(), client->rect().right());
        // Up to 450 twips may stay free below the chart, which is 30 pixels at 96 dots to the
        // inch.
        EXPECT_GE(chart->geometry().bottom(), client->height() - qt::twipsToPixels(450));
        // The name carries the command and the screen size, so the pictures of the different runs
        // do not overwrite each other. sizeName() expects gtest's parameter record, built here by
        // hand with an index of 0.
        saveShot(main, std::string("progress_graphs_") + command + "_" +
                           qt::testing::sizeName({GetParam(), 0}) + ".png");
        // Closed so that the second command has to open the screen itself and does not find it
        // already there.
        graph->unload();
    }
}

// Runs the test once for each size in kDesktopSizes, with sizeName() supplying the readable part
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Desktops, GraphScreenOnScreen,
                         ::testing::ValuesIn(qt::testing::kDesktopSizes), qt::testing::sizeName);

}  // namespace
}  // namespace tavora

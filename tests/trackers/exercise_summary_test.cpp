// The exercise summary report: the dialog's choices, the pages and the
// average.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "exercise_fixture.h"
#include "platform/ui/host.h"
#include "support/failing_printer.h"
#include "trackers/exercise_summary.h"
#include "trackers/frm_print_exercises.h"

namespace tavora::testsupport {
namespace {

using trackers::ExerciseSortKey;
using trackers::ExerciseSummaryChoice;

// The texts printed at x below the page frame's title box.
std::vector<std::string> column(const std::vector<draw::TextRun>& texts, double x) {
    std::vector<std::string> found;
    for (const auto& run : texts) {
        // The x tolerance of one unit allows for rounding in the drawing. The column's heading
        // lies within this range as well, so callers find it as the first entry.
        if (std::abs(run.x - x) < 1 && run.y >= 1000 && run.y < 10500) {
            found.push_back(run.text);
        }
    }
    return found;
}

// The result points into the given vector and lives no longer than it does; it is null when no
// text starts with the prefix. With a temporary vector the result may only be compared with null.
const draw::TextRun* startingWith(const std::vector<draw::TextRun>& texts,
                                  const std::string& prefix) {
    for (const auto& run : texts) {
        if (run.text.rfind(prefix, 0) == 0) {
            return &run;
        }
    }
    return nullptr;
}

// Two ways to have nothing to print: a date range that misses the one row, 10 January against
// February, and an empty log with the default choice. Neither may start a document.
TEST_F(ExerciseRecorderTest, SummaryWithoutRowsSaysSoAndPrintsNothing) {
    addLogRow("2026-01-10", "Test Run", 900, 300);
    for (const auto& choice : std::vector<ExerciseSummaryChoice>{
             {true, basic::Date::fromYmd(2026, 2, 1), basic::Date::fromYmd(2026, 3, 1)}}) {
        host.expectMessage("No Exercise Records");
        trackers::subPrintExercises(choice);
        host.verify();
    }
    shell::gProfilesDb.execute("DELETE FROM UserExerLog");
    host.expectMessage("No Exercise Records");
    trackers::subPrintExercises({});
    EXPECT_TRUE(host.printedDocuments().empty());
}

TEST_F(ExerciseRecorderTest, SummaryAverageRoundsHalfToEven) {
    struct Case {
        int second;
        std::string average;
    };
    // With 151 the mean is 451 / 2 = 225.5, which goes to the even 226. The last row sums to
    // 65300, more than a signed 16-bit total could hold, and averages 32650.
    for (const auto& c : std::vector<Case>{{151, "226"}, {150, "225"}, {65000, "32650"}}) {
        shell::gProfilesDb.execute("DELETE FROM UserExerLog");
        addLogRow(today(-1), "Test Run", 900, 300);
        addLogRow(today(), "Test Walk", 902, c.second);
        trackers::subPrintExercises({});
        // The documents pile up over the loop, so the report just printed is the last one.
        const auto texts = textsOf(host.printedDocuments().back().pages.at(0));
        const auto* average = startingWith(texts, "Average Calorie Burnoff");
        ASSERT_NE(average, nullptr);
        EXPECT_EQ(average->text, "Average Calorie Burnoff in Exercises Listed = " + c.average);
        EXPECT_DOUBLE_EQ(average->x, 1000);
    }
}

// The three rows have different calories, so the calorie column alone shows the order of the rows.
// By name, for example, Bike, Run and Walk give 250, 400 and 150.
TEST_F(ExerciseRecorderTest, SummarySortsByTheChosenKey) {
    addLogRow(today(-2), "Test Walk", 902, 150, "00:10:00");
    addLogRow(today(-1), "Test Run", 900, 400, "00:50:00");
    addLogRow(today(), "Test Bike", 902, 250, "00:30:00");
    struct Case {
        ExerciseSortKey key;
        bool descending;
        std::vector<std::string> calories;
    };
    for (const auto& c :
         std::vector<Case>{{ExerciseSortKey::Calories, true, {" 400", " 250", " 150"}},
                           {ExerciseSortKey::Exercise, false, {" 250", " 400", " 150"}},
                           {ExerciseSortKey::Date, true, {" 250", " 400", " 150"}},
                           {ExerciseSortKey::Duration, false, {" 150", " 250", " 400"}}}) {
        ExerciseSummaryChoice choice;
        choice.sortBy = c.key;
        choice.descending = c.descending;
        trackers::subPrintExercises(choice);
        auto shown = column(textsOf(host.printedDocuments().back().pages.at(0)), 7500);
        // The heading is checked and then removed, which leaves the row figures; these are printed
        // with a leading blank.
        ASSERT_EQ(shown.front(), "Calories");
        shown.erase(shown.begin());
        EXPECT_EQ(shown, c.calories) << static_cast<int>(c.key);
    }
}

TEST_F(ExerciseRecorderTest, LongSummaryRepeatsFrameAndHeadingsWithTheRange) {
    // Sixty rows are spread over twenty days, all inside the thirty-day range, so none is filtered
    // out and the report needs more than one page.
    for (int i = 0; i < 60; ++i) {
        addLogRow(today(-(i % 20)), "Test Run", 900, 100 + i);
    }
    ExerciseSummaryChoice choice{true, basic::today().addDays(-30), basic::today(),
                                 ExerciseSortKey::Date, false};
    trackers::subPrintExercises(choice);
    const auto& pages = host.printedDocuments().at(0).pages;
    ASSERT_GE(pages.size(), 2U);
    int rows = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto texts = textsOf(pages[p]);
        EXPECT_NE(startingWith(texts, "Exercises from "), nullptr) << "page " << p + 1;
        EXPECT_EQ(std::count_if(texts.begin(), texts.end(),
                                [](const auto& run) { return run.text == "Exercises"; }),
                  1);
        auto names = column(texts, 300);
        ASSERT_FALSE(names.empty());
        EXPECT_EQ(names.front(), "Exercise");
        // The heading is taken off on each page. The sum over the pages then shows that no row was
        // lost or printed twice at a page break.
        rows += static_cast<int>(names.size()) - 1;
        for (const auto& run : texts) {
            // On a page that is followed by another, rows must stop by 9900; the last page is
            // exempt from this check.
            if (std::abs(run.x - 300) < 1 && run.text == "Test Run" && p + 1 < pages.size()) {
                EXPECT_LE(run.y, 9900);
            }
        }
    }
    EXPECT_EQ(rows, 60);
    EXPECT_NE(startingWith(textsOf(pages.back()), "Average Calorie Burnoff"), nullptr);
}

// Equal dates are refused too, since the stop date must be later than the start. The refusal
// leaves the dialog open for another try, whereas a successful print unloads it.
TEST_F(ExerciseRecorderTest, DialogRefusesARangeThatDoesNotMoveForward) {
    addLogRow(today(), "Test Run", 900, 300);
    auto& dialog =
        dynamic_cast<trackers::frmPrintExercises&>(shell::screens().show("frmPrintExercises"));
    EXPECT_FALSE(dialog.fraDateRange.enabled());
    host.click(dialog.optprintselect[1]);
    EXPECT_TRUE(dialog.fraDateRange.enabled());
    host.expectMessage("Stop Date must be later than Start Date");
    host.click(dialog.cmdPrint);  // both pickers show today
    host.verify();
    EXPECT_TRUE(ui::forms().isLoaded("frmPrintExercises"));
    // The first option switches the range off, so the same two dates no longer stand in the way of
    // printing.
    host.click(dialog.optprintselect[0]);
    host.click(dialog.cmdPrint);
    EXPECT_EQ(host.printedDocuments().size(), 1U);
    EXPECT_FALSE(ui::forms().isLoaded("frmPrintExercises"));
}

}  // namespace
}  // namespace tavora::testsupport

namespace tavora::testsupport {
namespace {

TEST_F(ExerciseRecorderTest, PrinterFailureIsToldOnceAndCancelsTheReport) {
    // Both reports need something to print, as a report without rows would end before it reaches
    // the printer.
    addLogRow(today(), "Test Run", 900, 300);
    addReading("Blood Glucose", today(), "08:00:00", {95});
    const std::string failure = " 482 - " + basic::Error(basic::err::PrinterError).description();
    struct Case {
        const char* report;
        std::function<void()> print;
    };
    for (const auto& c :
         std::vector<Case>{{"exercise summary", [] { trackers::subPrintExercises({}); }},
                           {"medical statistics", [this] {
                                openTracker();
                                host.chooseMenu(menu("mnuMedicalStatistics"));
                            }}}) {
        // A new failing host for each case starts its messages and its sink's counts afresh, so
        // one report's failure cannot be counted for the other.
        FailingPrinterHost failing;
        failing.expectMessage(failure);
        c.print();
        failing.verify();
        ASSERT_EQ(failing.messages().size(), 1U) << c.report;
        EXPECT_EQ(failing.messages().back().box.title, "Unable to Print");
        // The job must be cancelled and not ended normally, so that no partial report counts as
        // printed. Cancelling more than once is accepted.
        EXPECT_EQ(failing.sink.ended, 0) << c.report;
        EXPECT_GE(failing.sink.killed, 1) << c.report;
        EXPECT_EQ(shell::gPrintError, 2);
    }
}

}  // namespace
}  // namespace tavora::testsupport

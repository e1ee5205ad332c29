// The printed medical report: the chart, the table of readings and its pages.
#include <algorithm>
#include <string>
#include <vector>

#include "platform/draw/draw_test_support.h"
#include "platform/ui/host.h"
#include "trackers_fixture.h"

namespace tavora::testsupport {
namespace {

// The report as the main window prints it: the chart, then the table, then
// the end of the document.
void printReport() {
    // The order matters: the table is placed below the chart on the same page, and endDoc finishes
    // the document that the tests then read. A failed ASSERT leaves this helper alone, before the
    // table is printed, and the calling test goes on.
    auto& routines = mainwindow::mainRoutines();
    routines.run("Module8.subPrintGraph", 1);
    ASSERT_EQ(shell::gPrintError, 0);
    routines.run("frmMedCheck.subPrintMedReport");
    ui::host().printer().endDoc();
}

// Collects the texts of one printed line. Positions less than 1 apart count as the same line, and
// the texts keep the order in which they were printed.
std::vector<draw::TextRun> runsAt(const std::vector<draw::TextRun>& texts, double y) {
    std::vector<draw::TextRun> found;
    std::copy_if(texts.begin(), texts.end(), std::back_inserter(found),
                 [y](const draw::TextRun& run) { return std::abs(run.y - y) < 1; });
    return found;
}

// Returns the first text that matches exactly, or null when there is none. The pointer leads into
// the list that was passed in, so that list has to outlive it.
const draw::TextRun* find(const std::vector<draw::TextRun>& texts, const std::string& text) {
    auto it = std::find_if(texts.begin(), texts.end(),
                           [&](const draw::TextRun& run) { return run.text == text; });
    return it == texts.end() ? nullptr : &*it;
}

// Counts whole texts; a longer text that contains the words is not counted.
int countOf(const std::vector<draw::TextRun>& texts, const std::string& text) {
    return static_cast<int>(std::count_if(
        texts.begin(), texts.end(), [&](const draw::TextRun& run) { return run.text == text; }));
}

// Checks the places on a first page, where the table starts below the chart, and that a statistic
// with four values gets a column for each.
TEST_F(MedicalTrackerTest, CholesterolReportPrintsSixColumnsUnderTheChart) {
    addReading("Cholesterol", today(-1), "07:30:00", {190, 110, 55, 25});
    auto& tracker = openTracker();
    show(tracker, "Cholesterol");
    printReport();
    ASSERT_EQ(host.printedDocuments().size(), 1U);
    const auto& pages = host.printedDocuments()[0].pages;
    ASSERT_EQ(pages.size(), 1U);
    const auto texts = textsOf(pages[0]);
    const auto* name = find(texts, "Cholesterol");
    ASSERT_NE(name, nullptr);
    EXPECT_DOUBLE_EQ(name->x, 1500);
    // On the page with the chart the name stands at 6000 and is underlined; on later pages it
    // stands higher and is not, as the long report below checks.
    EXPECT_DOUBLE_EQ(name->y, 6000);
    EXPECT_TRUE(name->font.underline);
    const auto* heading = find(texts, "Date");
    ASSERT_NE(heading, nullptr);
    const auto headings = runsAt(texts, heading->y);
    std::vector<std::pair<double, std::string>> shown;
    for (const auto& run : headings) {
        shown.emplace_back(run.x, run.text);
    }
    // The columns are 1200 apart from 1000 on, so the sixth stands at 1000 + 5 * 1200 = 7000. The
    // comparison also fixes the order of printing, from left to right.
    EXPECT_EQ(shown, (std::vector<std::pair<double, std::string>>{{1000, "Date"},
                                                                  {2200, "Time"},
                                                                  {3400, "Total"},
                                                                  {4600, "LDL"},
                                                                  {5800, "HDL"},
                                                                  {7000, "VLDL"}}));
    // The row is found by its Total, 190. Its six texts are the date, the time and the four
    // values.
    const auto row = runsAt(texts, find(texts, "190")->y);
    ASSERT_EQ(row.size(), 6U);
    EXPECT_EQ(row[0].text, basic::shortDate(basic::today().addDays(-1)));
    EXPECT_EQ(row[1].text, "7:30:00 AM");
    EXPECT_EQ(countOf(texts, "Medical Checker"), 1);
    EXPECT_EQ(host.printedDocuments()[0].title, "Medical Checker") << "the printout's name";
}

// One blood pressure reading without its pulse: its two values are marked
// on the printed chart, and its row prints no figure for the pulse.
TEST_F(MedicalTrackerTest, ALoneReadingIsMarkedAndAValueNeverWrittenPrintsNothing) {
    // Two values for a statistic of three leave the pulse empty in the table.
    addReading("Blood Pressure", today(-1), "07:30:00", {120, 80});
    auto& tracker = openTracker();
    show(tracker, "Blood Pressure");
    printReport();
    const auto& page = host.printedDocuments().at(0).pages.at(0);
    EXPECT_EQ(draw::itemsOf<draw::Circle>(page).size(), 1U) << "systolic, the first set";
    const auto texts = textsOf(page);
    const auto row = runsAt(texts, find(texts, "120")->y);
    std::vector<std::string> shown;
    for (const auto& run : row) {
        // An empty cell may still print a text without characters, so those are passed over and
        // what is left is what can be seen on paper.
        if (!run.text.empty()) {
            shown.push_back(run.text);
        }
    }
    EXPECT_EQ(shown, (std::vector<std::string>{basic::shortDate(basic::today().addDays(-1)),
                                               "7:30:00 AM", "120", "80"}));
}

// Prints enough readings to fill more than one page, then checks what is repeated on each page and
// that no reading is lost between pages.
TEST_F(MedicalTrackerTest, LongReportRepeatsNameAndHeadingsOnEveryPage) {
    for (int day = 1; day <= 40; ++day) {
        // The minus applies before the remainder, so day 29 gives -29, day 30 gives 0 and day 31
        // gives -1. The dates stay within the last 29 days, inside the period the tracker opens
        // with, and some dates occur twice.
        addReading("Blood Glucose", today(-day % 30), "", {100.0 + day});
    }
    auto& tracker = openTracker();
    printReport();
    const auto& pages = host.printedDocuments().at(0).pages;
    ASSERT_GE(pages.size(), 2U);
    int rows = 0;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto texts = textsOf(pages[p]);
        EXPECT_EQ(countOf(texts, "Medical Checker"), 1) << "page " << p + 1;
        const auto* name = find(texts, "Blood Glucose");
        ASSERT_NE(name, nullptr);
        const auto* heading = find(texts, "Value");
        ASSERT_NE(heading, nullptr);
        if (p > 0) {
            // Pages after the first have no chart, so the name starts near the top with the
            // headings 500 below it.
            EXPECT_DOUBLE_EQ(name->y, 1500);
            EXPECT_FALSE(name->font.underline);
            EXPECT_DOUBLE_EQ(heading->y, 2000);
        }
        double lastRow = 0;
        for (const auto& run : texts) {
            // 3400 is the third column, the one for Value. Leaving out the heading, it holds one
            // text for each reading, so counting them counts the rows.
            if (run.x == 3400 && run.text != "Value") {
                ++rows;
                lastRow = std::max(lastRow, run.y);
            }
        }
        // The last page may end anywhere. On the others the last row must lie above 8950 and at
        // most at 9350, so a page is neither broken too early nor filled too far.
        if (p + 1 < pages.size()) {
            // The page ends after the first row that passes 0.85 of its height.
            EXPECT_GT(lastRow, 9350 - 400);
            EXPECT_LE(lastRow, 9350);
        }
    }
    // The sum over the pages equals the rows of the grid, so no reading was dropped or printed
    // twice at a page break.
    EXPECT_EQ(rows, tracker.SSDBGrid1.rowCount());
}

// A statistic without readings still gives one complete page and not an empty document.
TEST_F(MedicalTrackerTest, ReportWithoutReadingsPrintsNameAndHeadingsOnly) {
    auto& tracker = openTracker();
    show(tracker, "Insulin");
    printReport();
    const auto& pages = host.printedDocuments().at(0).pages;
    ASSERT_EQ(pages.size(), 1U);
    const auto texts = textsOf(pages[0]);
    EXPECT_NE(find(texts, "Insulin"), nullptr);
    const auto* heading = find(texts, "Date");
    ASSERT_NE(heading, nullptr);
    for (const auto& run : texts) {
        // Looks at the band from just under the headings down to 10000, where rows would stand.
        // The headings themselves and whatever is printed at 10000 or lower are left out.
        EXPECT_FALSE(run.y > heading->y + 1 && run.y < 10000) << run.text;
    }
}

}  // namespace
}  // namespace tavora::testsupport

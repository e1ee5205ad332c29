/*
 * Draws reports on the on-screen report form and checks them through the display lists and
 * positions of its picture boxes. A report opens a page with beginFramedPage, is filled by
 * drawBarPage and is closed by finishPage, which has to come before a page's height, footer or the
 * scroll range is checked. The pages are stacked in pctReport, and vsbLabel moves that picture.
 * Positions inside a page are in the page's own units, those of the pages themselves in twips, so
 * the checks convert between the two.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "intake_log_fixture.h"
#include "platform/draw/fonts.h"
#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "reports/bar_page.h"
#include "reports/frm_print_to_screen.h"
#include "shell/page_frame.h"

namespace tavora::reports {
namespace {

using testing::RecordingOptions;
using testing::texts;

// Letter paper: 12240 twips across 8500 units, the same down.
constexpr double kTwipsPerUnit = 12240.0 / 8500;
constexpr double kLetterHeight = 15840;
// Twips between the bottom of one page and the top of the next; the last page has no gap after it.
constexpr double kPageGap = 240;
using testing::kRowColor;

BarRow row(int target, int whole) {
    return BarRow{
        301,   "Nutrient", 1,     {"F", "E", "D", "C"}, static_cast<std::int32_t>(kRowColor),
        whole, 0,          target};
}

// Each row gets half its target as whole bars, by integer division: a target of 30 gives 15.
BarPageFigures bars(int rows, int target) {
    BarPageFigures figures{2000, 1200, {}};
    for (int i = 0; i < rows; ++i)
        figures.rows.push_back(row(target, target / 2));
    return figures;
}

// Where a finished page ends its drawing and puts its footer, in its own
// units (one unit as many twips down as across).
struct PageEnds {
    int footers = 0;
    double footerTop = 0;
    double lowestAboveFooter = 0;  // the bottom of everything else
    double unitsDown = 0;          // the page's height in units
    draw::TextRun footer;
};

// A text run containing "Tavora" counts as a footer and is kept out of lowestAboveFooter; if there
// were several, the last one's position would remain. Other text, lines and boxes move the lowest
// point down.
PageEnds endsOf(const ui::PictureBox& sheet) {
    PageEnds ends;
    draw::Canvas measure(12240, kLetterHeight, 15);
    // The same 1.44 twips a unit as on the sheet: 12240 / 8500 across and 15840 / 11000 down.
    // Heights measured here can therefore be added to the y of the sheet's runs, even where the
    // sheet has been cut short.
    measure.setScale(0, 0, 8500, 11000);
    for (const auto& run : texts(sheet.canvas())) {
        if (run.text.find("Tavora") != std::string::npos) {
            ++ends.footers;
            ends.footerTop = run.y;
            ends.footer = run;
            continue;
        }
        // A run's y is its top, so finding its bottom takes the height of its own font.
        measure.setFont(run.font);
        ends.lowestAboveFooter = std::max(ends.lowestAboveFooter, run.y + measure.textHeight());
    }
    for (const auto& item : sheet.canvas().displayList()) {
        if (const auto* line = std::get_if<draw::Line>(&item))
            ends.lowestAboveFooter = std::max({ends.lowestAboveFooter, line->y1, line->y2});
        if (const auto* box = std::get_if<draw::Box>(&item))
            ends.lowestAboveFooter = std::max({ends.lowestAboveFooter, box->y1, box->y2});
    }
    ends.unitsDown = sheet.canvas().scaleHeight();
    return ends;
}

class ReportScreenTest : public ::testing::Test {
  protected:
    void drawBars(const BarPageFigures& figures) {
        const PageFrameText frame{"Health Recorder", "Ann Smith", "3/5/2026"};
        screen.beginFramedPage(frame);
        drawBarPage(screen, figures, 1, options, frame);
    }

    ui::testing::ScriptedHost host;
    frmPrintToScreen screen;
    RecordingOptions options;
};

TEST_F(ReportScreenTest, FinishedPagesAreCutToWhatTheyHoldWithTheFooterUnderneath) {
    struct Case {
        const char* what;
        int rows;
        int target;
        int pages;  // at least
    };
    const Case cases[] = {
        {"a frame with nothing under it", 0, 10, 1},
        {"four short rows", 4, 10, 1},
        {"rows over several pages", 19, 400, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        frmPrintToScreen fresh;
        fresh.show();
        const PageFrameText frame{"Health Recorder", "Ann Smith", "3/5/2026"};
        fresh.beginFramedPage(frame);
        // With no rows the bar page is left out, so the page holds its frame alone.
        if (c.rows > 0)
            drawBarPage(fresh, bars(c.rows, c.target), 1, options, frame);
        fresh.finishPage();
        fresh.finishPage();  // a finished page stays as it is

        ASSERT_GE(fresh.pageCount(), c.pages);
        // The expected top of the page being checked: the heights of the pages before it plus 240
        // twips for each.
        double top = 0;
        for (int n = 1; n <= fresh.pageCount(); ++n) {
            SCOPED_TRACE(n);
            const auto& sheet = fresh.picPage[n];
            const PageEnds ends = endsOf(sheet);
            EXPECT_EQ(sheet.top(), top) << "below the page before";
            EXPECT_EQ(sheet.width(), 12240);
            EXPECT_LE(sheet.height(), kLetterHeight);
            // A page of the full 11000 units would be 15840 twips high; a cut page has to lose
            // units and twips in the same proportion.
            EXPECT_NEAR(sheet.height(), ends.unitsDown * kTwipsPerUnit, 0.01)
                << "letter proportions";
            EXPECT_EQ(ends.footers, 1);
            EXPECT_EQ(ends.footerTop, ends.unitsDown - 200) << "the footer at the bottom";
            EXPECT_EQ(ends.footer.font, (draw::FontSpec{.name = "Arial", .size = 6, .bold = true}))
                << "in its own font whatever the report left";
            EXPECT_EQ(ends.footer.color, draw::colors::Black);
            EXPECT_GT(ends.footerTop, ends.lowestAboveFooter) << "nothing under the footer";
            EXPECT_LE(ends.footerTop - ends.lowestAboveFooter, 110) << "no blank above it";
            top += sheet.height() + kPageGap;
        }
        // The loop added a gap after the last page too, which the picture does not have.
        EXPECT_EQ(fresh.pctReport.height(), top - kPageGap);
    }
}

TEST_F(ReportScreenTest, EachReportOfARequestBeginsAFramedPageBelowThePrevious) {
    screen.show();
    drawBars(BarPageFigures{2000, 1200, {}});
    drawBars(BarPageFigures{2000, 1800, {}});
    // finishPage is called once for two reports, yet both pages must carry a footer, so beginning
    // the second report has to finish the first page.
    screen.finishPage();

    ASSERT_EQ(screen.pageCount(), 2);
    EXPECT_EQ(screen.picPage[2].top(), screen.picPage[1].height() + kPageGap);
    for (int number = 1; number <= 2; ++number) {
        SCOPED_TRACE(number);
        int titles = 0;
        int consumed = 0;
        for (const auto& run : texts(screen.picPage[number].canvas())) {
            titles += run.text == "Health Recorder" ? 1 : 0;
            consumed += run.text.ends_with("(Consumed)") ? 1 : 0;
        }
        EXPECT_EQ(titles, 1) << "one frame a page, none drawn over another";
        EXPECT_EQ(consumed, 1);
        EXPECT_EQ(endsOf(screen.picPage[number]).footers, 1);
    }
}

TEST_F(ReportScreenTest, TargetLabelsStandOnTheirMarks) {
    screen.show();
    drawBars(bars(4, 30));
    screen.finishPage();
    const auto& canvas = screen.picPage[1].canvas();
    // Page units become twips here because the line height added to them is in twips.
    const draw::Scale& scale = canvas.scale();
    // The footer is in 6 point too, but black, so the row colour tells the labels from it. Labels
    // and marks are paired by the order in which they were drawn.
    std::vector<double> labelBottoms;  // twips
    for (const auto& run : texts(canvas))
        if (run.font.size == 6 && run.color == kRowColor)
            labelBottoms.push_back(scale.toTwipsY(run.y) +
                                   canvas.fonts().lineMetrics(run.font).height());
    std::vector<double> marks;  // twips
    for (const auto& item : canvas.displayList())
        if (const auto* line = std::get_if<draw::Line>(&item); line && line->pen.color == kRowColor)
            marks.push_back(scale.toTwipsY(line->y1));
    ASSERT_EQ(labelBottoms.size(), 4u);
    ASSERT_EQ(marks.size(), 4u);
    for (std::size_t i = 0; i < marks.size(); ++i)
        EXPECT_NEAR(labelBottoms[i], marks[i], 30)
            << "twips between row " << i + 1 << "'s label and its mark";
}

TEST_F(ReportScreenTest, ScrollRangeReachesTheLastFooterAndBackToTheTop) {
    screen.show();
    for (int i = 0; i < 3; ++i)
        drawBars(bars(4, 30));
    screen.finishPage();
    const auto& last = screen.picPage[3];
    const double height = screen.pctReport.height();
    EXPECT_EQ(height, last.top() + last.height());
    // The window shows 6675 twips of the picture, which starts 30 down.
    EXPECT_GE(screen.vsbLabel.max() + 6675 - 30, height);
    // The two bounds pin the range down: for a picture 10000 twips high the maximum has to lie
    // from 3355 to 3454, since 3355 + 6675 - 30 = 10000.
    EXPECT_LT(screen.vsbLabel.max() + 6675 - 30, height + 100) << "and no further";
    struct Step {
        int value;
        int top;
    };
    for (const auto step :
         {Step{1000, -1000}, Step{screen.vsbLabel.max(), -screen.vsbLabel.max()}, Step{0, 0}}) {
        screen.vsbLabel.setValue(step.value);
        EXPECT_EQ(screen.pctReport.top(), static_cast<double>(step.top));
    }
    screen.vsbLabel.userTrack(5000);
    EXPECT_EQ(screen.pctReport.top(), -5000) << "dragging the thumb moves the picture";
}

TEST_F(ReportScreenTest, PositionedPrintKeepsTheFontNameAndEndsTheLine) {
    screen.subPrintBoilerplate("T", "U", "D");
    // subPosPrint is given a size, a weight and a colour but no font name, so the name set here
    // has to survive the call.
    screen.page().setFontName("Courier New");
    screen.subPosPrint(1000, 2000, draw::rgb(0, 128, 0), 14, false, "Figures");
    const auto runs = texts(screen.page());
    ASSERT_FALSE(runs.empty());
    const auto& run = runs.back();
    EXPECT_EQ(run.text, "Figures");
    EXPECT_EQ(run.x, 1000);
    EXPECT_EQ(run.y, 2000);
    EXPECT_EQ(run.font.name, "Courier New");
    EXPECT_EQ(run.font.size, 14);
    EXPECT_FALSE(run.font.bold);
    EXPECT_EQ(run.color, draw::rgb(0, 128, 0));
    // The line is ended after the text: x returns to 0 and y moves below the 2000 it was printed
    // at.
    EXPECT_EQ(screen.page().currentX(), 0);
    EXPECT_GT(screen.page().currentY(), 2000);
}

// The daily log on a report screen that shows no page yet.
class ReportScreenLogTest : public testing::IntakeLogTest {
  protected:
    frmPrintToScreen screen;
};

TEST_F(ReportScreenLogTest, ALogThatCannotBeReadLeavesAnEmptyScreen) {
    // Without this table the log cannot be read. The message is announced to the host before the
    // call that brings it up.
    shell::gProfilesDb.execute("DROP TABLE UserRecorder");
    host.expectMessageStartingWith("Error ");
    screen.show();
    EXPECT_NO_THROW(screen.subPrintDailyLog(options));
    host.verify();
    EXPECT_EQ(screen.pageCount(), 0);
    EXPECT_NO_THROW(screen.finishPage());
}

}  // namespace
}  // namespace tavora::reports

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "reports/bar_page.h"
#include "reports/frm_print_to_screen.h"
#include "shell/page_frame.h"

namespace tavora::reports {
namespace {

using testing::RecordingOptions;
using testing::texts;

constexpr double kPageStep = 50000 + 240;

class ReportScreenTest : public ::testing::Test {
  protected:
    ui::testing::ScriptedHost host;
    frmPrintToScreen screen;
    RecordingOptions options;
};

TEST_F(ReportScreenTest, EachReportOfARequestBeginsAFramedPageBelowThePrevious) {
    screen.show();
    screen.subPrintBoilerplate("Health Recorder", "Ann Smith", "3/5/2026");
    drawBarPage(screen, BarPageFigures{2000, 1200, {}}, 1, options, {});
    screen.subPrintBoilerplate("Health Recorder", "Ann Smith", "Average 3/1/2026 to 3/5/2026");
    drawBarPage(screen, BarPageFigures{2000, 1800, {}}, 1, options, {});

    ASSERT_EQ(screen.pageCount(), 2);
    for (int number = 1; number <= 2; ++number) {
        SCOPED_TRACE(number);
        const auto& sheet = screen.picPage[number];
        EXPECT_EQ(sheet.top(), (number - 1) * kPageStep);
        int titles = 0;
        int consumed = 0;
        for (const auto& run : texts(sheet.canvas())) {
            titles += run.text == "Health Recorder" ? 1 : 0;
            consumed += run.text.ends_with("(Consumed)") ? 1 : 0;
        }
        EXPECT_EQ(titles, 1) << "one frame a page, none drawn over another";
        EXPECT_EQ(consumed, 1);
    }
    EXPECT_EQ(screen.pctReport.height(), kPageStep + 50000);
}

TEST_F(ReportScreenTest, ScrollRangeReachesTheLastFooterAndBackToTheTop) {
    screen.show();
    for (int i = 0; i < 3; ++i) {
        screen.subPrintBoilerplate("Daily Log", "Ann", "3/5/2026");
    }
    const double height = screen.pctReport.height();
    EXPECT_EQ(height, 2 * kPageStep + 50000);
    // The window shows 6675 twips of the picture, which starts 30 down.
    EXPECT_GE(screen.vsbLabel.max() + 6675 - 30, height);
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
    EXPECT_EQ(screen.page().currentX(), 0);
    EXPECT_GT(screen.page().currentY(), 2000);
}

}  // namespace
}  // namespace tavora::reports

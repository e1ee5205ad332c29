/*
 * Draws report frames on a canvas and reads its display list back as boxes and text runs, whose
 * places, fonts and colours are compared with fixed numbers. The frame has an outlined box, a
 * title, a date, a user name and a footer. The footer takes its name from the shared gUserName and
 * its time from the clock, so the fixture fixes the clock and clears the name after each test. The
 * last test covers subPosPrint, which prints a single text at a given place.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/basic/clock.h"
#include "platform/draw/canvas.h"
#include "platform/draw/draw_test_support.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/page_frame.h"
#include "shell/shared_state.h"

namespace tavora::shell {
namespace {

constexpr draw::Color kBlue = draw::rgb(0, 0, 255);

struct FrameCase {
    const char* what;
    std::string title;
    std::string userName;
    std::string dateText;
    std::string currentUser;  // gUserName
};

// One expected text: its left edge (or, for the date, its right edge), top,
// size and colour.
struct ExpectedText {
    std::string text;
    double x;
    bool rightAligned;
    double size;
    draw::Color color;
};

class PageFrameTest : public ::testing::Test {
  protected:
    void TearDown() override { gUserName.clear(); }

    ui::testing::ScriptedHost host;  // a failing print would show a box; none is expected
    // The footer prints this moment, so without a fixed clock its text could not be compared.
    // 13:05:00 appears there as 1:05:00 PM.
    basic::ClockOverride clock{
        basic::DateTime{basic::Date::fromYmd(2026, 3, 5), basic::TimeOfDay::fromHms(13, 5, 0)}};
};

TEST_F(PageFrameTest, ElementsStandAtTheirPlacesOnPrinterPageAndReportPicture) {
    const FrameCase cases[] = {
        {"usual report", "User Profile", "Ann Smith", "3/5/2026", "Ann Smith"},
        {"empty title and user name", "", "", "3/5/2026", "Ann Smith"},
        {"long date text", "Nutrition Summary", "Ann Smith", "Average 1/1/2026 to 3/5/2026",
         "Ann Smith"},
        {"footer names the current user", "Shopping List", "Somebody Else", "3/5/2026",
         "Ann Smith"},
        {"no current user", "Health Recorder", "Bo", "3/5/2026", ""},
    };
    struct Surface {
        const char* what;
        double width, height, twipsPerPixel;
    };
    // The two surfaces differ in size and pixel density, yet the numbers expected below are the
    // same for both, because the frame sets its own scale of 8500 by 11000 first. On the printer
    // page, 12240 by 15840 twips or 8.5 by 11 inches, one unit is a thousandth of an inch.
    const Surface surfaces[] = {{"printer page", 12240, 15840, 2.4},
                                {"report picture", 10890, 50000, 15}};
    for (const auto& surface : surfaces) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(surface.what) + ": " + c.what);
            draw::Canvas page(surface.width, surface.height, surface.twipsPerPixel);
            page.setFillStyle(draw::FillStyle::Solid);  // left over from an earlier drawing
            // The font, the underline and the position are set to values the frame must not pick
            // up: its texts are expected in Arial, without underline and at their own places.
            page.setFontName("Courier New");
            page.setFontUnderline(true);
            page.moveTo(5000, 5000);
            gUserName = c.currentUser;

            Module6::subPrinterBoilerplate(page, c.title, c.userName, c.dateText);

            const auto& items = page.displayList();
            ASSERT_FALSE(items.empty());
            // The scale change has to be the first item, since the coordinates of the box and the
            // texts are meant in its units. std::get throws if another kind of item stands there.
            const auto& scale = std::get<draw::ScaleChange>(items.front()).scale;
            EXPECT_EQ(scale.left, 0);
            EXPECT_EQ(scale.top, 0);
            EXPECT_EQ(scale.width, 8500);
            EXPECT_EQ(scale.height, 11000);

            const auto boxes = draw::itemsOf<draw::Box>(items);
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].x1, 125);
            EXPECT_EQ(boxes[0].y1, 300);
            EXPECT_EQ(boxes[0].x2, 8375);
            EXPECT_EQ(boxes[0].y2, 750);
            EXPECT_EQ(boxes[0].pen.color, draw::colors::Black);
            EXPECT_EQ(boxes[0].pen.width, 2);
            // The page was set to Solid before the call, so a transparent box followed by a Solid
            // page shows that the fill is switched for the box and then put back.
            EXPECT_EQ(boxes[0].fill.style, draw::FillStyle::Transparent) << "an outline only";
            EXPECT_EQ(page.fillStyle(), draw::FillStyle::Solid) << "the page's fill is kept";

            // The name comes from gUserName and not from the userName argument, which the
            // "Somebody Else" case tells apart. With no current user the footer simply starts with
            // the blanks.
            const std::string footer = c.currentUser +
                                       "               Larkwell  \u00A9 2026 Tavora. All rights "
                                       "reserved.   3/5/2026    1:05:00 PM";
            // Listed in drawing order, because the runs are compared by index. An empty title or
            // user name produces no run at all, so the second case expects two runs where the
            // others expect four.
            std::vector<ExpectedText> expected;
            if (!c.title.empty()) {
                expected.push_back({c.title, 300, false, 11, kBlue});
            }
            expected.push_back({c.dateText, 8250, true, 11, kBlue});
            if (!c.userName.empty()) {
                expected.push_back({c.userName, 3000, false, 12, kBlue});
            }
            expected.push_back({footer, 600, false, 6, draw::colors::Black});

            const auto runs = draw::itemsOf<draw::TextRun>(items);
            ASSERT_EQ(runs.size(), expected.size());
            for (std::size_t i = 0; i < runs.size(); ++i) {
                const auto& run = runs[i];
                const auto& want = expected[i];
                EXPECT_EQ(run.text, want.text);
                if (want.rightAligned) {
                    // A left edge on a whole number can put the right edge up to half a unit away
                    // from 8250. A text 1000.4 wide would start at 7250 instead of 7249.6 and end
                    // at 8250.4.
                    EXPECT_EQ(run.x, std::round(run.x)) << "a whole number";
                    EXPECT_NEAR(run.x + run.width, want.x, 0.5) << run.text;
                } else {
                    EXPECT_EQ(run.x, want.x) << run.text;
                }
                // Size 6 is used by the footer alone, so it tells the bottom line at 10800 from
                // the three texts at 400.
                EXPECT_EQ(run.y, want.size == 6 ? 10800 : 400) << run.text;
                EXPECT_EQ(run.font.name, "Arial") << run.text;
                EXPECT_EQ(run.font.size, want.size) << run.text;
                EXPECT_TRUE(run.font.bold) << run.text;
                EXPECT_FALSE(run.font.underline) << run.text;
                EXPECT_EQ(run.color, want.color) << run.text;
            }
            // What the page is left with for the report that follows.
            EXPECT_EQ(page.font().name, "Arial");
            EXPECT_EQ(page.font().size, 6);
            EXPECT_TRUE(page.font().bold);
            EXPECT_EQ(page.foreColor(), draw::colors::Black);
            EXPECT_EQ(page.drawWidth(), 2);
            // The footer does not end its line: the position stays on its row, just after its last
            // character. A report that follows has to move to its own starting place.
            EXPECT_EQ(page.currentY(), 10800);
            EXPECT_NEAR(page.currentX(), 600 + runs.back().width, 1e-6);
        }
    }
}

TEST_F(PageFrameTest, UserNameStandsClearOfALongTitle) {
    struct Case {
        const char* title;
        bool pushed;  // the name moves right of x 3000
    };
    // The name stands at 3000 or 200 units after the title's end, whichever is further right. As a
    // title starts at 300, it can be 2500 wide before the name has to move: 300 + 2500 + 200 =
    // 3000.
    const Case cases[] = {
        {"User Profile", false},
        {"Daily Log (12/14/2026 To 12/14/2026)", true},
        {"Nutrition Summary Report of the Whole Month", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        draw::Canvas page(12240, 15840, 2.4);
        Module6::subPrinterBoilerplate(page, c.title, "Alice Tester", "12/14/2026");
        const auto runs = draw::itemsOf<draw::TextRun>(page.displayList());
        ASSERT_EQ(runs.size(), 4u);
        const auto& title = runs[0];
        // The runs come as title, date, name, footer, which puts the name at index 2.
        const auto& name = runs[2];
        ASSERT_EQ(name.text, "Alice Tester");
        EXPECT_EQ(name.y, 400);
        EXPECT_GE(name.x, title.x + title.width + 200) << "a gap after the title";
        if (c.pushed) {
            EXPECT_GT(name.x, 3000);
            // One unit beyond the gap of 200 is allowed, which leaves room for a left edge rounded
            // up to a whole number.
            EXPECT_LE(name.x, title.x + title.width + 201) << "no further than needed";
        } else {
            EXPECT_EQ(name.x, 3000);
        }
    }
}

TEST_F(PageFrameTest, SecondFrameOnTheSamePageLiesOverTheFirst) {
    gUserName = "Ann Smith";
    draw::Canvas page(12240, 15840, 2.4);
    Module6::subPrinterBoilerplate(page, "Recipe Recorder", "Ann Smith", "3/5/2026");
    const auto once = draw::itemsOf<draw::TextRun>(page.displayList());
    // The second frame must not depend on what was done to the page since the first, so the font
    // size and the position are changed in between.
    page.setFontSize(20);
    page.moveTo(100, 2000);
    Module6::subPrinterBoilerplate(page, "Recipe Recorder", "Ann Smith", "3/5/2026");
    const auto twice = draw::itemsOf<draw::TextRun>(page.displayList());
    ASSERT_EQ(twice.size(), 2 * once.size());
    for (std::size_t i = 0; i < once.size(); ++i) {
        // The display list only grows, so run i of the second frame stands at once.size() + i.
        EXPECT_EQ(twice[once.size() + i].x, once[i].x) << once[i].text;
        EXPECT_EQ(twice[once.size() + i].y, once[i].y) << once[i].text;
        EXPECT_EQ(twice[once.size() + i].font, once[i].font) << once[i].text;
    }
    EXPECT_EQ(draw::itemsOf<draw::Box>(page.displayList()).size(), 2u);
}

TEST_F(PageFrameTest, WithoutACanvasItDrawsOnTheSystemPrintersPage) {
    gUserName = "Ann Smith";
    Module6::subPrinterBoilerplate("Food Label", "Ann Smith", "3/5/2026");
    const auto runs = draw::itemsOf<draw::TextRun>(host.printer().page().displayList());
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(runs[0].text, "Food Label");
    // The width of 8500 shows that the printer's own page received the frame's scale, not only its
    // texts.
    EXPECT_EQ(host.printer().page().scaleWidth(), 8500);
}

TEST_F(PageFrameTest, PositionedPrintSetsPlaceColourSizeAndBoldAndKeepsTheFontName) {
    draw::Canvas page(12240, 15840, 2.4);
    // Gives the page the units of the frame, so that 750 and 1350 can be read back unchanged.
    page.setScale(0, 0, 8500, 11000);
    page.setFontName("Times New Roman");
    Module6::subPosPrint(page, 750, 1350, draw::rgb(0, 128, 0), 14, false, "Cal");
    const auto runs = draw::itemsOf<draw::TextRun>(page.displayList());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].x, 750);
    EXPECT_EQ(runs[0].y, 1350);
    EXPECT_EQ(runs[0].color, draw::rgb(0, 128, 0));
    EXPECT_EQ(runs[0].font.name, "Times New Roman");
    EXPECT_EQ(runs[0].font.size, 14);
    EXPECT_FALSE(runs[0].font.bold);
    EXPECT_EQ(page.currentX(), 0) << "the line is ended";
    EXPECT_GT(page.currentY(), 1350);
    EXPECT_EQ(page.foreColor(), draw::rgb(0, 128, 0)) << "the colour stays in force";
}

}  // namespace
}  // namespace tavora::shell

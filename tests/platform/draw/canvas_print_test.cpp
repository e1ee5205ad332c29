/*
 * Checks where printed text lands and where it leaves the pen. The items of a print call are
 * handled from left to right: a text becomes a run at the pen, while a comma, tab or blank item
 * moves the pen on. The end of the call starts a new line unless the last item is one of these
 * separators or a semicolon. Expected places are worked out in twips from the line height and the
 * average character width of Arial 10.
 */
#include <gtest/gtest.h>

#include "draw_test_support.h"
#include "platform/draw/canvas.h"
#include "platform/draw/fonts.h"

namespace tavora::draw {
namespace {

constexpr double arial10Line = 223.4375;    // twips
constexpr double arial10Column = 88.32646;  // twips, average character width

class CanvasPrintTest : public ::testing::Test {
  protected:
    CanvasPrintTest() : canvas(9000, 6000, 15, fonts) {
        canvas.setFont({"Arial", 10});
        canvas.setForeColor(colors::Blue);
    }

    // Returns a new vector at each call, so a test that keeps a run beyond the expression has to
    // copy it.
    std::vector<TextRun> runs() const { return itemsOf<TextRun>(canvas.displayList()); }

    // Declared before the canvas, which takes it in its constructor: members are built in this
    // order.
    Fonts fonts;
    Canvas canvas;
};

TEST_F(CanvasPrintTest, SemicolonContinuesTheLineAndAPlainPrintEndsIt) {
    canvas.moveTo(100, 50);
    canvas.print("ab", semicolon);
    canvas.print("cd");
    const double ab = fonts.textWidth({"Arial", 10}, "ab");

    ASSERT_EQ(runs().size(), 2u);
    EXPECT_DOUBLE_EQ(runs()[0].x, 100);
    // The second text starts where the first one ends. The plain print then goes to x 0, not back
    // to the 100 where the line began.
    EXPECT_DOUBLE_EQ(runs()[1].x, 100 + ab);
    EXPECT_DOUBLE_EQ(runs()[1].y, 50);
    EXPECT_EQ(runs()[1].text, "cd");
    EXPECT_EQ(runs()[1].color, colors::Blue);
    EXPECT_EQ(runs()[1].font, (FontSpec{"Arial", 10}));
    EXPECT_DOUBLE_EQ(canvas.currentX(), 0);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 50 + arial10Line);
}

TEST_F(CanvasPrintTest, AnEmptyPrintOnlyMovesDownOneLineOfTheCurrentFont) {
    canvas.moveTo(300, 0);
    canvas.print();
    canvas.setFontSize(20);
    canvas.print();
    EXPECT_TRUE(canvas.displayList().empty());
    EXPECT_DOUBLE_EQ(canvas.currentX(), 0);
    // Each empty print moves by the font set at that moment: 223.4375 twips at 10 points, then
    // 446.875 at 20, together 670.3125.
    EXPECT_DOUBLE_EQ(canvas.currentY(), arial10Line + 2 * arial10Line);
}

struct ColumnCase {
    const char* name;
    void (*print)(Canvas&);
    double expectedX;  // of the last text, in columns
    int expectedLine;  // of the last text, counted from 0
};

// A print zone is 14 columns wide. Tab counts columns from 1 and expectedX from 0, so Tab{10}
// gives 9. A comma goes to the next zone even from a zone start: Tab{15} stands on column 14 and
// the comma moves on to 28. The long text ends in the zone from 28 to 42, so its comma goes to 42.
TEST_F(CanvasPrintTest, CommaGoesToTheNextPrintZoneAndTabToItsColumn) {
    const ColumnCase cases[] = {
        {"comma after a short text", [](Canvas& c) { c.print("a", nextZone, "b"); }, 14, 0},
        {"comma at the line start", [](Canvas& c) { c.print(nextZone, "b"); }, 14, 0},
        {"two commas", [](Canvas& c) { c.print("a", nextZone, nextZone, "b"); }, 28, 0},
        {"comma after a text longer than a zone",
         [](Canvas& c) { c.print("a text that runs past fourteen columns", nextZone, "b"); }, 42,
         0},
        {"tab to column 10", [](Canvas& c) { c.print(Tab{10}, "x"); }, 9, 0},
        {"tab to the column the pen stands on", [](Canvas& c) { c.print(Tab{1}, "x"); }, 0, 0},
        {"tab to a column already passed goes to the next line",
         [](Canvas& c) { c.print("abcdefgh", Tab{2}, "x"); }, 1, 1},
        {"tab below 1 counts as 1", [](Canvas& c) { c.print(Tab{-4}, "x"); }, 0, 0},
        {"comma after a tab to a zone start", [](Canvas& c) { c.print(Tab{15}, nextZone, "x"); },
         28, 0},
    };
    for (const auto& c : cases) {
        // Homes the pen and empties the list, so each case starts at column 0 and the last run is
        // its own.
        canvas.cls();
        c.print(canvas);
        const TextRun last = runs().back();
        EXPECT_NEAR(last.x, c.expectedX * arial10Column, 1e-3) << c.name;
        EXPECT_NEAR(last.y, c.expectedLine * arial10Line, 1e-9) << c.name;
    }
}

TEST_F(CanvasPrintTest, ASeparatorAtTheEndKeepsTheLineOpen) {
    canvas.print("a", nextZone);
    EXPECT_NEAR(canvas.currentX(), 14 * arial10Column, 1e-3);
    canvas.print(Tab{20});
    EXPECT_NEAR(canvas.currentX(), 19 * arial10Column, 1e-3);
    canvas.print(Spc{2});
    // Spc adds the width of two blanks in the current font, not two columns.
    EXPECT_NEAR(canvas.currentX(), 19 * arial10Column + 2 * fonts.textWidth({"Arial", 10}, " "),
                1e-3);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 0);
}

// A number of zero or more has a blank in the place of the minus sign, and a fraction has no zero
// before its point: 0.5 prints as " .5 ".
TEST_F(CanvasPrintTest, NumbersPrintWithTheSignPlaceAndATrailingBlank) {
    const std::pair<double, const char*> cases[] = {
        {12, " 12 "},     {-12, "-12 "},        {0, " 0 "},        {0.5, " .5 "},
        {-0.25, "-.25 "}, {1234.5, " 1234.5 "}, {1e20, " 1E+20 "}, {1.0 / 3, " .333333333333333 "},
    };
    for (const auto& [value, text] : cases) {
        canvas.cls();
        canvas.printNumber(value);
        ASSERT_EQ(runs().size(), 1u);
        EXPECT_EQ(runs()[0].text, text) << value;
    }
    canvas.cls();
    // char and bool convert to numbers in C++, so this makes sure that they print as text while
    // the int gets the number form.
    canvas.print("Weight", 150, 'F', true, semicolon);
    ASSERT_EQ(runs().size(), 4u);
    EXPECT_EQ(runs()[1].text, " 150 ");
    EXPECT_EQ(runs()[2].text, "F");
    EXPECT_EQ(runs()[3].text, "True");
}

TEST_F(CanvasPrintTest, ALineBreakInsideATextStartsANewLine) {
    canvas.moveTo(500, 0);
    // A carriage return with line feed counts as one break, as a lone line feed does. The lines
    // after a break start at x 0, not at 500, and the semicolon leaves the pen on the third line.
    canvas.print("first\r\nsecond\nthird", semicolon);
    ASSERT_EQ(runs().size(), 3u);
    EXPECT_EQ(runs()[0].text, "first");
    EXPECT_DOUBLE_EQ(runs()[0].x, 500);
    EXPECT_EQ(runs()[1].text, "second");
    EXPECT_DOUBLE_EQ(runs()[1].x, 0);
    EXPECT_DOUBLE_EQ(runs()[2].y, 2 * arial10Line);
    EXPECT_DOUBLE_EQ(canvas.currentY(), 2 * arial10Line);
}

TEST_F(CanvasPrintTest, TextWidthAndHeightFollowTheFontAndTheScale) {
    EXPECT_NEAR(canvas.textWidth("Hello"), 455.76171875, 1e-6);
    EXPECT_NEAR(canvas.textHeight("Hello"), arial10Line, 1e-9);
    canvas.setScaleMode(ScaleMode::Points);
    EXPECT_NEAR(canvas.textWidth("Hello"), 455.76171875 / 20, 1e-6);
    EXPECT_NEAR(canvas.textHeight(), arial10Line / 20, 1e-9);
    canvas.setFont({"Arial", 20, true});
    EXPECT_NEAR(canvas.textHeight(), 446.875 / 20, 1e-9);
}

// A line feed at the end opens one more, empty line, so "Hello\nHi\n" is three lines high. An
// empty text has no width but still the height of one line.
TEST_F(CanvasPrintTest, ATextOfSeveralLinesMeasuresItsWidestLineAndAllItsLines) {
    const double hello = 455.76171875;
    const std::tuple<const char*, double, int> cases[] = {
        {"Hello", hello, 1},
        {"", 0, 1},
        {"Hi\r\nHello", hello, 2},
        {"Hello\nHi\n", hello, 3},
    };
    for (const auto& [text, width, lines] : cases) {
        EXPECT_NEAR(canvas.textWidth(text), width, 1e-6) << text;
        EXPECT_NEAR(canvas.textHeight(text), lines * arial10Line, 1e-9) << text;
    }
}

// The left edge of the scale is the line start: both the end of a line and Tab{1} go to -200 here,
// not to 0.
TEST_F(CanvasPrintTest, EndOfLineReturnsToTheScaleLeft) {
    canvas.setScale(-200, 0, 800, 1000);
    canvas.moveTo(300, 10);
    canvas.print("x");
    EXPECT_DOUBLE_EQ(canvas.currentX(), -200);
    canvas.print(Tab{1}, "y");
    EXPECT_DOUBLE_EQ(runs().back().x, -200);
}

}  // namespace
}  // namespace tavora::draw

/*
 * Tests how CPrint breaks text into lines between its margins. Setting a margin or the output
 * device works out the usable width, and Output then wraps to that width and draws on the canvas,
 * leaving the pen at the start of the line below. The tests read the result back from the canvas's
 * display list and pen position. A fixed-pitch page makes line lengths countable by character,
 * while a proportional font on a printer-sized page checks the general rules.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/cprint.h"

namespace tavora::shell {
namespace {

// A surface in twips with a fixed-pitch font: every character is 120 twips
// wide, so between margins of 500 and 250 on 2000 twips a line holds ten.
struct FixedPitchPage {
    FixedPitchPage() {
        canvas.setFontName("Courier New");
        canvas.setFontSize(10);
    }

    // What was printed, line by line (a line with no text run is empty),
    // taken from the display list and the pen's final line.
    std::vector<std::string> lines() const {
        const double lineHeight = canvas.textHeight();
        // The number of lines comes from how far the pen moved down, since an empty line leaves no
        // text run to count. Rounding absorbs small floating-point differences.
        std::vector<std::string> result(
            static_cast<std::size_t>(std::lround(canvas.currentY() / lineHeight)));
        for (const auto& item : canvas.displayList()) {
            if (const auto* run = std::get_if<draw::TextRun>(&item)) {
                EXPECT_EQ(run->x, 500) << "every line starts at the left margin: " << run->text;
                const auto line = static_cast<std::size_t>(std::lround(run->y / lineHeight));
                EXPECT_LT(line, result.size()) << run->text;
                // EXPECT_LT only records a failure and goes on, so this check is what prevents a
                // write past the end.
                if (line < result.size()) {
                    result[line] += run->text;
                }
            }
        }
        return result;
    }

    draw::Canvas canvas{2000, 6000, 15};
};

struct WrapCase {
    std::string text;
    std::vector<std::string> lines;
};

// A word is measured with the blank behind it. In "  ab cd ef gh" the text up to "ef" is ten
// characters and would fit, but with its blank it is eleven, 1320 twips against 1250, so "ef"
// moves down. The blank that ends a word stays on its line, and further blanks at a break are
// dropped. A word too long for a line stays whole and overruns the margin.
TEST(CPrintOutput, WrapsBetweenTheMarginsOnTheCanvas) {
    const WrapCase cases[] = {
        {"one line", {"one line"}},
        {"", {""}},
        {"aaaa bbbb cccc dddd", {"aaaa bbbb ", "cccc dddd"}},
        {"aaaa bbbb cccc dddd eeee", {"aaaa bbbb ", "cccc dddd ", "eeee"}},
        {"ab cd\r\nef gh", {"ab cd", "ef gh"}},
        {"ab cd\r\nef gh\r\n", {"ab cd", "ef gh"}},
        {"ab\r\n\r\ncd", {"ab", "", "cd"}},
        {"ab\ncd", {"ab", "cd"}},
        {"abcdefghijklmnop", {"abcdefghijklmnop"}},
        {"abcdefghijklmnop qr st", {"abcdefghijklmnop ", "qr st"}},
        {"ab abcdefghijklmnop qr", {"ab ", "abcdefghijklmnop ", "qr"}},
        {"  ab cd ef gh", {"  ab cd ", "ef gh"}},
        {"aaaa bbbb     cccc", {"aaaa bbbb ", "cccc"}},
        {"aaaa bbbb cccc\r\n  dd", {"aaaa bbbb ", "cccc", "dd"}},
    };
    for (const auto& c : cases) {
        FixedPitchPage page;
        CPrint wrap(page.canvas);
        wrap.setLMargin(500);
        wrap.setRMargin(250);
        // 2000 - 500 - 250 = 1250 twips, room for ten characters of 120 and not for eleven. The
        // expected lines rest on this, so the test stops here if it doesn't hold.
        ASSERT_EQ(wrap.usableWidth(), 1250);
        wrap.Output(c.text);
        EXPECT_EQ(page.lines(), c.lines) << c.text;
        EXPECT_EQ(page.canvas.currentX(), 0) << "each line ends with a line end";
    }
}

TEST(CPrintOutput, LongWordsBrokenOnRequestEndWithinTheMargin) {
    // A long word begins on a new line and is cut every ten characters; its rest shares a line
    // with the words that follow, as in "klmnop qr ". The last case has eleven two-byte
    // characters: the cut falls after ten characters, or twenty bytes, so width counts characters
    // and no character is split.
    const WrapCase cases[] = {
        {"abcdefghijklmnop", {"abcdefghij", "klmnop"}},
        {"abcdefghijklmnop qr st", {"abcdefghij", "klmnop qr ", "st"}},
        {"ab abcdefghijklmnopqrstuvwxy", {"ab ", "abcdefghij", "klmnopqrst", "uvwxy"}},
        {"abcdefghijklmn\r\nop", {"abcdefghij", "klmn", "op"}},
        {"aaaa bbbb cccc", {"aaaa bbbb ", "cccc"}},
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
         {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
          "\xc3\xa9"}},
    };
    for (const auto& c : cases) {
        FixedPitchPage page;
        CPrint wrap(page.canvas);
        wrap.setLMargin(500);
        wrap.setRMargin(250);
        wrap.setBreakLongWords(true);
        wrap.Output(c.text);
        EXPECT_EQ(page.lines(), c.lines) << c.text;
    }
    // With no usable width at all, each character takes a line of its own.
    FixedPitchPage page;
    CPrint wrap(page.canvas);
    wrap.setLMargin(500);
    // 2000 - 500 - 1500 leaves exactly 0. Placing at least one character on each line is what lets
    // the loop over a word finish.
    wrap.setRMargin(1500);
    wrap.setBreakLongWords(true);
    wrap.Output("abc");
    EXPECT_EQ(page.lines(), (std::vector<std::string>{"a", "b", "c"}));
}

TEST(CPrintOutput, NoUsableWidthPutsEveryWordOnItsOwnLine) {
    // The margins leave 0 and -1500 twips. Neither may stop the output or lose a word.
    for (const std::int16_t rightMargin : {1500, 3000}) {
        FixedPitchPage page;
        CPrint wrap(page.canvas);
        wrap.setLMargin(500);
        wrap.setRMargin(rightMargin);
        EXPECT_LE(wrap.usableWidth(), 0);
        wrap.Output("ab cd ef");
        EXPECT_EQ(page.lines(), (std::vector<std::string>{"ab ", "cd ", "ef"}));
    }
}

TEST(CPrintOutput, LongTextOnAPrinterPageKeepsEveryLineWithinTheMargins) {
    draw::Canvas page(12240, 15840, 2.4);
    // The page is measured in its own units here, 8500 across, so the margins below leave 8500 -
    // 1000 - 4000 = 3500.
    page.setScale(0, 0, 8500, 11000);
    page.setFontName("Arial");
    page.setFontSize(10);
    // Printing starts below the top of the page, so the pen check at the end has to count from
    // 1000.
    page.moveTo(0, 1000);
    CPrint wrap(page);
    wrap.setLMargin(1000);
    wrap.setRMargin(4000);
    const std::string text =
        "Preheat the oven. Mix the flour, the sugar and the butter in a large bowl until the "
        "dough is smooth, then roll it out thinly and cut it into rounds of about two inches.";
    wrap.Output(text);
    std::string joined;
    const auto runs = page.displayList();
    int lines = 0;
    for (const auto& item : runs) {
        if (const auto* run = std::get_if<draw::TextRun>(&item)) {
            ++lines;
            EXPECT_EQ(run->x, 1000);
            // Widths are sums of floating-point values, hence the small tolerance.
            EXPECT_LE(run->width, 3500 + 1e-6) << run->text;
            joined += run->text;
        }
    }
    EXPECT_GE(lines, 3);
    // The runs can be joined back into the exact text because the blank at each break stays with
    // the line before it.
    EXPECT_EQ(joined, text) << "nothing lost or doubled";
    EXPECT_GT(page.currentY(), 1000 + (lines - 1) * page.textHeight());
}

TEST(CPrintMargins, NeverNegativeAndTheUsableWidthFollowsDeviceAndMargins) {
    draw::Canvas first(2000, 2000, 15);
    CPrint wrap(first);
    // The constructor doesn't work out the width; the first margin set below does, even though its
    // value is clamped to 0.
    EXPECT_EQ(wrap.usableWidth(), 0) << "until a margin or the device is set";
    wrap.setLMargin(-50);
    wrap.setRMargin(-1);
    wrap.setTMargin(-7);
    // The lowest 16-bit value must end up as 0 like any other negative margin.
    wrap.setBMargin(-32768);
    EXPECT_EQ(wrap.LMargin(), 0);
    EXPECT_EQ(wrap.RMargin(), 0);
    EXPECT_EQ(wrap.TMargin(), 0);
    EXPECT_EQ(wrap.BMargin(), 0);
    EXPECT_EQ(wrap.usableWidth(), 2000);
    wrap.setTMargin(720);
    wrap.setBMargin(360);
    EXPECT_EQ(wrap.TMargin(), 720);
    EXPECT_EQ(wrap.BMargin(), 360);
    EXPECT_EQ(wrap.usableWidth(), 2000) << "top and bottom margins do not count";

    wrap.setLMargin(300);
    wrap.setRMargin(200);
    draw::Canvas page(12240, 15840, 2.4);
    page.setScale(0, 0, 8500.5, 11000);
    // Changing the device keeps the margins and works out the width afresh: 8500.5 - 300 - 200 =
    // 8000.5, a tie that goes to the even neighbour.
    wrap.setOutputDev(page);
    EXPECT_EQ(wrap.usableWidth(), 8000) << "8000.5 rounds to the even 8000";
    EXPECT_EQ(wrap.LMargin(), 300);
    EXPECT_EQ(wrap.RMargin(), 200);
}

TEST(CPrintMargins, StartsOnTheSystemPrintersPage) {
    ui::testing::ScriptedHost host;
    auto& page = host.printer().page();
    // The scale has to be set before the margin, since setting the margin is what takes the page
    // width into account: 8500 - 300 = 8200, with the right margin still 0.
    page.setScale(0, 0, 8500, 11000);
    CPrint wrap;
    wrap.setLMargin(300);
    EXPECT_EQ(wrap.usableWidth(), 8200);
    wrap.Output("Recipe");
    ASSERT_FALSE(page.displayList().empty());
    const auto& run = std::get<draw::TextRun>(page.displayList().back());
    EXPECT_EQ(run.text, "Recipe");
    EXPECT_EQ(run.x, 300);
}

}  // namespace
}  // namespace tavora::shell

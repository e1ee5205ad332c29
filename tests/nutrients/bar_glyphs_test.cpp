/*
 * Pins down how a bar count turns into a run of glyphs: which glyph codes are drawn, where the
 * dots after each fifth whole glyph fall and where the run wraps. Each test places the pen on a
 * canvas, calls drawBarGlyphs and reads the display list back as text runs and points, so the
 * order and position of the drawn items are what is compared.
 */
#include "nutrients/bar_glyphs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/draw/canvas.h"
#include "platform/draw/draw_test_support.h"

namespace tavora::nutrients {
namespace {

const BarGlyphs kGlyphs{"F", "3", "2", "1"};

std::string glyphText(const draw::Canvas& canvas) {
    std::string text;
    for (const auto& run : draw::itemsOf<draw::TextRun>(canvas.displayList()))
        text += run.text;
    return text;
}

TEST(BarGlyphRule, WholeGlyphsDotsAndThePartialGlyphByItsBand) {
    struct Case {
        double bars;
        std::string glyphs;
        std::size_t dots;
    };
    // The fraction left after the whole glyphs picks the last glyph: 12.5 gives twelve F, then 0.5
    // falls in the band from 0.36 to 0.6 and adds a 2, with dots after glyphs 5 and 10. A fraction
    // below 0.06 adds nothing.
    const std::vector<Case> cases{
        {0, "", 0},        {0.059, "", 0},        {0.06, "1", 0},
        {0.35, "1", 0},    {0.36, "2", 0},        {0.6, "2", 0},
        {0.61, "3", 0},    {0.85, "3", 0},        {0.86, "F", 0},
        {4.9, "FFFFF", 0},  // four full glyphs and a full partial: no dot after the partial
        {5, "FFFFF", 1},   {10, "FFFFFFFFFF", 2}, {12.5, "FFFFFFFFFFFF2", 2},
    };
    for (const auto& c : cases) {
        draw::Canvas canvas(9000, 2000);
        canvas.setCurrentX(600);
        drawBarGlyphs(canvas, c.bars, kGlyphs, {600, 8000});
        EXPECT_EQ(glyphText(canvas), c.glyphs) << c.bars;
        EXPECT_EQ(draw::itemsOf<draw::Point>(canvas.displayList()).size(), c.dots) << c.bars;
    }
}

TEST(BarGlyphRule, DotStandsLeftOfAndAboveTheFifthGlyphsEndAndThePenStays) {
    draw::Canvas canvas(9000, 2000);
    canvas.setDrawWidth(2);
    canvas.moveTo(600, 300);
    drawBarGlyphs(canvas, 6, kGlyphs, {600, 8000});
    const auto runs = draw::itemsOf<draw::TextRun>(canvas.displayList());
    const auto dots = draw::itemsOf<draw::Point>(canvas.displayList());
    ASSERT_EQ(runs.size(), 6u);
    ASSERT_EQ(dots.size(), 1u);
    EXPECT_DOUBLE_EQ(dots[0].x, runs[4].x + runs[4].width - 10);
    EXPECT_DOUBLE_EQ(dots[0].y, 300 - 10);
    EXPECT_EQ(dots[0].size, 2);
    // The sixth glyph starts exactly where the fifth ends, which shows that drawing the dot did
    // not shift the pen.
    EXPECT_DOUBLE_EQ(runs[5].x, runs[4].x + runs[4].width);
    EXPECT_DOUBLE_EQ(runs[5].y, 300);
}

TEST(BarGlyphRule, LineBreaksAfterAFullGlyphPastTheWrapLimitNeverAfterThePartial) {
    draw::Canvas canvas(9000, 4000);
    canvas.moveTo(600, 0);
    const double glyph = canvas.textWidth("F");
    // The third glyph ends past the limit; the partial glyph may pass it too.
    const double limit = 600 + 2.5 * glyph;
    // 5.9 bars are five whole glyphs and a partial of 0.9, which also draws F. The third glyph
    // ends at 3 widths, past the limit of 2.5, so the fourth starts a new line back at x 600.
    drawBarGlyphs(canvas, 5.9, kGlyphs, {600, limit});
    const auto runs = draw::itemsOf<draw::TextRun>(canvas.displayList());
    ASSERT_EQ(runs.size(), 6u);
    const double line = canvas.textHeight();
    const std::vector<std::pair<double, double>> expected{
        {600, 0},    {600 + glyph, 0},    {600 + 2 * glyph, 0},
        {600, line}, {600 + glyph, line}, {600 + 2 * glyph, line}};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_DOUBLE_EQ(runs[i].x, expected[i].first) << i;
        EXPECT_DOUBLE_EQ(runs[i].y, expected[i].second) << i;
    }
    EXPECT_EQ(runs[5].text, "F");  // the partial, past the limit on its line
    EXPECT_GT(runs[5].x + runs[5].width, limit);
}

}  // namespace
}  // namespace tavora::nutrients

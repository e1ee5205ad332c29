/*
 * Measures how tall a text stands when wrapped to a width, using the height of a single word as
 * the unit and expecting whole multiples of it.
 */
#include <gtest/gtest.h>

#include "platform/draw/fonts.h"
#include "platform/ui/text_fit.h"

namespace tavora::ui {
namespace {

TEST(TextFitTest, WordsWrapIntoAsManyLinesAsTheWidthNeeds) {
    const Font font{"Arial", 18, true};
    const std::string title = "N--T Unacceptable Glycemic Foods";
    const double width = draw::Fonts::shared().textWidth(font, title);
    const double line = wrappedTextHeight(font, "Foods", width);
    struct Case {
        const char* what;
        std::string text;
        double width;
        int lines;
    };
    // The title has four words: its own width gives 1 line, one unit less pushes a word down for
    // 2, and width 1 leaves each word alone for 4.
    for (const Case& c : {Case{"fits", title, width, 1}, Case{"a word short", title, width - 1, 2},
                          Case{"a word a line", title, 1, 4}, Case{"empty", "", width, 1}}) {
        SCOPED_TRACE(c.what);
        EXPECT_DOUBLE_EQ(wrappedTextHeight(font, c.text, c.width), c.lines * line);
    }
    EXPECT_GT(line, draw::Fonts::shared().lineMetrics(font).height())
        << "each line has air for the screen's rounding";
}

}  // namespace
}  // namespace tavora::ui

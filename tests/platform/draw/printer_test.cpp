/*
 * Drives a Printer through whole documents and looks at what reaches its PageSink. Drawing goes to
 * the current page, newPage hands that page over and starts another, and endDoc or killDoc closes
 * the document. PageCollector records pages and document events in two separate lists, so a test
 * can tell a document that ended without a page from one that was never reported.
 */
#include "platform/draw/printer.h"

#include <gtest/gtest.h>

#include "draw_test_support.h"

namespace tavora::draw {
namespace {

// Keeps what the printer hands over: each page's display list and the end of
// each document.
class PageCollector : public PageSink {
  public:
    // The list is stored by value, so it stays readable after the printer has moved on to its next
    // page.
    void pageFinished(const Canvas& page) override { pages.push_back(page.displayList()); }
    void documentEnded(const std::string& title) override { events.push_back("ended " + title); }
    void documentKilled() override { events.push_back("killed"); }

    std::vector<DisplayList> pages;
    std::vector<std::string> events;
};

TEST(PrinterTest, PagesCarryTheirDrawingsAndTheSettingsCarryOver) {
    PageCollector sink;
    Printer printer(sink);
    printer.setDocumentTitle("Nutrition Summary");
    printer.page().setScale(0, 0, 8500, 11000);
    printer.page().setFont({"Arial", 10});
    printer.page().moveTo(1000, 1000);
    printer.page().print("Page one");
    printer.newPage();
    // The pen position starts again at the top, unlike the scale and the font.
    EXPECT_DOUBLE_EQ(printer.page().currentY(), 0);
    EXPECT_DOUBLE_EQ(printer.page().scaleWidth(), 8500);
    EXPECT_EQ(printer.page().font().name, "Arial");
    printer.page().line(0, 0, 8500, 0);
    printer.endDoc();

    ASSERT_EQ(sink.pages.size(), 2u);
    EXPECT_EQ(itemsOf<TextRun>(sink.pages[0]).at(0).text, "Page one");
    EXPECT_EQ(itemsOf<Line>(sink.pages[1]).size(), 1u);
    // The carried scale is written into the second page's own list, so that page can be drawn
    // without the first.
    EXPECT_DOUBLE_EQ(itemsOf<ScaleChange>(sink.pages[1]).at(0).scale.width, 8500);
    EXPECT_EQ(sink.events, std::vector<std::string>{"ended Nutrition Summary"});
    EXPECT_EQ(printer.documentTitle(), "") << "the title went with its document";
}

TEST(PrinterTest, EndDocSendsNoEmptyTrailingPageAndNoEmptyDocument) {
    PageCollector sink;
    Printer printer(sink);
    printer.endDoc();
    EXPECT_TRUE(sink.pages.empty());
    EXPECT_TRUE(sink.events.empty());

    printer.page().pset(10, 10);
    // This leaves a blank second page, which endDoc drops while still ending the document.
    printer.newPage();
    printer.endDoc();
    EXPECT_EQ(sink.pages.size(), 1u);
    EXPECT_EQ(sink.events, std::vector<std::string>{"ended "});
}

TEST(PrinterTest, APaperSizeKeepsThePageScale) {
    PageCollector sink;
    Printer printer(sink);
    printer.page().setScale(0, 0, 8500, 11000);
    printer.setPaperSize(11906, 16838);  // A4
    EXPECT_DOUBLE_EQ(printer.page().scaleWidth(), 8500);
    // The 8500 units now span the new paper width, about 1.4 twips to a unit.
    EXPECT_NEAR(printer.page().scale().toTwipsX(8500), 11906, 1e-9);
}

TEST(PrinterTest, KillDocAbandonsThePageInProgress) {
    PageCollector sink;
    Printer printer(sink);
    printer.page().pset(10, 10);
    printer.killDoc();
    EXPECT_TRUE(sink.pages.empty());
    EXPECT_EQ(sink.events, std::vector<std::string>{"killed"});
    EXPECT_TRUE(printer.page().displayList().empty());
    EXPECT_EQ(printer.pagesFinished(), 0);
}

}  // namespace
}  // namespace tavora::draw

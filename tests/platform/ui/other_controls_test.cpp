/*
 * Covers the controls beyond the basic ones: picture boxes, containers, rich text, list views,
 * side bars, timers and charts. Each test builds its own form, sets properties or plays user
 * actions, and counts the events that come back. Bad indexes and containers in code throw
 * basic::Error, while user actions that cannot happen return false and fire nothing. Printing is
 * observed through a page sink that counts finished pages.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/basic/error.h"
#include "platform/draw/printer.h"
#include "platform/ui/testing/scripted_host.h"
#include "platform/ui/ui.h"

namespace tavora::ui {
namespace {

TEST(PictureBox, CanvasFollowsTheBoxAndPaintFiresOnlyWithoutAutoRedraw) {
    Form f("frmPicture");
    auto& pic = f.add<PictureBox>("picRecorder");
    pic.move(0, 0, 3000, 1500);
    // The size is rounded to the nearest quarter point: 10.1 lies 0.1 from 10.0 and 0.15 from
    // 10.25, so the canvas reports 10.0.
    pic.setFont(Font{"Arial", 10.1, true});
    pic.setForeColor(rgb(255, 0, 0));
    EXPECT_EQ(pic.canvas().widthTwips(), 3000);
    EXPECT_EQ(pic.canvas().heightTwips(), 1500);
    EXPECT_EQ(pic.canvas().font().name, "Arial");
    EXPECT_EQ(pic.canvas().font().size, 10.0) << "sizes keep to a quarter point";
    EXPECT_TRUE(pic.canvas().font().bold);
    EXPECT_EQ(pic.canvas().foreColor(), rgb(255, 0, 0));

    int paints = 0;
    pic.onPaint = [&] { ++paints; };
    // Of the three repaint requests only this one fires onPaint. Once AutoRedraw is on, neither
    // refresh nor userPaint does, so the count ends at 1.
    pic.refresh();
    pic.setAutoRedraw(true);
    pic.refresh();
    pic.userPaint();
    EXPECT_EQ(paints, 1);

    pic.canvas().line(0, 0, 100, 100);
    EXPECT_FALSE(pic.canvas().displayList().empty());
    pic.cls();
    EXPECT_TRUE(pic.canvas().displayList().empty());
}

TEST(PictureBox, HoldsControlsThatHideAndDisableWithIt) {
    Form f("frmPicture");
    auto& pic = f.add<PictureBox>("pctNewProfile");
    auto& lbl = f.add<Label>("Label2", &pic);
    auto& txt = f.add<TextBox>("txtServingSize", &pic);
    EXPECT_EQ(f.controlsIn(&pic), (std::vector<Control*>{&lbl, &txt}));
    // visible() answers for the control alone, while isShown() also takes in its container. User
    // input follows the latter, so typing into the hidden box is refused.
    pic.setVisible(false);
    EXPECT_TRUE(txt.visible()) << "its own property is kept";
    EXPECT_FALSE(txt.isShown());
    EXPECT_FALSE(txt.userType("1"));
}

TEST(Containers, MovingAnOptionIntoAFrameMovesItIntoThatGroup) {
    Form f("frmMove");
    auto& fra = f.add<Frame>("fra");
    auto& a = f.add<OptionButton>("optA");
    auto& b = f.add<OptionButton>("optB");
    auto& lbl = f.add<Label>("lbl");
    a.setValue(true);
    // Setting an option clears the others in its group, and the group is decided by the container.
    // Without this move, choosing b would clear a.
    b.setContainer(&fra);
    b.setValue(true);
    EXPECT_TRUE(a.value()) << "b is in another group now";
    EXPECT_THROW(a.setContainer(&lbl), basic::Error) << "a label holds no controls";
    EXPECT_THROW(fra.setContainer(&fra), basic::Error);
}

class TempRtf : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time from
        // overwriting each other's file.
        path = std::filesystem::temp_directory_path() /
               ("tavora_ui_rtf_" + std::to_string(::getpid()) + ".rtf");
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // test loads it. After "\b0" the first space only ends the control word and the second is
        // text, which keeps "heart" and "rate" apart; each "\par" becomes a line break.
        std::ofstream(path)
            << R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 Target \b heart\b0  rate\par Second line\par})";
    }
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(TempRtf, RichTextBoxLoadsAFileAsTextAndSelects) {
    Form f("frmViewer");
    auto& rtf = f.add<RichTextBox>("rtfText");
    int changes = 0;
    rtf.onChange = [&] { ++changes; };
    rtf.loadFile(path.string());
    EXPECT_EQ(rtf.text(), "Target heart rate\nSecond line\n");
    EXPECT_EQ(changes, 1);
    // Positions count from 0: "Target " takes up 0 to 6, so the selection starts at the "h" and
    // covers five letters.
    rtf.setSelStart(7);
    rtf.setSelLength(5);
    EXPECT_EQ(rtf.selText(), "heart");
    try {
        rtf.loadFile((path.parent_path() / "missing.rtf").string());
        // Reached only if loadFile did not throw. FAIL records the failure and returns, so the
        // catch below does not interfere.
        FAIL() << "no error";
    } catch (const basic::Error& e) {
        EXPECT_EQ(e.number(), 53);
    }
}

// Stands in for a real printer: it receives each page once it is finished and hears when the
// document ends.
struct CountingSink : draw::PageSink {
    void pageFinished(const draw::Canvas& page) override {
        ++pages;
        drawn += page.displayList().size();
    }
    void documentEnded(const std::string&) override { ended = true; }
    void documentKilled() override {}
    int pages = 0;
    std::size_t drawn = 0;
    bool ended = false;
};

TEST(RichTextBox, PrintingALongTextFillsSeveralPages) {
    Form f("frmViewer");
    auto& rtf = f.add<RichTextBox>("rtfText");
    std::string text;
    for (int i = 0; i < 120; ++i) {
        text += "Line " + std::to_string(i) + " of a long document\n";
    }
    rtf.setText(text);
    // Declared before the printer that is built on it, so it is destroyed after it.
    CountingSink sink;
    draw::Printer printer(sink);
    rtf.print(printer);
    // Ends the document, which the sink hears through documentEnded; print alone leaves the
    // document open for more output.
    printer.endDoc();
    EXPECT_GE(sink.pages, 2) << "120 lines do not fit one letter page";
    EXPECT_TRUE(sink.ended);

    rtf.setSelStart(0);
    rtf.setSelLength(10);
    CountingSink selectionSink;
    draw::Printer selectionPrinter(selectionSink);
    rtf.print(selectionPrinter, true);
    selectionPrinter.endDoc();
    EXPECT_EQ(selectionSink.pages, 1) << "the selection alone fits one page";
}

TEST(ListView, ChoosingAnItemFiresItemClickOncePerChange) {
    testing::ScriptedHost host;
    Form f("frmList");
    auto& lv = f.add<ListView>("lvwFoods");
    lv.setView(ListViewMode::Report);
    lv.addColumn("Food");
    lv.addColumn("Grams", 800, Alignment::Right);
    lv.addItem("Oats");
    lv.setSubItem(0, 1, "40");
    lv.addItem("Milk");
    std::vector<int> clicks;
    lv.onItemClick = [&](int item) { clicks.push_back(item); };
    // Traced: choosing 1 fires, choosing 1 again does not, and the user's choice of 0 fires,
    // giving {1, 0}. Removing the chosen row then resets the index to -1 without a click, and Milk
    // moves up to row 0.
    lv.setSelectedIndex(1);
    lv.setSelectedIndex(1);
    lv.userSelect(0);
    lv.removeItem(0);
    EXPECT_EQ(clicks, (std::vector<int>{1, 0}));
    EXPECT_EQ(lv.selectedIndex(), -1);
    EXPECT_EQ(lv.item(0).text, "Milk");
    EXPECT_THROW(lv.setSelectedIndex(4), basic::Error);
}

TEST(SideBar, ItemClickCarriesGroupAndItemNumbers) {
    Form f("frmMain", FormKind::MdiMain);
    auto& images = f.add<ImageList>("ImageList1");
    auto& bar = f.add<SideBar>("PVOutlookBar1");
    images.add("Graphics/profiles.bmp");
    bar.setImageList(&images);
    const int group = bar.addGroup("");
    for (const char* caption : {"Profiles", "Exercise", "Intake"}) {
        // Passing the current item count as the position appends, so the captions land at 0, 1 and
        // 2.
        bar.addItem(group, caption, bar.groups()[0].items.size());
    }
    std::vector<int> clicked;
    // Packs both numbers into one value, so group 0, item 2 is recorded as 2, and a wrong group
    // would show up as 100 or more.
    bar.onItemClick = [&](int g, int item) { clicked.push_back(g * 100 + item); };
    EXPECT_TRUE(bar.userItemClick(0, 2));
    EXPECT_FALSE(bar.userItemClick(0, 3));
    EXPECT_FALSE(bar.userItemClick(1, 0));
    EXPECT_EQ(clicked, std::vector<int>{2});
    EXPECT_THROW(bar.addItem(3, "x", 0), basic::Error);
}

TEST(Timer, TicksOnlyWhileEnabledWithAnInterval) {
    Form f("frmTimer");
    auto& tmr = f.add<Timer>("tmrSplash");
    int ticks = 0;
    tmr.onTimer = [&] { ++ticks; };
    EXPECT_FALSE(tmr.userTick()) << "inert without an interval";
    tmr.setInterval(2000);
    EXPECT_TRUE(tmr.userTick());
    tmr.setEnabled(false);
    EXPECT_FALSE(tmr.userTick());
    EXPECT_EQ(ticks, 1);
}

TEST(Chart, FollowsTheControlSize) {
    Form f("frmGraph");
    auto& cht = f.add<Chart>("chtGraph");
    // Nothing is called on the chart itself; moving the control has to pass the new size on.
    cht.move(0, 0, 6000, 4000);
    EXPECT_EQ(cht.chart().widthTwips(), 6000);
    EXPECT_EQ(cht.chart().heightTwips(), 4000);
}

}  // namespace
}  // namespace tavora::ui

/*
 * Prints the travel list of favourite foods and examines the pages that the printer hands over.
 * The fixture fills the shared databases and globals, a test adds foods with favourite or
 * userFood, and print() then opens the recordset and runs basPrintBars into a Printer whose sink
 * keeps the pages and the last state of the progress window. The parts of a page are told apart by
 * their type: 8 point for names, 7 for servings, 10 bold blue for running heads, 5 for the footer
 * and QuorlinNormal for the bars. The line wrapping is also tested by itself, on a bare canvas.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "intake_log_fixture.h"
#include "mainwindow/main_routines.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/draw/printer.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "report_fakes.h"
#include "reports/bar_list.h"
#include "reports/screens.h"
#include "shell/bas_rec.h"
#include "shell/frm_printing.h"
#include "shell/module1_fonts.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/fixture_foods.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::reports {
namespace {

using testing::texts;
namespace food = testsupport::food;

using testing::kAnn;
constexpr double kPageWidth = 15840;  // landscape letter paper
// 7920 twips, the border between the two columns: a run with a smaller x belongs to the left one.
constexpr double kHalf = kPageWidth / 2;

// Collects the pages of the travel list; may press Cancel when a page is
// handed over.
class PageCollector : public draw::PageSink {
  public:
    std::vector<draw::Canvas> pages;
    int ended = 0;
    int killed = 0;
    int cancelAfterPage = 0;  // 0: never

    // The page is stored before the count is compared, so a cancelAfterPage of 1 presses Cancel as
    // the first page is handed over. 0 cannot match, as the list holds at least one page by then.
    void pageFinished(const draw::Canvas& page) override {
        pages.push_back(page);
        if (cancelAfterPage == static_cast<int>(pages.size()))
            ui::forms().get<shell::frmPrinting>().cmdCancel_Click();
    }
    // The progress window is read while the document ends because it is unloaded by the time
    // print() returns.
    void documentEnded(const std::string&) override {
        ++ended;
        readProgress();
    }
    void documentKilled() override {
        ++killed;
        readProgress();
    }

    // The progress window as the document ends.
    std::string progressText;
    double gaugeMax = 0;
    double gaugeValue = 0;
    bool progressShown = false;

  private:
    // If no window is found the fields keep their defaults, and progressShown is then false just
    // as for a hidden window; the text and the gauge tell the two apart.
    void readProgress() {
        if (const auto* window = ui::forms().find<shell::frmPrinting>()) {
            progressShown = window->visible();
            progressText = window->txtMessage.text();
            gaugeMax = window->gStatus.max();
            gaugeValue = window->gStatus.value();
        }
    }

  public:
};

class TravelListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // What an earlier test left in the program state has to go before this test sets its own.
        testsupport::resetProgramState();
        shell::Module1::subCreateSharedFonts();
        shell::gFoodDbPath = data.foodPath();
        shell::gFoodDb = data.openFood();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gUserID = kAnn;
        shell::gBarMode = 2;
        shell::gPrintCancel = false;  // as the menu command leaves it
    }
    // googletest destroys the fixture's members after TearDown, so the host and the data folder
    // still exist during the reset.
    void TearDown() override { testsupport::resetProgramState(); }

    // The weight is a Variant so that a favourite can be stored without one.
    void favourite(int code, const std::string& name, const char* serving = "1 cup",
                   basic::Variant grams = 100.4) {
        shell::gProfilesDb.execute(
            "INSERT INTO Favorites (UserID, FoodName, FoodCode, Serving_sz, Weight_gm) "
            "VALUES (?, ?, ?, ?, ?)",
            {kAnn, name, code, serving, grams});
    }
    // A user food of its own with `fatBars` bars of fat (2 g a bar).
    void userFood(int code, const std::string& name, double fatBars) {
        // The placeholders are filled in order, so nutrient 204 gets twice fatBars: 15 bars are
        // stored as 30.
        shell::gProfilesDb.execute(
            "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal) VALUES (?, 208, 250), "
            "(?, 204, ?), (?, 205, 20)",
            {code, code, 2 * fatBars, code});
        favourite(code, name);
    }

    void print() {
        // Sorting by name makes the order on the page independent of the order in which a test
        // adds its foods.
        auto foods = shell::gProfilesDb.openRecordset(
            "SELECT * FROM Favorites WHERE UserID = ? ORDER BY FoodName",
            db::RecordsetType::Dynaset, {kAnn});
        basPrintBars::Print_Initialize(printer, 0, 0, 360, 360, foods);
    }

    // The texts of one size on the page, joined in order.
    static std::string joined(const draw::Canvas& page, double size) {
        // Runs are joined with nothing between them, so the pieces of a wrapped name become whole
        // again and the texts of two foods follow each other directly.
        std::string text;
        for (const auto& run : texts(page))
            if (run.font.size == size)
                text += run.text;
        return text;
    }

    // The running heads (Arial 10 bold, blue) of a page, left to right.
    static std::vector<std::string> heads(const draw::Canvas& page) {
        std::vector<std::string> found;
        for (const auto& run : texts(page))
            if (run.font.size == 10 && run.font.bold && run.color == draw::rgb(0, 0, 255))
                found.push_back(run.text);
        return found;
    }

    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
    PageCollector sink;
    // Built on sink, so it has to stay declared after it.
    draw::Printer printer{sink};
};

TEST_F(TravelListTest, OneFoodMakesOneLandscapePageWithItsBlock) {
    favourite(food::kApple, "Apples, raw, with skin");
    print();
    ASSERT_EQ(sink.pages.size(), 1u);
    EXPECT_EQ(sink.ended, 1);
    const auto& page = sink.pages[0];
    EXPECT_EQ(page.widthTwips(), kPageWidth);
    EXPECT_EQ(page.heightTwips(), 12240);
    // A head gives the first two letters of the column's first and last foods in capitals, then
    // the number of the column. With one food both are AP.
    EXPECT_EQ(heads(page), std::vector<std::string>{"AP - AP - 1"});
    EXPECT_EQ(joined(page, 8), "Apples, raw, with skin  [9003]");
    const auto& apple = testsupport::fixtureFood(food::kApple);
    EXPECT_EQ(joined(page, 7), "1 cup  (" + basic::cStr(*apple.grams) + " gm)");
    bool calories = false, footer = false;
    int glyphs = 0;
    for (const auto& run : texts(page)) {
        calories |=
            run.font.size == 14 && run.text == basic::cStr(basic::roundHalfEven(apple.calories));
        footer |= run.font.size == 5 && run.text.find("Tavora") != std::string::npos;
        // The bars are characters of a font of their own, so they turn up among the text runs.
        // They start 4050 twips into the column, the left margin of 360 included, and those of a
        // single small food stay in the left half.
        if (run.font.name == "QuorlinNormal") {
            ++glyphs;
            EXPECT_GE(run.x, 360 + 3690);
            EXPECT_LT(run.x, kHalf);
        }
    }
    EXPECT_TRUE(calories);
    EXPECT_TRUE(footer);
    EXPECT_GT(glyphs, 0);
    EXPECT_FALSE(ui::forms().isLoaded("frmPrinting")) << "the progress window is unloaded";
}

// The favourite keeps the grams of the portion it was first recorded
// with; the list's calories and bars are for one serving, and so are the
// grams printed beside them.
TEST_F(TravelListTest, GramsAreThoseOfTheServingTheCaloriesAreFor) {
    shell::gProfilesDb.execute(
        "INSERT INTO NewFoodDes (FoodCode, FoodName, Serving_sz, Weight_gm) "
        "VALUES (100500, 'Granola bar', '1 bar', 30)");
    struct Case {
        int code;
        const char* name;
        double stored;
        std::string printed;
    };
    // One case for each place the weight can come from: the food table, which overrides the stored
    // 364; NewFoodDes, whose 30 overrides the stored 90; and, for a code found in neither, the
    // stored 100 itself.
    const Case cases[] = {
        {food::kApple, "Apples, raw, with skin", 364,
         "(" + basic::cStr(*testsupport::fixtureFood(food::kApple).grams) + " gm)"},
        {100500, "Granola bar", 90, "(30 gm)"},
        {777777, "In no food table", 100, "(100 gm)"},
    };
    for (const auto& c : cases)
        favourite(c.code, c.name, "1 serving", c.stored);
    print();
    ASSERT_EQ(sink.pages.size(), 1u);
    const std::string servings = joined(sink.pages[0], 7);
    for (const auto& c : cases)
        EXPECT_NE(servings.find("1 serving  " + c.printed), std::string::npos)
            << c.name << " in " << servings;
}

// A food whose name takes two lines keeps as much room under its text as
// a food of one line keeps under its bars.
TEST_F(TravelListTest, AWrappedNameLeavesAGapBeforeTheNextFood) {
    // Foods of one bar each, so that their bars take one line.
    userFood(100600, "Apples, frozen, unsweetened, unheated, sliced, without added sugar", 1);
    userFood(100601, "Bananas, raw", 1);
    userFood(100602, "Broccoli, raw", 1);
    print();
    ASSERT_EQ(sink.pages.size(), 1u);
    draw::Canvas probe(kPageWidth, 12240, 2.4);
    // Holds the top of each food's first name line. A run opens a new food when it lies more than
    // 400 twips below the last top kept, so the second and third lines of a wrapped name add
    // nothing.
    std::vector<double> nameTops;
    std::vector<double> servingBottoms;
    for (const auto& run : texts(sink.pages[0])) {
        probe.setFont(run.font);
        if (run.text == " ")
            continue;
        // A food's name takes at most three lines; later pieces of it are skipped.
        if (run.font.size == 8 && (nameTops.empty() || run.y > nameTops.back() + 400))
            nameTops.push_back(run.y);
        const double bottom = run.y + probe.textHeight(run.text);
        // The serving and its grams may be separate runs on one line with the same bottom; the
        // margin of 1 keeps that line from being counted twice.
        if (run.font.size == 7 && (servingBottoms.empty() || bottom > servingBottoms.back() + 1))
            servingBottoms.push_back(bottom);
    }
    ASSERT_EQ(nameTops.size(), 3u);
    ASSERT_EQ(servingBottoms.size(), 3u);
    // Measured from the bottom of one food's serving line to the top of the next food's name, so a
    // positive difference is a gap.
    EXPECT_GT(nameTops[1] - servingBottoms[0], 0) << "after the wrapped name";
    EXPECT_GT(nameTops[2] - servingBottoms[1], 0) << "after a name of one line";
}

TEST_F(TravelListTest, BarsGoOnIntoTheNextColumnAtTheBarsStart) {
    // 400 bars are more than the left column holds, so this food runs over into the right one and
    // Cake follows it there.
    userFood(100100, "Big Bar Food", 400);
    userFood(100101, "Cake", 3);
    print();
    ASSERT_EQ(sink.pages.size(), 1u);
    const auto& page = sink.pages[0];
    bool leftColumn = false;
    double firstRight = 1e9;
    for (const auto& run : texts(page)) {
        if (run.font.name != "QuorlinNormal")
            continue;
        leftColumn |= run.x < kHalf;
        if (run.x > kHalf)
            firstRight = std::min(firstRight, run.x);
    }
    EXPECT_TRUE(leftColumn);
    // 7920 + 4050 = 11970, the same distance into the column as on the left, so continued bars
    // stay in line with those of the foods below them.
    EXPECT_EQ(firstRight, kHalf + 4050) << "the bars go on at the right column's bars start";
    // No food ends in the first column, so the place of its last food stays blank. The second
    // begins with the rest of Big Bar Food and ends with Cake.
    EXPECT_EQ(heads(page), (std::vector<std::string>{"BI -  - 1", "BI - CA - 2"}));
}

TEST_F(TravelListTest, FortyFoodsFillTwoPagesWithRunningHeadsAndProgress) {
    for (int k = 0; k < 40; ++k) {
        // The first letter comes from k / 2 and the second from k % 26: k = 0 gives Aa, k = 26
        // gives Na and k = 39 gives Tn. The names therefore sort in the order of k, and the heads
        // must begin with AA and end with TN.
        const std::string name = std::string(1, static_cast<char>('A' + k / 2)) +
                                 static_cast<char>('a' + k % 26) + " food " + std::to_string(k);
        userFood(100200 + k, name, 15);
    }
    print();
    ASSERT_EQ(sink.pages.size(), 2u);
    EXPECT_EQ(sink.ended, 1);
    std::vector<std::string> all;
    for (const auto& page : sink.pages)
        for (const auto& head : heads(page))
            all.push_back(head);
    ASSERT_GE(all.size(), 3u);
    // Column numbers run on from page to page, so a head's place in the joined list plus one is
    // its number.
    for (std::size_t i = 0; i < all.size(); ++i)
        EXPECT_TRUE(all[i].ends_with(" - " + std::to_string(i + 1))) << all[i];
    EXPECT_TRUE(all.front().starts_with("AA - "));
    EXPECT_TRUE(all.back().ends_with("TN - " + std::to_string(all.size())));
    EXPECT_EQ(sink.progressText, "40 foods selected.\r\nPrinting in progress ...");
    EXPECT_EQ(sink.gaugeMax, 40);
    EXPECT_EQ(sink.gaugeValue, 40);
    EXPECT_FALSE(sink.progressShown)
        << "the progress window leaves the screen before the printout is handed over";
}

TEST_F(TravelListTest, RunningHeadsStandAboveTheFirstLineOfTheirColumns) {
    struct Case {
        const char* what;
        int foods;
        double fatBars;
        std::size_t columns;
    };
    const Case cases[] = {
        {"one food", 1, 20, 1},
        {"bars going on into the right column", 1, 400, 2},
        {"forty foods over two pages", 40, 15, 4},
    };
    draw::Canvas probe(kPageWidth, 12240, 2.4);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The database stays open through the loop, so the foods of the case before have to go, or
        // they would be printed again and change the number of columns.
        shell::gProfilesDb.execute("DELETE FROM Favorites");
        shell::gProfilesDb.execute("DELETE FROM NewFoodNutr");
        sink.pages.clear();
        // Counting from 100 keeps the numbers three digits long, so that the names sort as the
        // numbers do; from 0, "Food 10" would come before "Food 2".
        for (int k = 0; k < c.foods; ++k)
            userFood(100300 + k, "Food " + std::to_string(100 + k), c.fatBars);
        print();
        std::size_t columns = 0;
        for (const auto& page : sink.pages) {
            for (const bool left : {true, false}) {
                std::optional<double> headBottom;
                double top = 1e9;
                for (const auto& run : texts(page)) {
                    // The other column, the footer and single blanks say nothing about where this
                    // column's first line stands.
                    if ((run.x < kHalf) != left || run.font.size == 5 || run.text == " ")
                        continue;
                    if (run.font.size == 10 && run.color == draw::rgb(0, 0, 255)) {
                        probe.setFont(run.font);
                        headBottom = run.y + probe.textHeight(run.text);
                    } else {
                        top = std::min(top, run.y);
                    }
                }
                // A column without a head is passed over and not counted, so a missing head shows
                // in the comparison with c.columns: forty foods need 4, two on each of two pages.
                if (!headBottom)
                    continue;
                ++columns;
                EXPECT_LE(*headBottom, top) << "column " << columns;
            }
        }
        EXPECT_EQ(columns, c.columns);
    }
}

TEST_F(TravelListTest, CancelOnTheSecondPageAbandonsTheWholeJob) {
    for (int k = 0; k < 40; ++k)
        userFood(100200 + k, "Food " + std::to_string(100 + k), 60);
    // Cancel is pressed while the first page is handed over, with foods for later pages still to
    // come.
    sink.cancelAfterPage = 1;
    print();
    EXPECT_EQ(sink.killed, 1);
    EXPECT_EQ(sink.ended, 0);
    EXPECT_EQ(sink.progressText, "Print Canceled.  Please wait ...");
    // The gauge shows how far the list had got: past the first food, as a page was already full,
    // but short of the 40 it would reach in a complete run.
    EXPECT_GT(sink.gaugeValue, 1);
    EXPECT_LT(sink.gaugeValue, 40) << "no food after the Cancel";
}

TEST_F(TravelListTest, FoodsWithoutNutrientsOrWeightPrintQuietly) {
    // This code is in no food table, so the weight falls back on the favourite's default of 100.4,
    // which prints as 100.
    favourite(777777, "No nutrients at all", "1 piece");
    // With no weight to be found the grams are left out together with their brackets, and the 7
    // point text ends at "6 fl oz".
    favourite(food::kTeaWithoutWeight, "Tea, brewed", "6 fl oz", basic::Variant());
    print();
    ASSERT_EQ(sink.pages.size(), 1u);
    EXPECT_EQ(joined(sink.pages[0], 8), "No nutrients at all  [777777]Tea, brewed  [14355]");
    EXPECT_EQ(joined(sink.pages[0], 7), "1 piece  (100 gm)6 fl oz");
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(TravelListTest, NoFavouritesSaySoAndPrintNothing) {
    host.expectMessage("No foods found that match search criteria.");
    print();
    EXPECT_TRUE(sink.pages.empty());
    // Both counters start at 0 and can only go up, so a sum of 0 means that no document was either
    // ended or killed.
    EXPECT_EQ(sink.ended + sink.killed, 0);
}

TEST_F(TravelListTest, TheMainWindowsTravelListCommandReachesItThroughItsRoutineTable) {
    auto& routines = mainwindow::mainRoutines();
    // The table is emptied first, so that an entry already in it cannot pass for the one
    // addScreens has to make.
    routines.clear();
    EXPECT_FALSE(routines.has(mainwindow::kBarListPrinter));
    addScreens(shell::screens());
    ASSERT_TRUE(routines.has(mainwindow::kBarListPrinter));
    favourite(food::kBanana, "Bananas, raw");
    auto foods = shell::gProfilesDb.openRecordset("SELECT * FROM Favorites");
    mainwindow::BarListJob job{.columns = 2,
                               .source = "SELECT * FROM Favorites",
                               .params = {},
                               .height = 11000,
                               .width = 8500,
                               .topMargin = 0,
                               .bottomMargin = 0,
                               .leftMargin = 360,
                               .rightMargin = 360,
                               .foods = foods};
    routines.printBarList(job);
    // Started through the routine table, the list goes to the host's printer and not to sink, so
    // its pages are looked up in the host.
    ASSERT_EQ(host.printedDocuments().size(), 1u);
    const auto& pages = host.printedDocuments()[0].pages;
    ASSERT_EQ(pages.size(), 1u);
    // Both tables outlive the test, so what addScreens put into them is taken out again.
    routines.clear();
    shell::screens().clear();
}

TEST(TravelListWrap, PiecesBreakAfterTheirBreakCharacter) {
    ui::testing::ScriptedHost host;
    struct Case {
        const char* what;
        std::string text;
        int limit;
        int lines;
        std::vector<std::string> printed;  // the texts of the printed lines
    };
    draw::Canvas probe(15840, 12240, 2.4);
    probe.setFont({.name = "Arial", .size = 8});
    // Wide enough for "Bread, rye;" with about 10 twips to spare but not for "toast/" behind it,
    // so the second case has to break after the semicolon.
    const int narrow = static_cast<int>(probe.textWidth("Bread, rye ")) + 10;
    // A word is not divided: in the last case 100 twips are too few for it, so the first line
    // stays empty and the whole word goes on the second, which makes two lines.
    const Case cases[] = {
        {"fits on one line", "Bread, rye", 5000, 1, {"Bread, rye"}},
        {"breaks after comma, blank, semicolon and slash",
         "Bread, rye;toast/jam",
         narrow,
         2,
         {"Bread, rye;", "toast/jam"}},
        {"a word wider than the line goes whole on the second",
         "Supercalifragilistic",
         100,
         2,
         {"", "Supercalifragilistic"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        draw::Canvas page(15840, 12240, 2.4);
        page.setFont({.name = "Arial", .size = 8});
        // With true the text is measured and not printed. This call comes first, on a blank page,
        // so that the empty display list and the y of 0 can show that it left no trace.
        EXPECT_EQ(basPrintBars::WrapText(page, c.limit, c.text, true), c.lines);
        EXPECT_EQ(page.displayList().size(), 0u) << "measuring draws nothing";
        EXPECT_EQ(page.currentY(), 0) << "nor moves down";
        EXPECT_EQ(basPrintBars::WrapText(page, c.limit, c.text, false), c.lines);
        const double lineHeight = page.textHeight();
        // A run's line is its y divided by the line height and rounded: 0 for the first line, 1
        // for the second. The list has a place for each expected line, and at() throws for a run
        // printed below them.
        std::vector<std::string> printed(static_cast<std::size_t>(c.lines));
        for (const auto& run : texts(page))
            printed.at(static_cast<std::size_t>(std::lround(run.y / lineHeight))) += run.text;
        EXPECT_EQ(printed, c.printed);
    }
}

}  // namespace
}  // namespace tavora::reports

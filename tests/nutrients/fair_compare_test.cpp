/*
 * Tests the comparison of foods from the stored list to the pane and the printed pages. Most tests
 * write FairCompare rows for a profile, open the screen, which loads them, and then read the
 * drawing back from the canvas or the printed document. blocksOf cuts a drawing into one part per
 * food, and expectedGlyphs works out the bars that part should hold from the fixture foods and the
 * NutDes rows read in SetUp. Rows written while the screen is open show up after
 * subShowProfileList or a profile change, so tests that add or delete directly call one of them.
 */
#include "nutrients/frm_fair_compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "framed_comparison.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "nutrient_fixture.h"
#include "nutrients/bar_glyphs.h"
#include "nutrients/compare_drawing.h"
#include "nutrients/food_strip.h"
#include "nutrients/printed_comparison.h"
#include "nutrients/screens.h"
#include "platform/basic/numeric.h"
#include "platform/draw/draw_test_support.h"
#include "platform/draw/fonts.h"
#include "platform/ui/forms.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"
#include "support/fixture_foods.h"

namespace tavora::nutrients {
namespace {

namespace food = testsupport::food;
using testsupport::fixtureFood;

// Must match the UserID that SetUp inserts for Bob.
constexpr std::int32_t kBob = 8;
// Has no entry among the nutrient rows these tests rely on, so its block shows a note in place of
// energy and bars.
constexpr std::int32_t kWaterWithoutNutrients = 100050;

// One NutDes row as the bars read it.
struct NutrientRow {
    std::int32_t code;
    std::int64_t order;
    std::int64_t group;
    double valBar;
    draw::Color color;
    BarGlyphs glyphs;
};

class FairCompareTest : public testing::NutrientTest {
  protected:
    // The base set-up runs first, because the inserts and the NutDes query below need its
    // databases.
    void SetUp() override {
        NutrientTest::SetUp();
        // The glyph fonts come from the build tree, so bin/fonts must be in place there before
        // these tests run.
        const auto fonts = std::filesystem::path(TAVORA_BINARY_DIR) / "bin/fonts";
        draw::Fonts::shared().addFontFile(fonts / "ZLTQLW.TTF");
        draw::Fonts::shared().addFontFile(fonts / "ZLTQLN.TTF");
        shell::gRegisterActive = true;
        shell::gUserName = "Ann Smith";
        shell::gProfilesDb.execute(
            "INSERT INTO Users (UserID, FirstName, LastName) VALUES (8, 'Bob', 'Lee')");
        shell::gFoodDb.forEachRow(
            "SELECT NutrCode, NutrOrder, MyGroup, Val_Bar, Color, Code4, Code3, Code2, Code1 "
            "FROM NutDes ORDER BY NutrOrder",
            {}, [this](const db::RowView& row) {
                // Kept in NutrOrder, the order in which expectedGlyphs joins the runs of nutrients
                // that share a colour. A null Val_Bar becomes 0, which means no bars.
                nutrients.push_back(
                    {static_cast<std::int32_t>(row.integer(0)), row.integer(1), row.integer(2),
                     row.isNull(3) ? 0 : row.real(3), static_cast<draw::Color>(row.integer(4)),
                     BarGlyphs{row.text(5), row.text(6), row.text(7), row.text(8)}});
            });
    }
    void TearDown() override {
        // The routine table is shared by the whole process; without this, routines added by
        // addScreens would still be registered in the next test.
        mainwindow::mainRoutines().clear();
        NutrientTest::TearDown();
    }

    // Rows stored before the first call are in the grid and the drawing when it returns, which is
    // why tests fill the table first.
    frmFairCompare& open() { return ui::forms().get<frmFairCompare>(); }

    // Finds the food by a word of its name and picks its entry.
    void pick(frmFairCompare& screen, const std::string& words, std::int32_t code) {
        auto& box = screen.panel.finder.cboFoodName;
        box.setText(words);
        screen.panel.finder.cmdFind_Click();
        // The search can list several foods with the word in their name, so the entry is chosen by
        // the code in its item data and not by its position.
        for (int i = 0; i < box.listCount(); ++i)
            if (box.itemData(i) == code)
                box.setListIndex(i);
        // A failed ASSERT leaves only this helper, not the calling test, which would go on with
        // the wrong food.
        ASSERT_EQ(shell::gFoodCode, code);
    }

    // A row of the list, straight into the table.
    static void list(std::int32_t profile, std::int32_t code) {
        // Works for foods with a fixture entry. Missing grams are stored as null, which later
        // means that the food cannot be scaled. The same code may be listed more than once.
        const auto& f = fixtureFood(code);
        shell::gProfilesDb.execute(
            "INSERT INTO FairCompare (ProfileID, FoodCode, FoodName, Serving_sz, Weight_gm, "
            "Calories) VALUES (?, ?, ?, ?, ?, ?)",
            {profile, code, f.name, f.serving,
             f.grams ? basic::Variant(*f.grams) : basic::Variant(), f.calories});
    }
    static std::vector<std::int32_t> listedCodes(std::int32_t profile) {
        std::vector<std::int32_t> codes;
        // Rows come back in the order they were added, so the expected lists in the tests depend
        // on order as well as content.
        shell::gProfilesDb.forEachRow(
            "SELECT FoodCode FROM FairCompare WHERE ProfileID = ? ORDER BY rowid", {profile},
            [&](const db::RowView& row) {
                codes.push_back(static_cast<std::int32_t>(row.integer(0)));
            });
        return codes;
    }

    // The glyphs a food's strip should hold, by colour, at the factor.
    std::map<draw::Color, std::string> expectedGlyphs(std::int32_t code, float factor,
                                                      int barMode) const {
        std::map<draw::Color, std::string> glyphs;
        const auto& values = fixtureFood(code).nutrients;
        for (const auto& row : nutrients) {
            const auto value = values.find(row.code);
            // Leaves out what the strip does not draw: orders past 22, groups above the bar mode,
            // nutrients the food lacks, and a bar value of 0, which would also divide by zero
            // below.
            if (row.order > 22 || row.group > barMode || value == values.end() || row.valBar == 0)
                continue;
            // The single-precision factor is widened before the multiplication. For example,
            // factor 2 with a value of 5 and a bar value of 4 gives 2.5 bars: two full glyphs and
            // the partial glyph for 0.5.
            const double bars = static_cast<double>(factor) * value->second / row.valBar;
            std::string run;
            for (int i = 1; i <= static_cast<int>(std::floor(bars)); ++i)
                run += row.glyphs.Code4;
            // A null result means that the fraction is too small for a glyph.
            if (const std::string* part = partialGlyph(row.glyphs, bars - std::floor(bars)))
                run += *part;
            // An entry with empty text would make the map differ from the drawn one, which has
            // entries only for colours that were used.
            if (!run.empty())
                glyphs[row.color] += run;
        }
        return glyphs;
    }

    // What one food's part of a drawing holds.
    struct Block {
        std::vector<draw::TextRun> texts;  // Arial runs in drawing order
        std::map<draw::Color, std::string> glyphs;
    };
    // Splits a drawing at each food's name (drawn in black at x 600).
    static std::vector<Block> blocksOf(const draw::DisplayList& drawing,
                                       const std::vector<std::string>& names,
                                       const char* glyphFont) {
        // Walks the runs once and starts a new block whenever the next expected name turns up. The
        // names must be in drawing order; if one is missing, the later ones are not looked for, so
        // callers compare the number of blocks first.
        std::vector<Block> blocks;
        std::size_t next = 0;
        std::optional<draw::TextRun> weight;  // drawn just before the name
        for (const auto& run : draw::itemsOf<draw::TextRun>(drawing)) {
            // Glyph runs join the current block by colour, whatever line they stand on, so a
            // wrapped strip reads as one string per colour.
            if (run.font.name == glyphFont) {
                if (!blocks.empty())
                    blocks.back().glyphs[run.color] += run.text;
                continue;
            }
            // The weight belongs to the food whose name follows, so it is held back instead of
            // going into the block that is still open.
            if (run.x == 100 && run.color == draw::rgb(0, 0, 255)) {
                weight = run;
                continue;
            }
            // Only the start of the text is compared, because printed headers add the food code
            // after the name.
            if (next < names.size() && run.x == 600 && run.text.starts_with(names[next])) {
                blocks.emplace_back();
                if (weight)
                    blocks.back().texts.push_back(*weight);
                ++next;
            }
            // A held weight is good for the very next text only. Once used, or followed by
            // something other than a name, it is dropped so that a later food cannot pick it up.
            weight.reset();
            if (!blocks.empty())
                blocks.back().texts.push_back(run);
        }
        return blocks;
    }
    static std::vector<std::string> textsOf(const Block& block) {
        std::vector<std::string> texts;
        for (const auto& run : block.texts)
            texts.push_back(run.text);
        return texts;
    }

    std::vector<NutrientRow> nutrients;
};

TEST(CompareFactorTest, FactorsForEachNormalizationAndWeight) {
    struct Case {
        Normalization normalization;
        basic::Variant weight;
        std::optional<float> factor;
    };
    // The factor is the target weight over the stored weight: 100 / 50 is 2 and 200 / 250 is 0.8.
    // Without normalization it is 1 whatever the weight is, even none. When scaling, a missing,
    // zero, negative or non-numeric weight gives no factor at all.
    const std::vector<Case> cases{
        {Normalization::None, 250.0, 1.0F},
        {Normalization::None, basic::Variant(), 1.0F},
        {Normalization::None, 0.0, 1.0F},
        {Normalization::Per100Grams, 50.0, 2.0F},
        {Normalization::Per100Grams, 250.0, 0.4F},
        {Normalization::Per100Grams, 182.0, static_cast<float>(100.0 / 182.0)},
        {Normalization::Per200Grams, 250.0, 0.8F},
        {Normalization::Per200Grams, 50.0, 4.0F},
        {Normalization::Per100Grams, basic::Variant(), std::nullopt},
        {Normalization::Per200Grams, 0.0, std::nullopt},
        {Normalization::Per100Grams, -5.0, std::nullopt},
        {Normalization::Per200Grams, std::string("heavy"), std::nullopt},
    };
    // Exact comparison of floats works here because 100.0 / 182.0 is divided in double and then
    // narrowed, the same as the result it is compared with.
    for (const auto& c : cases) {
        EXPECT_EQ(compareFactor(c.normalization, c.weight), c.factor)
            << static_cast<int>(c.normalization) << " " << c.weight.toTextOrEmpty();
    }
}

TEST_F(FairCompareTest, PaneDrawsThreeFoodsOneBelowTheOtherAsStoredOrScaled) {
    for (auto code : {food::kApple, food::kRice, food::kOatCookie})
        list(kAnn, code);
    shell::gBarMode = 2;
    auto& screen = open();
    struct Case {
        int option;
        std::vector<std::string> weights;  // as the header shows them
    };
    const std::vector<Case> cases{
        {0, {"182", "185", "30"}},
        {1, {"100", "100", "100"}},
        {2, {"200", "200", "200"}},
    };
    const std::vector<std::int32_t> codes{food::kApple, food::kRice, food::kOatCookie};
    std::vector<std::string> names;
    for (auto code : codes)
        names.push_back(fixtureFood(code).name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        // Choosing an option redraws the pane, so the display list is read again for each case.
        host.click(screen.optNormalize[c.option]);
        const auto blocks =
            blocksOf(screen.picCompare.canvas().displayList(), names, "QuorlinWide");
        ASSERT_EQ(blocks.size(), 3U);
        // Starts below zero so that the first food may stand at the very top of the pane.
        double previousBottom = -1;
        for (std::size_t i = 0; i < 3; ++i) {
            const auto& f = fixtureFood(codes[i]);
            // Both dereferences need a weight, which these three foods have; a food without one
            // would give an empty factor.
            const float factor =
                *compareFactor(static_cast<Normalization>(c.option), basic::Variant(*f.grams));
            const std::string energy =
                std::to_string(basic::cInt(f.calories * static_cast<double>(factor)));
            EXPECT_EQ(textsOf(blocks[i]),
                      (std::vector<std::string>{c.weights[i], f.name, f.serving, energy}));
            const auto& texts = blocks[i].texts;
            EXPECT_EQ(texts[0].x, 100);
            EXPECT_EQ(texts[2].font.size, 7);
            EXPECT_EQ(texts[3].color, draw::rgb(255, 0, 0));
            EXPECT_TRUE(texts[3].font.bold);
            // The energy is right-aligned: its start varies with the number of digits, but its end
            // stays at 400.
            EXPECT_NEAR(texts[3].x + texts[3].width, 400, 1) << "the energy ends at x 400";
            EXPECT_GT(texts[0].y, previousBottom) << "each food starts below the one before";
            EXPECT_GT(texts[3].y, texts[1].y) << "the energy stands below the header";
            previousBottom = texts[3].y;
            EXPECT_EQ(blocks[i].glyphs, expectedGlyphs(codes[i], factor, 2)) << f.name;
        }
    }
    EXPECT_TRUE(host.messages().empty());
}

TEST_F(FairCompareTest, FoodsWithoutWeightOrNutrientsGetANoteAndTheRestStillShows) {
    list(kAnn, food::kTeaWithoutWeight);
    shell::gProfilesDb.execute(
        "INSERT INTO FairCompare (ProfileID, FoodCode, FoodName, Serving_sz, Weight_gm) "
        "VALUES (?, ?, 'Plain water', '1 glass', 240)",
        {kAnn, kWaterWithoutNutrients});
    list(kAnn, food::kBanana);
    shell::gBarMode = 2;
    auto& screen = open();
    const std::vector<std::string> names{"Tea, black, brewed", "Plain water", "Bananas, raw"};
    struct Case {
        int option;
        std::vector<std::string> tea, water, banana;
    };
    // A missing weight blocks scaling, so the tea has its energy in the first case and a note in
    // the other two. The water can be scaled but has nothing to draw. The banana's 105 for 118
    // grams becomes 105 * 100 / 118, about 88.98, shown as 89.
    const std::vector<Case> cases{
        {0,
         {"Tea, black, brewed", "1 cup", "2"},
         {"240", "Plain water", "1 glass", kNoNutrientsNote},
         {"118", "Bananas, raw", "1 medium", "105"}},
        {1,
         {"Tea, black, brewed", "1 cup", kNoWeightNote},
         {"100", "Plain water", "1 glass", kNoNutrientsNote},
         {"100", "Bananas, raw", "1 medium", "89"}},
        {2,
         {"Tea, black, brewed", "1 cup", kNoWeightNote},
         {"200", "Plain water", "1 glass", kNoNutrientsNote},
         {"200", "Bananas, raw", "1 medium", "178"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        host.click(screen.optNormalize[c.option]);
        const auto blocks =
            blocksOf(screen.picCompare.canvas().displayList(), names, "QuorlinWide");
        ASSERT_EQ(blocks.size(), 3U);
        EXPECT_EQ(textsOf(blocks[0]), c.tea);
        EXPECT_EQ(textsOf(blocks[1]), c.water);
        EXPECT_EQ(textsOf(blocks[2]), c.banana);
        // The tea is drawn as stored at factor 1, and loses its bars as well as its energy once a
        // scale is chosen.
        const auto teaGlyphs = c.option == 0 ? expectedGlyphs(food::kTeaWithoutWeight, 1, 2)
                                             : std::map<draw::Color, std::string>{};
        EXPECT_EQ(blocks[0].glyphs, teaGlyphs) << "no scaled bars without a weight";
        EXPECT_TRUE(blocks[1].glyphs.empty());
        const float factor = *compareFactor(static_cast<Normalization>(c.option), 118.0);
        EXPECT_EQ(blocks[2].glyphs, expectedGlyphs(food::kBanana, factor, 2));
    }
    EXPECT_TRUE(host.messages().empty()) << "notes, not error boxes";
}

TEST_F(FairCompareTest, AddingNeedsAPickAndAProfileAndStoresThePickedFood) {
    auto& screen = open();
    EXPECT_FALSE(screen.cmdSave.enabled());
    screen.panel.finder.cboFoodName.setText("zzz");
    screen.panel.finder.cmdFind_Click();
    EXPECT_FALSE(screen.cmdSave.enabled()) << "a search that picks nothing adds nothing";
    // Calls the handler directly, past the disabled button, so the handler itself must refuse to
    // store without a picked food.
    screen.cmdSave_Click();
    EXPECT_TRUE(listedCodes(kAnn).empty());

    pick(screen, "broccoli", food::kBroccoli);
    ASSERT_TRUE(screen.cmdSave.enabled());
    host.click(screen.cmdSave);
    // A second click adds a second row: the list allows duplicates, and each one gets its own
    // block in the pane.
    host.click(screen.cmdSave);
    EXPECT_EQ(listedCodes(kAnn), (std::vector<std::int32_t>{food::kBroccoli, food::kBroccoli}));
    EXPECT_EQ(screen.grdCompareList.rowCount(), 2);
    auto row = shell::gProfilesDb.openRecordset("SELECT * FROM FairCompare LIMIT 1",
                                                db::RecordsetType::Snapshot);
    EXPECT_EQ(row["FoodName"].toText(), "Broccoli, raw");
    EXPECT_EQ(row["Serving_sz"].toText(), "1 cup chopped");
    EXPECT_DOUBLE_EQ(row["Weight_gm"].toDouble(), 91);
    EXPECT_DOUBLE_EQ(row["Calories"].toDouble(), 31);
    EXPECT_EQ(row["GI"].toText(), "Not Rated");
    EXPECT_DOUBLE_EQ(row["FatGrams"].toDouble(), 0.34);
    EXPECT_DOUBLE_EQ(row["CarbGrams"].toDouble(), 6);
    EXPECT_DOUBLE_EQ(row["ProGrams"].toDouble(), 3);
    EXPECT_DOUBLE_EQ(row["AlcGrams"].toDouble(), 0);
    const auto blocks = blocksOf(screen.picCompare.canvas().displayList(),
                                 {"Broccoli, raw", "Broccoli, raw"}, "QuorlinWide");
    EXPECT_EQ(blocks.size(), 2U);

    // Profile 0 means that no profile is loaded. The food is still picked and the button enabled,
    // so it is the profile guard that has to stop the save.
    shell::gUserID = 0;
    host.expectMessage(mainwindow::kLongProfileGuardText);
    host.click(screen.cmdSave);
    host.verify();
    EXPECT_TRUE(listedCodes(0).empty()) << "nothing is stored under profile 0";
}

TEST_F(FairCompareTest, DeleteTakesTheFirstSelectedRowAndClearEmptiesOnlyThisProfile) {
    for (auto code : {food::kApple, food::kRice, food::kBeer})
        list(kAnn, code);
    list(kBob, food::kEgg);
    auto& screen = open();
    ASSERT_EQ(screen.grdCompareList.rowCount(), 3);

    host.expectMessage("Select a food item to remove from compare.");
    screen.subDeleteSelectedFC();
    host.verify();
    EXPECT_EQ(listedCodes(kAnn).size(), 3U);

    // Row 2 is selected first and row 0 is then added to the selection. The beer in row 2 is the
    // one deleted, so the first selected row goes by the order of selection and not by position in
    // the grid.
    ASSERT_TRUE(screen.grdCompareList.userSelectRow(2));
    ASSERT_TRUE(screen.grdCompareList.userSelectRow(0, true));
    screen.subDeleteSelectedFC();
    EXPECT_EQ(listedCodes(kAnn), (std::vector<std::int32_t>{food::kApple, food::kRice}));
    EXPECT_EQ(screen.grdCompareList.rowCount(), 2);
    EXPECT_EQ(
        blocksOf(screen.picCompare.canvas().displayList(),
                 {fixtureFood(food::kApple).name, fixtureFood(food::kRice).name}, "QuorlinWide")
            .size(),
        2U);

    // The range is raised first so that 500 is a valid position; starting away from 0 makes the
    // reset by Clear visible.
    screen.VScroll1.setMax(1000);
    screen.VScroll1.setValue(500);
    for (int round = 0; round < 2; ++round) {  // the second clears an empty list
        host.click(screen.cmdClear);
        EXPECT_TRUE(listedCodes(kAnn).empty());
        EXPECT_EQ(screen.grdCompareList.rowCount(), 0);
        EXPECT_TRUE(screen.picCompare.canvas().displayList().empty());
        EXPECT_EQ(screen.VScroll1.value(), 0);
    }
    EXPECT_EQ(listedCodes(kBob), (std::vector<std::int32_t>{food::kEgg}));
    // The one message is the earlier request to select a food; clearing, even an empty list, shows
    // none.
    EXPECT_TRUE(host.messages().size() == 1);
}

TEST_F(FairCompareTest, PaneGrowsWithTheDrawingAndScrollsToItsEnd) {
    for (const auto& f : testsupport::fixtureMainFoods())
        if (!f.hidden)
            list(kAnn, f.code);
    shell::gBarMode = 2;
    auto& screen = open();
    const double visible = screen.pnlCompare.height();
    double lowest = 0;
    // The lowest point is the top of a text run plus one line height, since a run's y is its upper
    // edge.
    for (const auto& run : draw::itemsOf<draw::TextRun>(screen.picCompare.canvas().displayList()))
        lowest = std::max(lowest, run.y + screen.picCompare.canvas().textHeight());
    ASSERT_GT(lowest, visible) << "the list needs more than one screenful";
    EXPECT_GE(screen.picCompare.height(), lowest);
    // The range is the part of the drawing that does not fit. Scrolling to the end lifts the
    // picture by just that amount and brings its lower edge to the bottom of the visible pane.
    EXPECT_EQ(screen.VScroll1.max(), static_cast<int>(screen.picCompare.height() - visible));
    screen.VScroll1.userScrollTo(screen.VScroll1.max());
    EXPECT_EQ(screen.picCompare.top(), -screen.VScroll1.max());
    EXPECT_LE(screen.picCompare.top() + lowest, visible) << "the last line can be seen";

    // Leaves one food while the pane is still scrolled to its end. The reload must shrink the
    // picture to the visible height and also bring it back to the top, or the remaining food would
    // lie out of sight.
    shell::gProfilesDb.execute("DELETE FROM FairCompare WHERE rowid > 1");
    screen.subShowProfileList();
    EXPECT_EQ(screen.picCompare.height(), visible);
    EXPECT_EQ(screen.VScroll1.max(), 0);
    EXPECT_EQ(screen.picCompare.top(), 0);
}

TEST_F(FairCompareTest, PrintedComparisonStartsAFramedPageBeforeABlockThatWouldNotFit) {
    // The foods are listed twice so that the comparison runs over more than one page.
    for (int round = 0; round < 2; ++round)
        for (const auto& f : testsupport::fixtureMainFoods())
            if (!f.hidden)
                list(kAnn, f.code);
    list(kAnn, food::kOatCookie);
    shell::gBarMode = 2;
    addScreens(shell::screens());
    auto& screen = open();
    host.click(screen.optNormalize[2]);
    testing::printFramedComparison();

    ASSERT_EQ(host.printedDocuments().size(), 1U);
    const auto& document = host.printedDocuments().front();
    EXPECT_EQ(document.title, "Fair Compare");
    ASSERT_GE(document.pages.size(), 2U);
    std::vector<std::string> printedNames;
    for (std::size_t p = 0; p < document.pages.size(); ++p) {
        SCOPED_TRACE(p);
        const auto runs = draw::itemsOf<draw::TextRun>(document.pages[p]);
        int titles = 0;
        int blocksHere = 0;
        double firstBlockY = -1;
        for (const auto& run : runs) {
            if (run.text == "Fair Compare" && run.x == 300 && run.y == 400)
                ++titles;
            // The footer stands below the text area, so it is passed over before the limit of 9900
            // is applied.
            if (run.font.size == 6)
                continue;  // the footer
            EXPECT_LT(run.y, 0.9 * 11000) << run.text;
            // Black text at x 600 is a food's header, which makes it the mark for counting blocks
            // and collecting names across pages.
            if (run.x == 600 && run.color == draw::colors::Black) {
                printedNames.push_back(run.text);
                ++blocksHere;
                if (firstBlockY < 0)
                    firstBlockY = run.y;
            }
        }
        EXPECT_EQ(titles, 1) << "every page is framed";
        EXPECT_GT(blocksHere, 0) << "no page holds only the frame";
        // The first page is left out because the line about normalization stands at y 1000 there.
        if (p > 0) {
            EXPECT_EQ(firstBlockY, 1000) << "a further page starts at the top of its text";
        }
    }
    // Weights as whole grams here: " 200 " after the single-precision factor.
    int weights = 0;
    for (const auto& page : document.pages)
        for (const auto& run : draw::itemsOf<draw::TextRun>(page)) {
            if (run.x == 100 && run.color == draw::rgb(0, 0, 255)) {
                EXPECT_EQ(run.text, " 200 ");
                ++weights;
            }
        }
    const auto foods = screen.listedFoods();
    // Foods with a null weight print no blue figure, so they are taken out of the expected count.
    EXPECT_EQ(weights, std::count_if(foods.begin(), foods.end(),
                                     [](const ComparedFood& f) { return !f.Weight_gm.isNull(); }))
        << "the tea has no weight to print";
    const auto firstPage = draw::itemsOf<draw::TextRun>(document.pages.front());
    EXPECT_TRUE(std::any_of(firstPage.begin(), firstPage.end(), [](const draw::TextRun& run) {
        return run.text == "Normalized to 200 grams" && run.x == 1000 && run.y == 1000;
    }));
    const auto listed = screen.listedFoods();
    // Equal length and order show that no block was lost, repeated or moved at a page break.
    ASSERT_EQ(printedNames.size(), listed.size());
    for (std::size_t i = 0; i < listed.size(); ++i)
        EXPECT_EQ(printedNames[i],
                  listed[i].FoodName + "  [" + std::to_string(listed[i].FoodCode) + "]");
}

TEST_F(FairCompareTest, PrintedBlockLeavesRoomUnderItsHeaderAndDotsItsGlyphs) {
    const auto& butter = fixtureFood(food::kButter);
    const ComparedFood compared{butter.code, butter.name, butter.serving,
                                basic::Variant(*butter.grams)};
    struct Case {
        const CompareStyle* style;
        const char* glyphFont;
        double gap;   // at least, between the header's line and the strip
        double rise;  // of the dots above the glyphs' pen
    };
    // The same food is drawn in both styles. The printed one needs at least 30 units of extra room
    // under the header and sets its dots 7 above the pen; the pane needs no extra room and uses
    // 10.
    for (const Case& c :
         {Case{&kPrintedStyle, "QuorlinNormal", 30, 7}, Case{&kPaneStyle, "QuorlinWide", 0, 10}}) {
        SCOPED_TRACE(c.glyphFont);
        draw::Canvas page(12240, 15840);
        // 12240 by 15840 twips is a letter page, and this scale maps it to 8500 by 11000,
        // thousandths of an inch.
        page.setScale(0, 0, 8500, 11000);
        // The style's own text size is set before measuring, so that line is the height of the
        // header's line.
        page.setFont(arialFont(c.style->textSize));
        const double line = page.textHeight();
        page.moveTo(600, 1000);
        drawComparedFood(page, compared, Normalization::Per200Grams, *c.style, 2,
                         [](const basic::Error& error) { ADD_FAILURE() << error.what(); });
        const auto runs = draw::itemsOf<draw::TextRun>(page.displayList());
        const auto name = std::find_if(runs.begin(), runs.end(), [&](const draw::TextRun& run) {
            return run.x == 600 && run.text.starts_with(butter.name);
        });
        const auto glyph = std::find_if(runs.begin(), runs.end(), [&](const draw::TextRun& run) {
            return run.font.name == c.glyphFont;
        });
        // Both searches must succeed before their iterators are read below.
        ASSERT_NE(name, runs.end());
        ASSERT_NE(glyph, runs.end());
        EXPECT_GE(glyph->y - name->y, line + c.gap);
        const auto dots = draw::itemsOf<draw::Point>(page.displayList());
        ASSERT_FALSE(dots.empty());
        // The first dot must lie on the same line as the first glyph for this to hold. Scaled to
        // 200 grams, the butter has enough full bars for a dot.
        EXPECT_DOUBLE_EQ(dots[0].y, glyph->y - c.rise);
    }
}

TEST_F(FairCompareTest, AnEmptyListHasNoRowsToPrintAndPrintsNothing) {
    list(kBob, food::kEgg);
    auto& screen = open();
    // The print command says "No Foods to Print" when the binding has no row.
    ASSERT_TRUE(screen.datFCFood.hasRecordset());
    EXPECT_EQ(screen.datFCFood.recordset().recordCount(), 0) << "Bob's food is not Ann's";
    host.expectMessage("No foods selected to compare ");
    // Called directly, without the print command's own check for rows. It must show the message
    // and leave neither a document nor anything on the current printer page, with the pane still
    // visible.
    Module9::subDisplayCompare();
    host.verify();
    EXPECT_TRUE(host.printedDocuments().empty());
    EXPECT_TRUE(ui::host().printer().page().displayList().empty());
    EXPECT_TRUE(screen.pnlCompare.visible());
    list(kAnn, food::kEgg);
    screen.subShowProfileList();
    EXPECT_EQ(screen.datFCFood.recordset().recordCount(), 1);
}

TEST_F(FairCompareTest, LayoutFollowsTheScreenWhileTheMainWindowIsMaximised) {
    ui::Form main("frmZLTMain", ui::FormKind::MdiMain);
    main.setWindowState(ui::WindowState::Maximized);
    // The shell keeps a bare pointer to this local form, so it has to be taken back before the
    // test ends.
    shell::gMainForm = &main;
    auto& screen = open();
    screen.setWindowState(ui::WindowState::Normal);
    struct Case {
        int resolutionClass;
        double width;
        double expectedWidth;  // after the minimum size
    };
    // A width of 8000 is raised to 9540 in resolution class 2 but kept in class 4, so the minimum
    // depends on the class.
    const std::vector<Case> cases{{2, 12000, 12000}, {2, 8000, 9540}, {4, 8000, 8000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        shell::gResolutionClass = c.resolutionClass;
        screen.move(0, 0, c.width, 8000);
        EXPECT_EQ(screen.width(), c.expectedWidth);
        // All widths derive from the scale width. With 10000, the holder is 9800, the pane 9695
        // and the picture 9505, and the scroll bar stands at 9515, just right of the picture.
        const double holder = screen.scaleWidth() - 200;
        const auto& reg = screen.panel.foodRegister;
        EXPECT_EQ(reg.pctQuorlinHolder.width(), holder);
        const double pane = reg.picRegister.width();
        EXPECT_EQ(pane, holder - 105);
        EXPECT_EQ(screen.pnlCompare.width(), pane);
        EXPECT_EQ(screen.picCompare.width(), pane - 190);
        EXPECT_EQ(screen.VScroll1.left(), pane - 180);
        const auto& grid = screen.grdCompareList;
        EXPECT_EQ(grid.width(), pane);
        // The grid fills what is left under the pane, from 25 below it down to 60 above the bottom
        // edge.
        EXPECT_EQ(grid.top(), screen.pnlCompare.top() + screen.pnlCompare.height() + 25);
        EXPECT_EQ(grid.top() + grid.height(), screen.scaleHeight() - 60);
        // Columns are fractions of the pane's width, so they must be set again each time the pane
        // changes.
        for (const auto& [caption, divisor] : std::vector<std::pair<const char*, double>>{
                 {"Food Name", 1.187}, {"Food #", 8.7}, {"GI", 8}, {"Alcohol grams", 8.7}})
            EXPECT_DOUBLE_EQ(grid.column(grid.columnNamed(caption)).width, pane / divisor)
                << caption;
    }
    // With the main window in its normal state nothing moves, but the
    // register's scroll bar goes back to its top.
    main.setWindowState(ui::WindowState::Normal);
    const double gridWidth = screen.grdCompareList.width();
    // Set away from 0 so that its return to the top can be seen even though the grid keeps its
    // width.
    screen.panel.foodRegister.scrollBar.setValue(2);
    screen.move(0, 0, 15000, 9000);
    EXPECT_EQ(screen.grdCompareList.width(), gridWidth);
    EXPECT_EQ(screen.panel.foodRegister.scrollBar.value(), 0);
    // The screen is unloaded and the pointer cleared while the main form still exists. An ASSERT
    // added above would return early and skip both.
    screen.unload();
    shell::gMainForm = nullptr;
}

TEST_F(FairCompareTest, RegistrationAddsTheScreenAndItsRoutines) {
    addScreens(shell::screens());
    EXPECT_TRUE(shell::screens().has("frmFairCompare"));
    for (const char* routine : {"frmFairCompare.subDeleteSelectedFC", "Module9.subDisplayCompare"})
        EXPECT_TRUE(mainwindow::mainRoutines().has(routine)) << routine;
    // The delete routine does nothing while the screen is closed.
    mainwindow::mainRoutines().run("frmFairCompare.subDeleteSelectedFC");
    EXPECT_FALSE(ui::forms().isLoaded("frmFairCompare"));

    list(kAnn, food::kApple);
    list(kAnn, food::kBanana);
    // The cast to a reference throws if the screen registered under this name is of another type.
    auto& screen = dynamic_cast<frmFairCompare&>(shell::screens().show("frmFairCompare"));
    ASSERT_TRUE(screen.grdCompareList.userSelectRow(0));
    // The same routine now finds the open screen and deletes its selected row, the apple.
    mainwindow::mainRoutines().run("frmFairCompare.subDeleteSelectedFC");
    EXPECT_EQ(listedCodes(kAnn), (std::vector<std::int32_t>{food::kBanana}));

    // Another profile loaded: the open screen shows that profile's list.
    list(kBob, food::kEgg);
    list(kBob, food::kRice);
    shell::gUserID = kBob;
    // The open screen rereads the list for the new gUserID, so the id has to be set before this
    // call. Both the grid and the drawing must then show Bob's two foods.
    shell::bringOpenToolToProfile();
    ASSERT_EQ(screen.grdCompareList.rowCount(), 2);
    EXPECT_EQ(screen.grdCompareList.rowField(1, "FoodCode").toInteger(), food::kRice);
    EXPECT_EQ(blocksOf(screen.picCompare.canvas().displayList(),
                       {fixtureFood(food::kEgg).name, fixtureFood(food::kRice).name}, "QuorlinWide")
                  .size(),
              2U);
}

}  // namespace
}  // namespace tavora::nutrients

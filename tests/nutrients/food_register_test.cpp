/*
 * Tests the food register, the drawn panel with a food's header, energy figure and strip of
 * nutrient glyphs, along with its gram labels, nutrient listing and scroll bar. The show helper
 * sets the pick in the shell globals and the finder state, then subGetData reads the nutrient rows
 * and draws. Checks read the canvas display list, not pixels, and tell glyphs from plain text by
 * font name and nutrients by colour. Bar mode and the active flag are globals, so a test sets them
 * before it draws or presses the mouse. The pantry's register is built without a panel host and
 * gets its food from a callback.
 */
#include "nutrients/food_register.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "nutrient_fixture.h"
#include "nutrients/food_nutrients.h"
#include "panel_host.h"
#include "platform/draw/draw_test_support.h"
#include "platform/draw/fonts.h"
#include "shell/nutrient_table.h"
#include "support/fixture_foods.h"

namespace tavora::nutrients {
namespace {

namespace food = testsupport::food;
using testing::frmPanelHost;

// The bar record of a nutrient code, used here mainly for its colour. The code has to be in the
// nutrient table, because the position found is used as the index directly.
const shell::NutrBarRec& recordOf(std::int32_t code) {
    return shell::gNutrBars[static_cast<std::size_t>(shell::StandardLib::FindNutrient(code))];
}

// The static helpers turn a drawn register into glyph runs or into text by colour, so that tests
// can compare rows without knowing exact positions.
class FoodRegisterTest : public testing::NutrientTest {
  protected:
    void SetUp() override {
        NutrientTest::SetUp();
        // The glyph font is registered before a test draws, since the positions and widths checked
        // below depend on text measurement.
        draw::Fonts::shared().addFontFile(std::filesystem::path(TAVORA_BINARY_DIR) /
                                          "bin/fonts/ZLTQLW.TTF");
        // The panel screens draw nothing while this is false, so it is on by default and tests of
        // the inactive state switch it off themselves.
        shell::gRegisterActive = true;
    }

    // Makes the food the screen's pick and draws its register.
    void show(frmPanelHost& screen, std::int32_t code) {
        // Does by hand what a pick in the finder would leave behind. Globals and record must be
        // set before subGetData, which draws from them. The code decides both the database and the
        // table, as user foods live in NewFoodDes and main foods in HopDes.
        shell::gFoodCode = code;
        shell::gIsNewFood = isUserFood(code);
        screen.finder.state.mFoodRs = databaseOfFood(code).openRecordset(
            isUserFood(code) ? "SELECT * FROM NewFoodDes WHERE FoodCode = ?"
                             : "SELECT * FROM HopDes WHERE FoodCode = ?",
            db::RecordsetType::Dynaset, {code});
        screen.foodRegister.subGetData();
    }

    static std::vector<draw::TextRun> glyphRuns(const frmPanelHost& screen) {
        return glyphRunsOf(screen.foodRegister);
    }
    // Takes the register itself, so it also serves the pantry, which has no frmPanelHost. Bars are
    // ordinary text runs in the glyph font, and the font name is the only thing that separates
    // them from header text.
    static std::vector<draw::TextRun> glyphRunsOf(const FoodRegister& reg) {
        std::vector<draw::TextRun> runs;
        for (const auto& run : draw::itemsOf<draw::TextRun>(reg.picRegister.canvas().displayList()))
            if (run.font.name == "QuorlinWide")
                runs.push_back(run);
        return runs;
    }

    // The glyph text of each nutrient, by the colour it is drawn in.
    static std::map<draw::Color, std::string> glyphsByColor(const frmPanelHost& screen) {
        // Runs are joined in drawing order under their colour. Two nutrients of the same colour
        // would merge into one entry, so this suits only rows whose colours differ.
        std::map<draw::Color, std::string> glyphs;
        for (const auto& run : glyphRuns(screen))
            glyphs[run.color] += run.text;
        return glyphs;
    }
};

// Runs the same drawing test once for each of the three panel screens.
class FoodRegisterMemberTest : public FoodRegisterTest,
                               public ::testing::WithParamInterface<FinderMember> {};

TEST_P(FoodRegisterMemberTest, HeaderEnergyAndStripAreDrawnOnceWithTheirPlacesAndColours) {
    frmPanelHost screen(GetParam());
    // Set before show, because the rows are chosen while the register is drawn.
    shell::gBarMode = 1;
    show(screen, food::kApple);

    const auto& canvas = screen.foodRegister.picRegister.canvas();
    const auto texts = draw::itemsOf<draw::TextRun>(canvas.displayList());
    std::vector<draw::TextRun> plain;
    for (const auto& run : texts)
        if (run.font.name != "QuorlinWide")
            plain.push_back(run);
    // An assertion that stops the test, since the lines below index these runs. They come in
    // drawing order: weight, name with code, serving, energy.
    ASSERT_EQ(plain.size(), 4u);
    EXPECT_EQ(plain[0].text, "182");
    EXPECT_EQ(plain[0].x, 150);
    EXPECT_EQ(plain[0].color, draw::rgb(0, 0, 255));
    EXPECT_EQ(plain[1].text, "Apples, raw, with skin [9003]");
    EXPECT_EQ(plain[1].x, 1450);
    EXPECT_EQ(plain[1].color, draw::rgb(0, 64, 0));
    EXPECT_EQ(plain[2].text, "1 medium");
    // The serving text is placed in proportion to the register's width, so the expected value is
    // computed from it and not written as a number.
    EXPECT_DOUBLE_EQ(plain[2].x, 0.75 * screen.foodRegister.picRegister.width());
    EXPECT_TRUE(plain[2].font.bold);
    EXPECT_EQ(plain[2].font.size, 8);
    // At its home place the register's top line stands whole inside its holder.
    screen.foodRegister.moveHome();
    // Only the three header runs are checked. Their position inside the holder is their own y plus
    // the top of the register, which is negative at home.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GE(plain[i].y + screen.foodRegister.picRegister.top(), 0) << plain[i].text;
    EXPECT_EQ(plain[3].text, "95");  // the energy row, 208
    // The energy figure is right-aligned: its right edge stays at 400 however many digits it has,
    // so x alone would vary with the text.
    EXPECT_DOUBLE_EQ(plain[3].x + plain[3].width, 400);
    EXPECT_EQ(plain[3].color, draw::rgb(255, 0, 0));
    EXPECT_TRUE(plain[3].font.bold);
    EXPECT_EQ(plain[3].font.size, 11);

    // Four-bar mode: fat 0.31 / 2, carbohydrate 25.13 / 4, protein 0.47 / 4.
    const auto glyphs = glyphsByColor(screen);
    // Three colours, as the apple has no alcohol to draw.
    EXPECT_EQ(glyphs.size(), 3u);
    EXPECT_EQ(glyphs.at(static_cast<draw::Color>(recordOf(204).Color)), "1");
    // 25.13 / 4 is about 6.28 bars: six full glyphs "C" and a "1" for the rest. Fat, at 0.155 of a
    // bar, and protein, at about 0.12, have no full bar and show only the "1".
    EXPECT_EQ(glyphs.at(static_cast<draw::Color>(recordOf(205).Color)), "CCCCCC1");
    EXPECT_EQ(glyphs.at(static_cast<draw::Color>(recordOf(203).Color)), "1");
    const auto runs = glyphRuns(screen);
    EXPECT_EQ(runs.front().x, 600);
    EXPECT_GT(runs.front().y, plain[0].y);  // the strip starts below the header line
    EXPECT_EQ(draw::itemsOf<draw::Point>(canvas.displayList()).size(), 1u);  // after the fifth carb
}

// The screen's name becomes the test's suffix, so a failure tells which screen it belongs to.
INSTANTIATE_TEST_SUITE_P(Members, FoodRegisterMemberTest,
                         ::testing::Values(FinderMember::Comparison, FinderMember::Recipe,
                                           FinderMember::Intake),
                         [](const auto& info) { return frmPanelHost::nameOf(info.param); });

TEST_F(FoodRegisterTest, BarModeAndOrderChooseTheRowsDrawn) {
    frmPanelHost screen(FinderMember::Comparison);
    struct Case {
        int barMode;
        std::int32_t food;
        std::vector<std::int32_t> drawn;
    };
    // Codes are listed in the order their rows are drawn. Mode 1 covers fat, carbohydrate, protein
    // and alcohol; mode 2 brings in further nutrients, and which of them appear depends on the
    // food's amounts.
    const std::vector<Case> cases{
        {1, food::kBeer, {205, 203, 221}},  // fat 0 draws nothing
        {2, food::kBroccoli, {204, 205, 291, 203, 318, 401}},
        {2, food::kApple, {204, 205, 291, 241, 203, 401}},
        {2, food::kButter, {204, 606, 601, 307}},  // carbohydrate and protein below 0.06 bar
    };
    for (const auto& c : cases) {
        shell::gBarMode = c.barMode;
        show(screen, c.food);
        std::vector<draw::Color> colors;
        // One nutrient can take several runs, so neighbours of equal colour count as one row. The
        // order of the rows is kept, which a map by colour would lose.
        for (const auto& run : glyphRuns(screen))
            if (colors.empty() || colors.back() != run.color)
                colors.push_back(run.color);
        std::vector<draw::Color> expected;
        for (auto code : c.drawn)
            expected.push_back(static_cast<draw::Color>(recordOf(code).Color));
        EXPECT_EQ(colors, expected) << c.food << " in mode " << c.barMode;
    }
}

TEST_F(FoodRegisterTest, RowsWithoutEnergyOrValBarAndWithoutRowsDrawWhatTheyCan) {
    frmPanelHost screen(FinderMember::Comparison);
    shell::gBarMode = 1;
    // The apple without its energy row, and carbohydrate without an amount per bar.
    shell::gFoodDb.execute("DELETE FROM HopNut WHERE FoodCode = ? AND NutrCode = 208",
                           {food::kApple});
    // An amount per bar of 0 would be a divisor of zero. The row has to be left out, while the
    // rows around it are still drawn.
    shell::gFoodDb.execute("UPDATE NutDes SET Val_Bar = 0 WHERE NutrCode = 205");
    show(screen, food::kApple);
    const auto glyphs = glyphsByColor(screen);
    EXPECT_EQ(glyphs.size(), 2u);  // fat and protein; carbohydrate draws nothing, no error
    EXPECT_EQ(glyphs.at(static_cast<draw::Color>(recordOf(204).Color)), "1");
    // Red is the colour the header test expects for the energy figure, so the absence of a red run
    // shows that no figure was drawn.
    for (const auto& run :
         draw::itemsOf<draw::TextRun>(screen.foodRegister.picRegister.canvas().displayList()))
        EXPECT_NE(run.color, draw::rgb(255, 0, 0)) << "no energy figure: " << run.text;

    // A food without nutrient rows: its header, no figure, no glyphs, 0g. labels.
    shell::gFoodDb.execute("DELETE FROM HopNut WHERE FoodCode = ?", {food::kRice});
    show(screen, food::kRice);
    // Missing rows count as zero amounts: the strip stays empty and the label still gets a text.
    EXPECT_TRUE(glyphRuns(screen).empty());
    EXPECT_EQ(screen.foodRegister.lblCarbGrams->caption(), "0g.");
}

TEST_F(FoodRegisterTest, GramLabelsByMember) {
    struct Case {
        FinderMember member;
        std::int32_t food;
        std::string fat, carb, protein, alcohol;
    };
    // Amounts from 1 up appear as whole grams, so 25.13 gives "25g.", and smaller ones keep two
    // decimals. The intake screen writes the leading zero, "0.31g.", where the other two write
    // ".31g.". A zero on the intake screen can read "0.00g." for the beer's fat but "0g." for the
    // apple's alcohol.
    const std::vector<Case> cases{
        {FinderMember::Comparison, food::kApple, ".31g.", "25g.", ".47g.", "0g."},
        {FinderMember::Recipe, food::kApple, ".31g.", "25g.", ".47g.", "0g."},
        {FinderMember::Intake, food::kApple, "0.31g.", "25g.", "0.47g.", "0g."},
        {FinderMember::Intake, food::kBeer, "0.00g.", "13g.", "2g.", "14g."},  // rounded
        {FinderMember::Comparison, food::kProteinShake, "2g.", "3g.", "24g.", "0g."},
    };
    for (const auto& c : cases) {
        frmPanelHost screen(c.member);
        show(screen, c.food);
        const auto& reg = screen.foodRegister;
        EXPECT_EQ(reg.lblFatGrams->caption(), c.fat) << c.food;
        EXPECT_EQ(reg.lblCarbGrams->caption(), c.carb) << c.food;
        EXPECT_EQ(reg.lblProteinGrams->caption(), c.protein) << c.food;
        EXPECT_EQ(reg.lblAlcoholGrams->caption(), c.alcohol) << c.food;
    }
}

TEST_F(FoodRegisterTest, NothingDrawnWhileInactiveOrWithoutAPick) {
    frmPanelHost screen(FinderMember::Recipe);
    screen.foodRegister.subGetData();  // no pick yet
    EXPECT_TRUE(screen.foodRegister.picRegister.canvas().displayList().empty());
    show(screen, food::kEgg);
    // Kept to show that an inactive subGetData leaves the earlier drawing alone: it neither clears
    // the canvas nor adds to it.
    const auto drawn = screen.foodRegister.picRegister.canvas().displayList().size();
    EXPECT_GT(drawn, 0u);
    shell::gRegisterActive = false;
    shell::gBarMode = 1;
    screen.foodRegister.subGetData();
    EXPECT_EQ(screen.foodRegister.picRegister.canvas().displayList().size(), drawn);
    // The active flag also guards the mouse, so a press does not open the listing for a register
    // that is switched off.
    host.mouseDown(screen.foodRegister.picRegister, ui::mouse::Left);
    EXPECT_FALSE(screen.foodRegister.fraNutrList.visible());

    // The intake screen also ignores presses while it speed-records.
    frmPanelHost intake(FinderMember::Intake);
    // Must be on again before show draws, and it leaves speed recording as the only reason for the
    // next press to be ignored.
    shell::gRegisterActive = true;
    show(intake, food::kEgg);
    intake.finder.state.mSpeedRecord = true;
    host.mouseDown(intake.foodRegister.picRegister, ui::mouse::Left);
    EXPECT_FALSE(intake.foodRegister.fraNutrList.visible());
    // The same press now opens the listing, which proves that the flag alone had held it back.
    intake.finder.state.mSpeedRecord = false;
    host.mouseDown(intake.foodRegister.picRegister, ui::mouse::Left);
    EXPECT_TRUE(intake.foodRegister.fraNutrList.visible());
}

TEST_F(FoodRegisterTest, PantryDrawsItsGridRowWhenAskedWithoutGramLabels) {
    ui::Form pantry("frmPantry");
    FoodRegister reg(pantry, RegisterMember::Pantry);
    reg.place(0, 3000);
    // The pantry's food comes from this callback as weight, name, code and serving, not from the
    // global pick.
    reg.shownFood = [] { return ShownFood{14.2, "Butter, salted", food::kButter, "1 tbsp"}; };
    shell::gRegisterActive = false;
    shell::gBarMode = 1;
    // Draws although the active flag is false, unlike the panel screens: the pantry asks for its
    // drawing explicitly.
    reg.subGetData();
    EXPECT_FALSE(glyphRunsOf(reg).empty());
    // The pantry has no gram labels, so their pointers stay null and code shared with the other
    // screens has to test them before use.
    EXPECT_EQ(reg.lblFatGrams, nullptr);
    EXPECT_EQ(pantry.control("pctGramInfoBack"), nullptr);
    EXPECT_EQ(reg.scrollBar.container(), &reg.picRegister);
    // Drawing worked without the flag, but the test turns it on before it presses the mouse.
    shell::gRegisterActive = true;
    host.mouseDown(reg.picRegister, ui::mouse::Left);
    EXPECT_TRUE(reg.fraNutrList.visible());
    EXPECT_DOUBLE_EQ(reg.fraNutrList.top() + reg.fraNutrList.height(),
                     reg.pctQuorlinHolder.top());  // the listing stands on the holder
    // Two steps of 535 lift the register to -1070, without the offset of -30 that the panel
    // screens have. The scroll bar sits inside the register and would move along, so it is pushed
    // down by the same 1070 to stay in place.
    reg.scrollBar.setValue(2);
    EXPECT_DOUBLE_EQ(reg.picRegister.top(), -1070);
    EXPECT_DOUBLE_EQ(reg.scrollBar.top(), 1070);
}

TEST_F(FoodRegisterTest, ListingShowsNonZeroNutrientsUpToOrder21AndHidesOnClick) {
    frmPanelHost screen(FinderMember::Comparison);
    show(screen, food::kButter);
    host.mouseDown(screen.foodRegister.picRegister, ui::mouse::Left, 4000, 1200);
    auto& reg = screen.foodRegister;
    EXPECT_TRUE(reg.fraNutrList.visible());
    EXPECT_EQ(reg.fraNutrList.caption(), "Butter, salted");
    std::vector<std::string> lines;
    // Name, value and unit are separate runs, so seven nutrients and the heading make 22 entries.
    for (const auto& run : draw::itemsOf<draw::TextRun>(reg.Picture1.canvas().displayList()))
        lines.push_back(run.text);
    // Energy, fat, saturated fat, cholesterol, sodium, carbohydrate, protein: each
    // name, value and unit; the heading first.
    const std::vector<std::string> expected{"Item                             Val       UOM",
                                            "Calories",
                                            "102.",
                                            "kcal",
                                            "Total Fat",
                                            "11.5",
                                            "g",
                                            "Saturated Fat",
                                            "7.3",
                                            "g",
                                            "Cholesterol",
                                            "30.5",
                                            "mg",
                                            "Sodium",
                                            "91.3",
                                            "mg",
                                            "Total Carbohydrate",
                                            ".",
                                            "g",
                                            "Protein",
                                            ".1",
                                            "g"};
    // Values keep at most one decimal and have no leading zero. The "." for carbohydrate is an
    // amount too small for that decimal; the row is listed because the amount itself is not zero.
    EXPECT_EQ(lines, expected);
    EXPECT_DOUBLE_EQ(reg.fraNutrList.height(), reg.Picture1.height() + 300);
    // A click on the listing itself closes it.
    host.click(reg.Picture1);
    EXPECT_FALSE(reg.fraNutrList.visible());
}

TEST_F(FoodRegisterTest, AListingWhoseNutrientRowsCannotBeReadIsToldAndSkipped) {
    // One main food and one user food, each paired with the table its nutrient rows come from, so
    // both read paths fail once.
    const struct {
        std::int32_t code;
        db::Database* database;
        const char* table;
    } cases[] = {
        {food::kButter, &shell::gFoodDb, "HopNut"},
        {food::kOatCookie, &shell::gProfilesDb, "NewFoodNutr"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        frmPanelHost screen(FinderMember::Comparison);
        show(screen, c.code);
        // The food is shown while the table still has its name, so there are earlier rows that the
        // failed read could lose.
        ASSERT_TRUE(shell::gHopNutRs.has_value());
        // Renaming the table makes the next read fail without touching the rows. The press reads
        // again, so the error appears there.
        c.database->execute(std::string("ALTER TABLE ") + c.table + " RENAME TO Unreadable");
        host.expectMessageStartingWith("Error");
        host.mouseDown(screen.foodRegister.picRegister, ui::mouse::Left, 4000, 1200);
        host.verify();
        auto& reg = screen.foodRegister;
        // After the error the listing has no text, not even its heading.
        EXPECT_TRUE(draw::itemsOf<draw::TextRun>(reg.Picture1.canvas().displayList()).empty());
        EXPECT_TRUE(shell::gHopNutRs.has_value()) << "the rows read before stay";
        // Gives the table its name back, so that the failure stays limited to this case.
        c.database->execute(std::string("ALTER TABLE Unreadable RENAME TO ") + c.table);
    }
}

TEST_F(FoodRegisterTest, ScrollingLiftsTheRegisterBy535PerStep) {
    struct Case {
        FinderMember member;
        int value;
        double top;
    };
    // The home position is -30 and each step lifts by 535: for value 3 that is -30 - 3 x 535 =
    // -1635.
    for (const auto& c : std::vector<Case>{{FinderMember::Intake, 3, -1635},
                                           {FinderMember::Comparison, 1, -565},
                                           {FinderMember::Recipe, 0, -30}}) {
        frmPanelHost screen(c.member);
        auto& reg = screen.foodRegister;
        // Moves to another value first, so that the next call is a real change even when the
        // target is 0. That case therefore tests the way back to the home position.
        reg.scrollBar.setValue(c.value == 0 ? 1 : 0);
        reg.scrollBar.setValue(c.value);
        EXPECT_DOUBLE_EQ(reg.picRegister.top(), c.top);
        EXPECT_DOUBLE_EQ(reg.picRegister.width(), reg.pctQuorlinHolder.width() - 255);
        EXPECT_EQ(reg.scrollBar.name(),
                  c.member == FinderMember::Comparison ? "VScroll2" : "VScroll1");
    }
}

}  // namespace
}  // namespace tavora::nutrients

/*
 * Draws nutrition labels through basPrintLabel::LabelPrint_Init and checks them from the display
 * list a canvas records, so text, fonts, positions and rule thicknesses are compared rather than
 * pixels. Tests store a food and its nutrients in the profiles database, draw, and read the items
 * back through the fixture's helpers. Most draw on one shared picture whose growth callback notes
 * every requested height; the paper tests pass a page or a printer instead. Rows have to be in the
 * database before the draw, and the helpers describe the latest drawing, since a redraw starts
 * from a cleared picture.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "fooddb/food_label.h"
#include "fooddb_fixture.h"
#include "platform/draw/canvas.h"
#include "platform/draw/printer.h"
#include "shell/module1_fonts.h"
#include "shell/page_frame.h"

namespace tavora::fooddb {
namespace {

using basPrintLabel::kModePicture;
using basPrintLabel::kModePrinter;

// The picture is 2880 wide, so 144 stays free on the right. Right-aligned texts end at this x and
// the rules stop at it.
constexpr double kRight = 2736;  // right limit of the label
// Both insert helpers store under this code, and the label prints it as the tag [100010]. Tests
// that need a food without a row ask for 555555.
constexpr std::int32_t kFood = 100010;

// Adds a picture to draw on and helpers that filter its display list by item type. Item order in
// that list is drawing order, which several tests depend on.
class FoodLabelTest : public testing::FoodDbTest {
  protected:
    void SetUp() override {
        FoodDbTest::SetUp();
        // Comes after the base SetUp because that one begins by resetting the program state. The
        // row test measures text with one of these fonts.
        shell::Module1::subCreateSharedFonts();
    }
    // Weight and servings are Variants so that a test can store Null in them. The other columns
    // are fixed, among them the 1190 calories and 117 calories from fat that the first test finds
    // as "1,190" and "117".
    void addFood(const std::string& name, const basic::Variant& weight,
                 const basic::Variant& servings, const std::string& ingredients = "Oats, honey") {
        shell::gProfilesDb.execute(
            "INSERT INTO NewFoodDes (FoodCode, FoodName, Mfg, SrcCode, Deleted, Serving_sz, "
            "Weight_gm, Serv_Container, Calories, Calories_Fat, Ingredients) VALUES "
            "(?, ?, 'Hill Farm', 10, '0', '1 bar', ?, ?, 1190, 117, ?)",
            {kFood, name, weight, servings, ingredients});
    }
    // Needs no food row to exist first. The percent goes in as stored data; whether a row prints
    // it is up to the label.
    void addNutrient(std::int32_t nutrCode, double value, const basic::Variant& percent = 0.0) {
        shell::gProfilesDb.execute(
            "INSERT INTO NewFoodNutr (FoodCode, NutrCode, NutrVal, NutrDV) VALUES (?, ?, ?, ?)",
            {kFood, nutrCode, value, percent});
    }
    // Draws the label for a food code on the shared picture. The callback has to do the resizing
    // itself; it notes the height first so that tests can check the steps. Heights pile up over
    // several draws until a test clears grownTo.
    void drawOnPicture(std::int32_t code = kFood) {
        basPrintLabel::LabelPrint_Init({picture,
                                        [this](double h) {
                                            grownTo.push_back(h);
                                            picture.resize(2880, h);
                                        }},
                                       kModePicture, code);
    }
    // Returns copies, so the result stays usable after the canvas is drawn on again.
    std::vector<draw::TextRun> runs(const draw::Canvas& canvas) const {
        std::vector<draw::TextRun> result;
        for (const auto& item : canvas.displayList()) {
            if (const auto* run = std::get_if<draw::TextRun>(&item))
                result.push_back(*run);
        }
        return result;
    }
    // Finds the first run whose whole text matches, trailing blanks included: "Oat " is found,
    // "Oat" is not. The pointer leads into the picture's own display list, so look the run up
    // again after a redraw. Null means the text was not drawn.
    const draw::TextRun* run(const std::string& text) const {
        for (const auto& item : picture.displayList()) {
            if (const auto* found = std::get_if<draw::TextRun>(&item); found && found->text == text)
                return found;
        }
        return nullptr;
    }
    // The glyph texts of the bars, in order, and the dots.
    std::string glyphs() const {
        std::string all;
        for (const auto& item : picture.displayList()) {
            if (const auto* r = std::get_if<draw::TextRun>(&item);
                r && r->font.name == "QuorlinNormal")
                all += r->text;
            // A point of any size but 4 becomes "?", which no expected string contains, so a dot
            // of the wrong size fails the comparison.
            if (const auto* dot = std::get_if<draw::Point>(&item))
                all += dot->size == 4 ? "." : "?";
        }
        return all;
    }
    // Reads the glyph from column Code1 to Code4 of the nutrient's row, so the tests follow the
    // table and hold no glyph texts of their own. Code4 is the whole bar, Code1 to Code3 the
    // partial ones in rising size.
    std::string glyphOf(std::int32_t nutrCode, int which) {
        return shell::gFoodDb
            .scalar("SELECT Code" + std::to_string(which) + " FROM NutDes WHERE NutrCode = ?",
                    {nutrCode})
            .toText();
    }
    // The label's rules are filled boxes; y2 - y1 is the thickness of one.
    std::vector<draw::FilledBox> rules() const {
        std::vector<draw::FilledBox> result;
        for (const auto& item : picture.displayList()) {
            if (const auto* box = std::get_if<draw::FilledBox>(&item))
                result.push_back(*box);
        }
        return result;
    }

    // Tall by default; the growth test shrinks it to 2000 to make the label ask for more room.
    draw::Canvas picture{2880, 12000};
    std::vector<double> grownTo;
};

// Checks the full sequence of texts first, then font, colour and alignment of chosen ones, then
// the rules. Nutrient 208 is stored but brings no row of its own into the sequence.
TEST_F(FoodLabelTest, TheLabelsItemsStandInOrderWithTheirFontsAndColours) {
    addFood("Oat Bar", 240.4, 6.0);
    addNutrient(208, 1190);
    drawOnPicture();
    // The bar after each run makes the places visible where text was split. "Oats, honey" gives
    // "Oats,| |honey|": the first piece ends at the comma, the blank behind it is a break by
    // itself, and the rest follows.
    std::string order;
    for (const auto& r : runs(picture))
        order += r.text + "|";
    EXPECT_EQ(order,
              "Nutrition Facts|Serving Size |1 bar| (240g or mL*)|Servings per Container 6|"
              "Oat |Bar|[100010]|Amount per Serving|Calories|1,190|Calories from Fat|117|"
              "%Daily Value*|Drawn by Tavora from the figures|typed in from the package.|"
              "* indicates measurement could be|mL instead of grams.|* |Percent |Daily |"
              "Values |are |based |on |a |2,|000 |calorie |diet.|Ingredients: |Oats,| |honey|"
              "Hill |Farm|");
    // Left means the run starts at x 90, Right that its end lies on kRight, and Follows that it
    // starts where "1 bar" ends.
    struct Expected {
        const char* text;
        const char* font;
        double size;
        bool bold;
        draw::Color colour;
        enum { Left, Follows, Right } place;
    };
    // The weight was stored as 240.4 and prints as 240, so the fraction is dropped from the text.
    const Expected expected[] = {
        {"Nutrition Facts", "Arial Black", 9, true, draw::colors::Black, Expected::Left},
        {" (240g or mL*)", "Arial Narrow", 7, false, draw::rgb(0, 0, 255), Expected::Follows},
        {"[100010]", "Arial", 7, false, draw::colors::Black, Expected::Right},
        {"Calories", "Arial", 7, true, draw::colors::Black, Expected::Left},
        {"1,190", "Arial", 7, false, draw::rgb(255, 0, 0), Expected::Right},
        {"117", "Arial", 7, false, draw::rgb(255, 0, 0), Expected::Right},
        {"%Daily Value*", "Arial", 7, false, draw::colors::Black, Expected::Right},
        {"mL instead of grams.", "Arial", 6, false, draw::colors::Black, Expected::Left},
    };
    for (const auto& e : expected) {
        const auto* r = run(e.text);
        // Stops the test here, because the checks below read through the pointer.
        ASSERT_NE(r, nullptr) << e.text;
        EXPECT_EQ(r->font.name, e.font) << e.text;
        EXPECT_DOUBLE_EQ(r->font.size, e.size) << e.text;
        EXPECT_EQ(r->font.bold, e.bold) << e.text;
        EXPECT_EQ(r->color, e.colour) << e.text;
        if (e.place == Expected::Right)
            EXPECT_NEAR(r->x + r->width, kRight, 0.5) << e.text;
        else if (e.place == Expected::Left)
            EXPECT_NEAR(r->x, 90, 0.5) << e.text;
        else
            EXPECT_NEAR(r->x, run("1 bar")->x + run("1 bar")->width, 0.5) << e.text;
    }
    EXPECT_EQ(run("Oat ")->y, run("[100010]")->y) << "the tag stands on the name's first line";
    const auto lines = rules();
    ASSERT_FALSE(lines.empty());
    // Thickness varies between rules but the span does not: each runs from the left margin to the
    // right limit.
    for (const auto& rule : lines) {
        EXPECT_DOUBLE_EQ(rule.x1, 90);
        EXPECT_DOUBLE_EQ(rule.x2, kRight);
    }
    EXPECT_DOUBLE_EQ(lines[0].y2 - lines[0].y1, 90);
}

// Null servings leave the heading with nothing behind it, and a Null weight must not turn into a
// printed 0g. The heading for ingredients stays even when their text is empty.
TEST_F(FoodLabelTest, NullAndEmptyFieldsLeaveTheirLinesBare) {
    addFood("Plain Tea", basic::Variant::null(), basic::Variant::null(), "");
    drawOnPicture();
    EXPECT_NE(run("Servings per Container "), nullptr);
    EXPECT_EQ(run(" (0g or mL*)"), nullptr);
    const auto* ingredients = run("Ingredients: ");
    ASSERT_NE(ingredients, nullptr);
    // Anything at the same height and further right than the heading would be ingredient text.
    for (const auto& r : runs(picture))
        EXPECT_FALSE(r.y == ingredients->y && r.x > ingredients->x) << r.text;
}

// Draws ten nutrients in one label and compares each row's name, indent, weight of type, figures
// and the rule beneath it with a table.
TEST_F(FoodLabelTest, EachNutrientRowFollowsItsRule) {
    addFood("Oat Bar", 40.0, 6.0);
    struct Row {
        std::int32_t code;
        double value;
        const char* description;  // nullptr: the row prints nothing
        const char* amount;       // nullptr: no amount
        const char* percent;      // nullptr: no percent
        double indent;            // in widths of "C"
        bool bold;
        double ruleAfter;
    };
    // Amounts are rounded to whole units with halves going up: 2.5 prints as 3g, where rounding to
    // even would give 2g. A small amount still prints, 0.3 as 0g. Vitamin A shows a percent but no
    // amount, and Protein is followed by the thick rule of 90.
    const Row rows[] = {
        {208, 190, nullptr, nullptr, nullptr, 0, false, 1},
        {204, 13, "Total Fat ", "13g", "20%", 0, true, 1},
        {606, 2.5, "Saturated Fat ", "3g", "20%", 1, false, 1},
        {307, 480, "Sodium ", "480mg", "20%", 0, true, 1},
        {293, 0.3, "Insoluble Fiber ", "0g", nullptr, 2, false, 1},
        {241, 12, "Sugars ", "12g", nullptr, 1, false, 1},
        {299, 4, "Other Carbohydrate ", "4g", nullptr, 1, false, 1},
        {203, 5, "Protein ", "5g", nullptr, 0, true, 90},
        {318, 500, "Vitamin A ", nullptr, "20%", 0, false, 1},
        {404, 1, nullptr, nullptr, nullptr, 0, false, 0},  // NutrOrder 23
    };
    // Every nutrient gets a percent of 20, so a row expected without one proves that the label
    // leaves it out although the figure is stored.
    for (const auto& row : rows)
        addNutrient(row.code, row.value, 20.0);
    drawOnPicture();
    // Measures the indent unit in the label's 7 point font instead of fixing a number, so the
    // expected x follows the font's real width.
    const double c = [] {
        draw::Canvas probe;
        probe.setFont(shell::Module1::gFontArial7);
        return probe.textWidth("C");
    }();
    const auto lines = rules();
    for (const auto& row : rows) {
        if (!row.description)
            continue;
        const auto* description = run(row.description);
        ASSERT_NE(description, nullptr) << row.code;
        // An indent of 1 must start at 90 plus one width of "C", within half a unit. Rows marked 2
        // are held only to a range of 1000 around the margin.
        EXPECT_NEAR(description->x, 90 + (row.indent == 2 ? 0 : row.indent * c),
                    row.indent == 2 ? 1000 : 0.5)
            << row.code;
        EXPECT_EQ(description->font.bold, row.bold) << row.code;
        // Collects whatever else stands at the row's height, amount before percent. Total Fat
        // gives "13g|20%|", Sugars only "12g|", and an extra text on the line would fail too.
        std::string onLine;
        for (const auto& r : runs(picture)) {
            if (r.y == description->y && &r != description && r.text != row.description)
                onLine += r.text + "|";
        }
        EXPECT_EQ(onLine, std::string(row.amount ? std::string(row.amount) + "|" : "") +
                              (row.percent ? std::string(row.percent) + "|" : ""))
            << row.code;
        // The rule right below the row.
        double ruleBelow = 0;
        // Takes the first rule that starts below the row's text, which works because the rules
        // come in drawing order from top to bottom.
        for (const auto& rule : lines) {
            if (rule.y1 > description->y) {
                ruleBelow = rule.y2 - rule.y1;
                break;
            }
        }
        EXPECT_DOUBLE_EQ(ruleBelow, row.ruleAfter) << row.code;
    }
    EXPECT_EQ(run("Thiamin "), nullptr) << "NutrOrder 23 has no row";
    // Energy prints nothing but leaves its rule of 1: the rules up to the
    // first nutrient row are 90, 1, 1, 45, 1 and the energy row's 1.
    ASSERT_GE(lines.size(), 6U);
    EXPECT_DOUBLE_EQ(lines[5].y2 - lines[5].y1, 1);
    EXPECT_LT(lines[5].y2, run("Total Fat ")->y);
}

// The number of bars is the value divided by the nutrient's bar amount, 2 for nutrient 204 and 4
// for 205. Whole bars use Code4, a remainder one partial glyph, and a dot follows each group of
// five.
TEST_F(FoodLabelTest, BarsDrawWholeGlyphsDotsAndThePartialGlyph) {
    const auto fat4 = glyphOf(204, 4), fat1 = glyphOf(204, 1), fat2 = glyphOf(204, 2),
               fat3 = glyphOf(204, 3), carb4 = glyphOf(205, 4), carb2 = glyphOf(205, 2);
    const auto times = [](const std::string& glyph, int n) {
        std::string s;
        for (int i = 0; i < n; ++i)
            s += glyph;
        return s;
    };
    struct Case {
        const char* name;
        std::vector<std::pair<std::int32_t, double>> nutrients;
        std::string expected;
    };
    // Traced: 25 / 2 is 12.5, so five glyphs, a dot, five more, a dot, two more and the half glyph
    // Code2. Remainders of 0.35, 0.60 and 0.85 pick Code1, Code2 and Code3, and 0.05 draws
    // nothing. For 205, 2 / 4 is 0.5, again Code2.
    const std::vector<Case> cases = {
        {"12.5 bars",
         {{204, 25}},
         times(fat4, 5) + "." + times(fat4, 5) + "." + times(fat4, 2) + fat2},
        {"fraction 0.35", {{204, 0.7}}, fat1},
        {"fraction 0.60", {{204, 1.2}}, fat2},
        {"fraction 0.85", {{204, 1.7}}, fat3},
        {"fraction 0.05", {{204, 0.1}}, ""},
        {"half a bar", {{205, 2}}, carb2},
        {"three and two bars", {{204, 6}, {205, 8}}, times(fat4, 3) + times(carb4, 2)},
        {"not drawn: order 23, group 3, no bar amount", {{404, 10}, {299, 40}, {208, 900}}, ""},
    };
    for (const auto& c : cases) {
        // Clears both tables, since all cases use the same food code and nutrients left from the
        // case before would add their bars to this one.
        shell::gProfilesDb.execute("DELETE FROM NewFoodDes");
        shell::gProfilesDb.execute("DELETE FROM NewFoodNutr");
        addFood("Oat Bar", 40.0, 6.0);
        for (const auto& [code, value] : c.nutrients)
            addNutrient(code, value);
        drawOnPicture();
        EXPECT_EQ(glyphs(), c.expected) << c.name;
        // Sets drop duplicates, so their sizes tell how many different colours and line heights
        // the glyphs used.
        std::set<draw::Color> colours;
        std::set<double> lines;
        for (const auto& r : runs(picture)) {
            if (r.font.name == "QuorlinNormal") {
                colours.insert(r.color);
                lines.insert(r.y);
            }
        }
        // Each nutrient has its own colour: two for the pair, none where nothing is drawn, one
        // otherwise. The last case stores three nutrients and still counts none.
        EXPECT_EQ(colours.size(), c.nutrients.size() == 2 ? 2U
                                  : c.expected.empty()    ? 0U
                                                          : 1U)
            << c.name;
        if (c.nutrients.size() == 2) {
            EXPECT_EQ(lines.size(), 1U) << "the two nutrients share one line";
        }
    }
}

// A bar amount of zero has no usable quotient. Nutrient 204 must be passed over without a message,
// and 205 must still get its 8 / 4 = 2 whole glyphs.
TEST_F(FoodLabelTest, ABarAmountOfZeroDrawsNoBarsAndSaysNothing) {
    shell::gFoodDb.execute("UPDATE NutDes SET Val_Bar = 0 WHERE NutrCode = 204");
    addFood("Oat Bar", 40.0, 6.0);
    addNutrient(204, 10);
    addNutrient(205, 8);
    drawOnPicture();
    EXPECT_EQ(glyphs(), glyphOf(205, 4) + glyphOf(205, 4));
    EXPECT_TRUE(host.messages().empty());
}

// Covers two kinds of line breaking: a long row of glyphs wraps at the right limit, and a long
// food name is split after certain characters and kept clear of the tag.
TEST_F(FoodLabelTest, FullGlyphsWrapAtTheRightLimitAndNamesBreakAfterTheirBreakCharacters) {
    addFood("Wholegrain/oat bar;with honey,almonds and a very long tail of words", 40.0, 6.0);
    addNutrient(204, 200);  // 100 bars
    drawOnPicture();
    double lastY = -1;
    int lines = 0;
    for (const auto& r : runs(picture)) {
        if (r.font.name != "QuorlinNormal")
            continue;
        EXPECT_LT(r.x, kRight) << "a full glyph starts before the limit";
        // Counts changes of y in drawing order. Starting from -1 makes the first glyph count as a
        // line.
        if (r.y != lastY)
            ++lines;
        lastY = r.y;
    }
    EXPECT_GT(lines, 1);
    const auto* first = run("Wholegrain/");
    ASSERT_NE(first, nullptr);
    EXPECT_NE(run("oat "), nullptr);
    EXPECT_NE(run("bar;"), nullptr);
    EXPECT_NE(run("honey,"), nullptr);
    // On the first line the name has less room than below, because the tag stands at its right
    // end; each piece there must end before the tag begins.
    const double tagX = run("[100010]")->x;
    for (const auto& r : runs(picture)) {
        if (r.font.name == "Arial" && r.y == first->y && r.text != "[100010]") {
            EXPECT_LE(r.x + r.width, tagX) << r.text;
        }
    }

    struct Break {
        const char* text;
        int position;
    };
    // The result is the 1-based position of the first break character, so that many characters
    // form the piece. "a,b c" gives 2 for the comma, "ab c,d" gives 3 for the blank. Blank, comma,
    // semicolon and slash break, a hyphen does not, and 0 means no break, as with empty text.
    for (const auto& b : {Break{"no-break", 0}, Break{"a,b c", 2}, Break{"ab c,d", 3},
                          Break{"x;y", 2}, Break{"a/b", 2}, Break{"", 0}})
        EXPECT_EQ(basPrintLabel::f_FindBreak(b.text), b.position) << b.text;
}

TEST_F(FoodLabelTest, ThePictureGrowsOnlyAtAGrowthStepBeyondNinetyPercent) {
    // The normal height of 12000 would hide the growth.
    picture.resize(2880, 2000);
    addFood("Oat Bar", 40.0, 6.0);
    // Seventeen nutrients make the label long enough to need more than the 2000 available.
    for (const std::int32_t code :
         {204, 606, 646, 645, 601, 307, 306, 205, 291, 293, 241, 203, 318, 401, 301, 303, 221})
        addNutrient(code, 1);
    drawOnPicture();
    ASSERT_FALSE(grownTo.empty());
    // One step is 720, so the first request is 2000 + 720 = 2720 and each later one adds another
    // 720.
    EXPECT_DOUBLE_EQ(grownTo.front(), 2720);
    for (std::size_t i = 1; i < grownTo.size(); ++i)
        EXPECT_DOUBLE_EQ(grownTo[i] - grownTo[i - 1], 720);

    // The picture keeps the height it reached, so the shorter label fits and must not trigger the
    // callback at all.
    grownTo.clear();
    shell::gProfilesDb.execute("DELETE FROM NewFoodNutr");
    drawOnPicture();
    EXPECT_TRUE(grownTo.empty()) << "a shorter label leaves the picture as it is";
    drawOnPicture(555555);
    EXPECT_TRUE(runs(picture).empty()) << "no food: the picture is left cleared";
}

// Printed pages kept by a test.
struct PageCollector : draw::PageSink {
    // Keeps a copy of the items, so a page can still be examined after the printer has gone on to
    // the next one.
    void pageFinished(const draw::Canvas& page) override { pages.push_back(page.displayList()); }
    void documentEnded(const std::string&) override {}
    void documentKilled() override {}
    std::vector<draw::DisplayList> pages;
};

// Prints a label too long for one page and checks that every page has the title and label frame
// once and that no ingredient is placed too low.
TEST_F(FoodLabelTest, APrintedLabelGoesOnOnNewPagesEachBegunWithTheFrame) {
    std::string ingredients;
    // Four hundred entries, "ingredient0, " to "ingredient399, ", are what forces the label over a
    // page end. The common prefix lets the page check recognise them.
    for (int i = 0; i < 400; ++i)
        ingredients += "ingredient" + std::to_string(i) + ", ";
    addFood("Oat Bar", 40.0, 6.0, ingredients);
    addNutrient(204, 13, 20.0);
    // Declared before the printer so that it outlives the printer writing to it.
    PageCollector sink;
    draw::Printer printer(sink);
    // Asks the printer for its page on every call, so the heading lands on whichever page is
    // current.
    const auto frame = [&printer] {
        shell::Module6::subPrinterBoilerplate(printer.page(), "Food Label", "Ann Smith",
                                              "3/14/2026");
    };
    frame();
    // The second member, the growth callback, stays empty because paper cannot grow. The third
    // starts a page and must frame it at once, before the label goes on drawing there; the first
    // page was framed by the test itself.
    basPrintLabel::LabelPrint_Init({printer.page(),
                                    {},
                                    [&] {
                                        printer.newPage();
                                        frame();
                                    }},
                                   kModePrinter, kFood);
    // Closes the last page, which otherwise would not have reached the sink yet.
    printer.endDoc();
    ASSERT_GE(sink.pages.size(), 2U);
    for (const auto& page : sink.pages) {
        int titles = 0;
        double lowest = 0;
        int frames = 0;
        for (const auto& item : page) {
            if (const auto* r = std::get_if<draw::TextRun>(&item)) {
                titles += r->text == "Food Label";
                // The lower-case prefix leaves out the heading "Ingredients: ". A page without
                // such text keeps lowest at 0 and passes.
                if (r->text.starts_with("ingredient"))
                    lowest = std::max(lowest, r->y);
            }
            if (const auto* box = std::get_if<draw::Box>(&item)) {
                // The bottom edge is not compared, as it depends on how much of the label a page
                // holds.
                if (box->x1 == 400 && box->y1 == 950 && box->x2 == 2880)
                    ++frames;
            }
        }
        EXPECT_EQ(titles, 1);
        EXPECT_EQ(frames, 1) << "each page frames its part of the label";
        EXPECT_LE(lowest, 10600) << "nothing runs into the footer";
    }
}

// An unknown food code must print no text at all, only a short empty frame of height 1045 - 950 =
// 95.
TEST_F(FoodLabelTest, AFoodWithoutARowLeavesOnlyTheFrameOnPaper) {
    draw::Canvas page(12240, 15840, 2.4);
    // From here on coordinates run to 8500 across and 11000 down, and the frame's expected corners
    // are given in these units.
    page.setScale(0, 0, 8500, 11000);
    basPrintLabel::LabelPrint_Init({page}, kModePrinter, 555555);
    std::vector<draw::Box> boxes;
    for (const auto& item : page.displayList()) {
        EXPECT_FALSE(std::holds_alternative<draw::TextRun>(item));
        if (const auto* box = std::get_if<draw::Box>(&item))
            boxes.push_back(*box);
    }
    ASSERT_EQ(boxes.size(), 1U);
    const auto* box = &boxes[0];
    ASSERT_NE(box, nullptr);
    EXPECT_DOUBLE_EQ(box->x1, 400);
    EXPECT_DOUBLE_EQ(box->y1, 950);
    EXPECT_DOUBLE_EQ(box->x2, 2880);
    EXPECT_DOUBLE_EQ(box->y2, 1045);
}

}  // namespace
}  // namespace tavora::fooddb

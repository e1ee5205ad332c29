// The printed meal plan text report through the scripted host, read back
// from the printed pages' display lists.

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "plan_print_fixture.h"

namespace tavora::intake::testing {
namespace {

// Fixture for the text report. A test stores plan foods, prints, and looks through the text runs
// of the returned pages by exact text or by x position. The position tells the column: names start
// at 400, serving sizes at 5200 and servings at 6800, while calories end at 8000.
class MealPlanTextTest : public MealPlanPrintTest {
  protected:
    // Comparing with the count from before lets a test print several times and still insist on
    // exactly one new document each time. The pages are returned by value, so later printing does
    // not disturb them.
    std::vector<draw::DisplayList> printText() {
        const auto before = host.printedDocuments().size();
        MealPlan::subPrintMPText(dialog());
        EXPECT_EQ(host.printedDocuments().size(), before + 1);
        return host.printedDocuments().back().pages;
    }
    // Matches the whole text, blanks included, and returns the first run that fits, so for a text
    // printed more than once only the first place is checked.
    static std::optional<draw::TextRun> find(const draw::DisplayList& page,
                                             const std::string& wanted) {
        for (const auto& run : draw::itemsOf<draw::TextRun>(page))
            if (run.text == wanted)
                return run;
        return std::nullopt;
    }
    // Keeps the runs in the order of the display list, which the check of the meal order relies
    // on. The x position must match exactly.
    static std::vector<draw::TextRun> runsAt(const draw::DisplayList& page, double x) {
        std::vector<draw::TextRun> runs;
        for (const auto& run : draw::itemsOf<draw::TextRun>(page))
            if (run.x == x)
                runs.push_back(run);
        return runs;
    }
    static double rightEnd(const draw::TextRun& run) { return run.x + run.width; }
};

TEST_F(MealPlanTextTest, FoodsPrintUnderTheirMealsInMealOrderWithTheTotal) {
    // The foods are stored out of meal order and with stray blanks around some texts. Meal 5
    // appears under two names, and the heading takes the one stored first, Dinner.
    planFood(5, "Dinner", "  Rice  ", 20045, "1 cup", 2, 205.2);
    planFood(1, "Breakfast", "Apple", 9003, " 1 medium ", 0.5, 250.9);
    planFood(5, "Supper", "Fish", 15001, "3 oz", 1, 99.99);
    planFood(1, "Breakfast", "Egg", 1123, "1 large", 1, 70);
    planDrinks(8, 0);
    const auto pages = printText();
    ASSERT_EQ(pages.size(), 1u);
    const auto& page = pages[0];
    std::vector<std::string> left;
    for (const auto& run : runsAt(page, 400))
        left.push_back(run.text);
    // Column title, then each meal name (one for MealID 5 though its texts
    // differ) above its foods in MealID order.
    EXPECT_EQ(left, (std::vector<std::string>{"Meal/", "Breakfast", "Apple  [9003]", "Egg  [1123]",
                                              "Dinner", "Rice  [20045]", "Fish  [15001]"}));
    for (const char* meal : {"Breakfast", "Dinner"}) {
        for (const auto& run : runsAt(page, 400))
            if (run.text == meal) {
                EXPECT_TRUE(run.font.bold);
                EXPECT_EQ(run.color, draw::rgb(0, 255, 0));
            }
    }
    struct Printed {
        const char* text;
        double x;  // right end for the calories
        bool rightAligned;
    };
    // Calories are cut, not rounded: 250.9 prints as 250 and 99.99 as 99. The total adds the cut
    // values, 205 + 250 + 99 + 70 = 624, where the full values would give 626. Servings have one
    // decimal and no leading zero, so 0.5 prints as .5, and the blanks around "1 medium" are gone.
    for (const Printed& p :
         {Printed{"250", 8000, true}, Printed{".5", 6800, false}, Printed{"2.0", 6800, false},
          Printed{"1.0", 6800, false}, Printed{"1 medium", 5200, false}, Printed{"99", 8000, true},
          Printed{"624", 8000, true}, Printed{"Serving Size", 5100, false}}) {
        SCOPED_TRACE(p.text);
        const auto run = find(page, p.text);
        ASSERT_TRUE(run.has_value());
        EXPECT_NEAR(p.rightAligned ? rightEnd(*run) : run->x, p.x, 0.01);
    }
    const auto water = find(page, "Water = 8 Glasses ");
    // Zero cups print as nothing, which leaves two blanks between the equals sign and Cups.
    const auto coffee = find(page, "Coffee/Tea =  Cups");
    ASSERT_TRUE(water && coffee);
    EXPECT_EQ(water->x, 900);
    EXPECT_EQ(coffee->y, water->y);
}

TEST_F(MealPlanTextTest, LongNamesAndServingSizesWrapInTheirColumns) {
    struct Case {
        const char* what;
        std::string name;
        std::string servingSize;
    };
    // The last name has no blank to break at, so it can only fit if the word itself is split.
    const Case cases[] = {
        {"a long name", "Cereals ready-to-eat, whole grain wheat flakes with raisins and nuts",
         "1 cup"},
        {"a long serving size", "Milk", "1 cup, chopped or diced, loosely packed"},
        {"a word wider than its column",
         "Supercalifragilisticexpialidociousbreakfastcerealwithextrasandmoreextrasstill", "2 oz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::gProfilesDb.execute("DELETE FROM UserMealPlan");
        planFood(1, "Breakfast", c.name, 8001, c.servingSize, 1, 120);
        const auto pages = printText();
        const auto& page = pages[0];
        std::vector<draw::TextRun> nameLines, sizeLines;
        // Column titles and the meal name share x 400 with the food's name and are left out by
        // their text. The serving size title stands at 5100, so it does not mix with the sizes at
        // 5200.
        for (const auto& run : draw::itemsOf<draw::TextRun>(page)) {
            if (run.x == 400 && run.text != "Meal/" && run.text != "Breakfast")
                nameLines.push_back(run);
            if (run.x == 5200)
                sizeLines.push_back(run);
        }
        ASSERT_FALSE(nameLines.empty());
        ASSERT_FALSE(sizeLines.empty());
        // Unwrapped, the food would give one name run and one size run; a third run means that a
        // column was broken into lines.
        EXPECT_GE(nameLines.size() + sizeLines.size(), 3u) << "something wraps";
        for (const auto& run : nameLines)
            EXPECT_LE(rightEnd(run), 4500.5) << run.text;
        for (const auto& run : sizeLines)
            EXPECT_LE(rightEnd(run), 6500.5) << run.text;
        // Nothing of the name is lost in the wrapping.
        std::string joined;
        for (const auto& run : nameLines)
            joined += run.text;
        // The food code follows the name in brackets, so Milk is expected as Milk[8001]. Blanks
        // are removed on both sides because a line break may swallow them.
        std::string expected = c.name + "[8001]";
        std::erase(expected, ' ');
        std::erase(joined, ' ');
        EXPECT_EQ(joined, expected);
        // Servings and calories stand on the last line of the longer column.
        const double lastLine = std::max(nameLines.back().y, sizeLines.back().y);
        EXPECT_EQ(find(page, "1.0")->y, lastLine);
        EXPECT_EQ(find(page, "120")->y, lastLine);
    }
}

TEST_F(MealPlanTextTest, ALongPlanContinuesOnFramedPagesWithColumnTitles) {
    // Integer division spreads the foods over five meals: 1 to 9 fall in meal 1, 10 to 19 in meal
    // 2, and 40 to 45 in meal 5. At 10 calories each they add up to 450.
    for (int i = 1; i <= 45; ++i)
        planFood(1 + i / 10, "Meal " + std::to_string(1 + i / 10), "Food " + std::to_string(i),
                 1000 + i, "1 cup", 1, 10);
    const auto pages = printText();
    ASSERT_GE(pages.size(), 2u);
    int foods = 0;
    // The plan's title and the column titles must come again on every page, with the column titles
    // at the same height.
    for (const auto& page : pages) {
        EXPECT_TRUE(find(page, "Meal Plan Light Week").has_value());
        EXPECT_TRUE(find(page, "Serving Size").has_value());
        EXPECT_EQ(find(page, "Serving Size")->y, 1000);
        for (const auto& run : runsAt(page, 400))
            if (run.text.starts_with("Food ")) {
                ++foods;
                EXPECT_LT(run.y, 9500 + 600);
            }
    }
    EXPECT_EQ(foods, 45);
    EXPECT_TRUE(find(pages.back(), "450").has_value()) << "the total on the last page";
    EXPECT_FALSE(find(pages.back(), "Water = ").has_value());
    // The gauge is scaled to the number of foods, not pages.
    EXPECT_EQ(dialog().Gauge1.max(), 45);
    EXPECT_EQ(dialog().sspPanel.caption(), "Printing Text Report");
}

TEST_F(MealPlanTextTest, AnEmptyPlanIsRefusedWithoutADocument) {
    // Drinks alone do not make a plan worth printing; without a food the report is refused.
    planDrinks(8, 2);
    host.expectMessage("No Records Found Matching Criteria");
    MealPlan::subPrintMPText(dialog());
    host.verify();
    EXPECT_TRUE(host.printedDocuments().empty());
    // The refusal comes before a document is started, so there is none to kill, and it does not
    // count as a print error.
    EXPECT_EQ(host.killedDocuments(), 0);
    EXPECT_EQ(shell::gPrintError, 0);
}

}  // namespace
}  // namespace tavora::intake::testing

// The printed meal plan bars through the scripted host, read back from the
// printed pages' display lists.

#include <algorithm>
#include <string>
#include <vector>

#include "plan_print_fixture.h"
#include "platform/basic/text.h"

namespace tavora::intake::testing {
namespace {

TEST_F(MealPlanPrintTest, BarsPrintTheRowsOfTheLevelAndTheSharesOverAllRecords) {
    // Each entry gives a number, the nutrient code, the level, the target, the whole bars, the
    // fraction and the name. A row prints when its level lies between 1 and the chosen one: level
    // 2 adds "Carb", while levels 0 and -1 stay out of both prints.
    fill({{2, 204, 1, 10, 1, 0, "Fat"},
          {3, 205, 2, 10, 2, 0, "Carb"},
          {4, 203, 0, 10, 1, 0, "Prot"},
          {5, 221, -1, 10, 0, 0, "Alc"}},
         1850.6);
    struct Case {
        int level;
        std::vector<std::string> names;
    };
    for (const Case& c : {Case{1, {"Fat"}}, Case{2, {"Fat", "Carb"}}}) {
        SCOPED_TRACE(c.level);
        const auto pages = printBars(c.level);
        ASSERT_EQ(pages.size(), 1u);
        std::vector<std::string> names;
        for (const auto& run : draw::itemsOf<draw::TextRun>(pages[0]))
            if (run.x == 200 && run.text != "Cal")
                names.push_back(run.text);
        EXPECT_EQ(names, c.names);
        EXPECT_TRUE(printed(pages[0], "Meal Plan Light Week"));
        EXPECT_TRUE(printed(pages[0], "  2000 (Target)"));
        // The fraction of 1850.6 is cut, not rounded up to 1851.
        EXPECT_TRUE(printed(pages[0], "  1850 (Consumed)"));
        // Fat 18, carbohydrate 32, protein 16, alcohol 0 kcal of 66.
        for (const char* share : {"Fat=27.3%  ", "Carb=48.5%  ", "Pro=24.2%  ", "Alc=0.0%"})
            EXPECT_TRUE(printed(pages[0], share)) << share;
    }
    EXPECT_EQ(dialog().Gauge1.max(), 65);
    EXPECT_EQ(dialog().Gauge1.value(), 65);
}

TEST_F(MealPlanPrintTest, NamesEndBeforeTheFirstGlyph) {
    const std::vector<std::string> names = {"MonoFat ", "SolFiber", "InsFiber", "WWWWWWWW",
                                            "Alcohol ", "Sodium  ", "Cholest ", "Fat     "};
    std::vector<Nutrient> rows;
    for (std::size_t i = 0; i < names.size(); ++i)
        rows.push_back({static_cast<int>(i) + 2, 301, 1, 10, 3, 0, names[i].c_str()});
    fill(rows);
    const auto pages = printBars(1);
    ASSERT_FALSE(pages.empty());
    double firstGlyph = 1e9;
    // Kept in printing order, which the index checks below rely on: entry 3 is "WWWWWWWW" and the
    // last is "Fat".
    std::vector<draw::TextRun> printedNames;
    for (const auto& run : draw::itemsOf<draw::TextRun>(pages[0])) {
        if (run.x == 200 && std::ranges::find(names, run.text) != names.end())
            printedNames.push_back(run);
        else if (run.x >= 700 && run.text == "F")
            firstGlyph = std::min(firstGlyph, run.x);
    }
    ASSERT_EQ(printedNames.size(), names.size());
    ASSERT_EQ(firstGlyph, 750);
    // The letters end before the glyphs; trailing blanks carry no ink.
    draw::Canvas measure(12240, 15840, 2.4);
    measure.setScale(0, 0, 8500, 11000);
    for (const auto& run : printedNames) {
        // Each name is measured in the size it was printed in, as wide names are set smaller.
        measure.setFont(run.font);
        EXPECT_LT(run.x + measure.textWidth(basic::rtrim(run.text)), firstGlyph)
            << run.text << " at " << run.font.size;
    }
    EXPECT_GT(printedNames.back().font.size, printedNames[3].font.size)
        << "a short name keeps its size";
    // Trailing blanks take no room: a name whose letters fit keeps the size
    // of the shortest.
    for (std::size_t i = 4; i < names.size(); ++i)
        EXPECT_EQ(printedNames[i].font.size, printedNames.back().font.size) << names[i];
}

TEST_F(MealPlanPrintTest, AnEmptyPlanPrintsTargetsHollowAndBareShares) {
    // A target of 12 with nothing consumed gives 12 hollow glyphs and 88 of filler, 100 slots
    // together. With no calories there is no total to divide by, so the shares print as bare
    // labels.
    fill({{6, 301, 1, 12, 0, 0}});
    const auto pages = printBars(1);
    const Row row = rowOf(pages[0]);
    EXPECT_EQ(row.solid, "");
    EXPECT_EQ(row.hollow, std::string(12, 'F'));
    EXPECT_EQ(row.filler, std::string(88, 'F'));
    const auto* delta = text(row, " 0 of 12");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ(delta->color, draw::qbColor(2));
    EXPECT_TRUE(printed(pages[0], "  0 (Consumed)"));
    for (const char* bare : {"Fat=  ", "Carb= ", "Pro=  ", "Alc=  "})
        EXPECT_TRUE(printed(pages[0], bare)) << bare;
}

// Solid glyphs are the whole bars plus one for the fraction, hollow ones fill up to the target,
// and filler completes the line of 100. With target 10, 3 whole and 0.2 that is 4 solid, 6 hollow
// and 90 filler. Fractions go to quarters, 0.2 as 0.25 and 0.9 as a full bar; 0.05 and 1.2 add
// nothing.
TEST_F(MealPlanPrintTest, BarRowsFollowTheirTargetsWholeBarsAndFractions) {
    struct Case {
        const char* what;
        std::int32_t target, whole;
        double fraction;
        std::string solid;
        std::size_t hollow, filler, lines, marks;
        const char* delta;
        draw::Color deltaColor;
    };
    const std::string q = "Q", h = "H", t = "T", f = "F";
    // A line filled exactly to slot 100 is followed by a whole line of filler: target 100 with 40
    // solid gives 60 hollow and 100 filler on 2 lines. With the target of 450 no marks are drawn.
    // The figure takes colour 12 once the target is passed, not when it is met.
    const Case cases[] = {
        {"target 0", 0, 0, 0, "", 0, 100, 1, 1, " 0 of 0", draw::qbColor(2)},
        {"quarter", 10, 3, 0.2, "FFF" + q, 6, 90, 1, 1, " 3.25 of 10", draw::qbColor(2)},
        {"fraction below 0.06", 10, 3, 0.05, "FFF", 7, 90, 1, 1, " 3 of 10", draw::qbColor(2)},
        {"fraction above 1", 10, 3, 1.2, "FFF", 7, 90, 1, 1, " 3 of 10", draw::qbColor(2)},
        {"half and three quarters", 4, 3, 0.5, "FFF" + h, 0, 96, 1, 1, " 3.5 of 4",
         draw::qbColor(2)},
        {"equal to target", 4, 3, 0.9, "FFF" + f, 0, 96, 1, 1, " 4 of 4", draw::qbColor(2)},
        {"over target", 10, 12, 0.7, std::string(12, 'F') + t, 0, 87, 1, 1, " 12.75 of 10",
         draw::qbColor(12)},
        {"hollow ends at slot 100", 100, 40, 0, std::string(40, 'F'), 60, 100, 2, 1, " 40 of 100",
         draw::qbColor(2)},
        {"target 250", 250, 0, 0, "", 250, 50, 3, 3, " 0 of 250", draw::qbColor(2)},
        {"target above 400", 450, 0, 0, "", 450, 50, 5, 0, " 0 of 450", draw::qbColor(2)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fill({{7, 301, 1, c.target, c.whole, c.fraction}});
        const auto pages = printBars(1);
        ASSERT_EQ(pages.size(), 1u);
        const Row row = rowOf(pages[0]);
        EXPECT_EQ(row.solid, c.solid);
        EXPECT_EQ(row.hollow.size(), c.hollow);
        EXPECT_EQ(row.filler.size(), c.filler);
        EXPECT_EQ(row.glyphLines.size(), c.lines);
        EXPECT_EQ(row.marks.size(), c.marks);
        const auto* delta = text(row, c.delta);
        ASSERT_NE(delta, nullptr) << c.delta;
        EXPECT_EQ(delta->color, c.deltaColor);
        // The delta figure follows the last glyph line.
        EXPECT_EQ(delta->y, row.glyphLines.back());
    }
}

TEST_F(MealPlanPrintTest, TargetMarksEndAtTheirSlot) {
    for (const int n : {0, 1, 9, 10, 15, 57, 100, 101, 199, 200, 310, 400}) {
        SCOPED_TRACE(n);
        fill({{7, 301, 1, n, 0, 0}});
        const Row row = rowOf(printBars(1)[0]);
        ASSERT_FALSE(row.marks.empty());
        // Each mark but the last covers a full line of 100, so the remainder belongs to the last
        // one.
        const int rest = n - 100 * static_cast<int>(row.marks.size() - 1);
        // Ten slots take 660 and a single slot 60, so each ten is followed by a gap of 60. For 57
        // the mark ends at 750 + 10 * (66 * 5 + 6 * 7) = 4470.
        EXPECT_EQ(row.marks.back().x2, 750 + 10 * (66 * (rest / 10) + 6 * (rest % 10)));
        EXPECT_EQ(row.marks.front().x1, 750);
        for (std::size_t i = 0; i + 1 < row.marks.size(); ++i) {
            EXPECT_EQ(row.marks[i].x2, 7460);
            EXPECT_EQ(row.marks[i + 1].y1 - row.marks[i].y1, 380);
        }
    }
}

TEST_F(MealPlanPrintTest, RowsThatWouldReachTheFooterStartANewFramedPage) {
    std::vector<Nutrient> many;
    // Numbers 2 to 30 make 29 rows, each with a target of 150 and so two glyph lines, enough for
    // more than one page.
    for (int i = 2; i <= 30; ++i)
        many.push_back({i, 301, 1, 150, 20, 0, "Row"});
    // The 9000 kcal are far above the target of 2000, to push the calorie line against the page's
    // edge.
    fill(many, 9000);
    const auto pages = printBars(1);
    ASSERT_GE(pages.size(), 2u);
    int rows = 0;
    for (const auto& page : pages) {
        EXPECT_TRUE(printed(page, "Meal Plan Light Week"));
        for (const auto& run : draw::itemsOf<draw::TextRun>(page)) {
            if (run.x == 200 && run.text == "Row")
                ++rows;
            if (run.font.name.starts_with("Quorlin")) {
                EXPECT_LT(run.y, 10700) << "a glyph reaches the footer";
            }
        }
        // The calorie line stops at the page's edge.
        for (const auto& line : draw::itemsOf<draw::Line>(page))
            EXPECT_LE(std::max(line.x1, line.x2), 8435);
    }
    // No row is lost or printed twice at a page break.
    EXPECT_EQ(rows, 29);
}

}  // namespace
}  // namespace tavora::intake::testing

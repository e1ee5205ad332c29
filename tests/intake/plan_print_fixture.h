/*
 * Puts a known nutrient table and known plan rows in place, has the bars report printed on the
 * scripted host, and turns the printed page back into plain data. The fill helper writes the
 * shared table shell::gNutrBars, while planFood and planDrinks insert rows under the plan number
 * that SetUp stored, so a test calls them before printBars. The pages that printBars returns then
 * go to rowOf, texts or printed, and a Row goes to text.
 */
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "intake/frm_mp_report_print.h"
#include "intake/meal_plan_print.h"
#include "intake_fixture.h"
#include "platform/draw/draw_test_support.h"
#include "shell/nutrient_table.h"

namespace tavora::intake::testing {

// The printed meal plan's tests: the open plan "Light Week" (number 4) of
// Ann, the nutrient table filled by the test, the pages read back from the
// scripted host's printer.
inline constexpr draw::Color kNutrientColor = draw::rgb(0, 0, 200);

// One nutrient record of the table; every other record stays empty.
struct Nutrient {
    // Index into shell::gNutrBars. The fill helper does no range check on it, so it must lie
    // within the table.
    int record;
    std::int32_t nutrCode;
    std::int32_t group;
    std::int32_t target;
    std::int32_t whole;
    double fraction;
    const char* name = "Nutr";
};

// What rowOf gathers from one whole page. It does not separate nutrients, so a page with several
// of them gives their glyphs run together.
struct Row {
    std::string solid;   // full glyphs in the nutrient's colour, QuorlinNormal
    std::string hollow;  // hollow glyphs in the nutrient's colour
    std::string filler;  // hollow glyphs in black
    // Heights of the glyph runs in drawing order; a height is added only when it differs from the
    // one before, so one returned to later is listed again.
    std::vector<double> glyphLines;
    std::vector<draw::Line> marks;
    std::vector<draw::TextRun> texts;  // Arial
};

class MealPlanPrintTest : public IntakeTest {
  protected:
    void SetUp() override {
        IntakeTest::SetUp();
        shell::gMealPlanName = "Light Week";
        shell::gMealPlanNumber = 4;
    }

    static void fill(const std::vector<Nutrient>& nutrients, double calories = 0) {
        // Clears the whole table first, so that nothing from an earlier fill or from startup stays
        // in it.
        for (auto& rec : shell::gNutrBars)
            rec = shell::NutrBarRec{};
        for (const auto& n : nutrients) {
            auto& rec = shell::gNutrBars[static_cast<std::size_t>(n.record)];
            rec = shell::NutrBarRec{};
            rec.NutrCode = n.nutrCode;
            rec.NutrName = n.name;
            rec.MyGroup = n.group;
            rec.Code4 = "F";
            rec.Code3 = "T";
            rec.Code2 = "H";
            rec.Code1 = "Q";
            rec.Color = static_cast<std::int32_t>(kNutrientColor);
            rec.TargetBars = n.target;
            rec.WholeBars = n.whole;
            rec.Fraction = n.fraction;
        }
        // Comes after the loop because the loop replaces whole records: a nutrient given for
        // record 1 would otherwise wipe the calorie total.
        shell::gNutrBars[1].Total = calories;
    }

    // A food row of the open plan.
    void planFood(int mealId, const std::string& mealDesc, const std::string& name,
                  std::int32_t code, const std::string& servingSize, double servings,
                  double calories) {
        // The food's name goes into Notes; FoodName is left unset.
        shell::gProfilesDb.execute(
            "INSERT INTO UserMealPlan (MealPlanNumber, UserID, MealID, MealDesc, FoodCode, "
            "Servings, Serving_sz, Calories, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {shell::gMealPlanNumber, ann, mealId, mealDesc, code, servings, servingSize, calories,
             name});
    }
    void planDrinks(int glasses, int cups) {
        shell::gProfilesDb.execute(
            "INSERT INTO MPWaterCoffee (UserID, MealPlanNum, Glasses, Cups) VALUES (?, ?, ?, ?)",
            {ann, shell::gMealPlanNumber, glasses, cups});
    }

    frmMPReportPrint& dialog() { return ui::forms().get<frmMPReportPrint>(); }

    // Prints the bars report and returns its one document's pages.
    std::vector<draw::DisplayList> printBars(int level) {
        // The count taken beforehand proves that exactly one document was added; without it,
        // back() could hand over an older printout unnoticed.
        const auto before = host.printedDocuments().size();
        MealPlan::subPrintMPBars(level, dialog());
        EXPECT_EQ(host.printedDocuments().size(), before + 1);
        return host.printedDocuments().back().pages;
    }

    static Row rowOf(const draw::DisplayList& page) {
        Row row;
        for (const auto& run : draw::itemsOf<draw::TextRun>(page)) {
            if (run.text == " ")
                continue;
            if (run.font.name == "QuorlinNormal" || run.font.name == "QuorlinHollow") {
                if (row.glyphLines.empty() || row.glyphLines.back() != run.y)
                    row.glyphLines.push_back(run.y);
                // Colour is tested before the font, so a glyph in another colour counts as filler
                // in either font.
                if (run.color != kNutrientColor)
                    row.filler += run.text;
                else if (run.font.name == "QuorlinNormal")
                    row.solid += run.text;
                else
                    row.hollow += run.text;
            } else if (run.font.name == "Arial") {
                row.texts.push_back(run);
            }
        }
        for (const auto& line : draw::itemsOf<draw::Line>(page))
            if (line.pen.color == kNutrientColor)
                row.marks.push_back(line);
        return row;
    }

    // The first run with exactly this text, or null. The pointer goes into the given Row and is
    // valid only while that Row lives.
    static const draw::TextRun* text(const Row& row, const std::string& wanted) {
        for (const auto& run : row.texts)
            if (run.text == wanted)
                return &run;
        return nullptr;
    }

    static std::vector<std::string> texts(const draw::DisplayList& page) {
        std::vector<std::string> all;
        for (const auto& run : draw::itemsOf<draw::TextRun>(page))
            all.push_back(run.text);
        return all;
    }

    // Compares whole runs, so a word inside a longer run is not found.
    static bool printed(const draw::DisplayList& page, const std::string& wanted) {
        const auto all = texts(page);
        return std::ranges::find(all, wanted) != all.end();
    }
};

}  // namespace tavora::intake::testing

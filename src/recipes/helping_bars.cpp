/*
 * Works out what one helping of a recipe holds and turns it into a row of coloured bar glyphs with
 * four calorie shares. The shared table gNutrBars links the two halves: sumHelping clears it and
 * fills each Total, and drawHelpingGlyphs later divides those totals by Val_Bar to get bars. The
 * sum therefore has to run before the drawing, and another sum in between would change what is
 * drawn. The calories that come back from the drawing are what shareTexts turns into percentages.
 */
#include "recipes/helping_bars.h"

#include <cmath>
#include <utility>

#include "nutrients/bar_glyphs.h"
#include "nutrients/food_nutrients.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/nutrient_table.h"
#include "shell/shared_state.h"
#include "shell/trapped_error.h"

namespace tavora::recipes {

namespace {

// Record 1 stays out of the stream; the printed page writes its Total as a plain number instead.
constexpr int kFirstBarRecord = 2;
constexpr int kLastBarRecord = 35;
constexpr int kLastBarOrder = 22;
constexpr double kWrapLimit = 8500;
constexpr double kWrapStart = 600;

// Ingredient rows are copied into this form so that the recipe query has ended before the
// nutrients of each food are looked up.
struct BarIngredient {
    std::int32_t code;
    double grams;
    double servings;
};

void reportSumError(const basic::Error& error) {
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
               " in subNutSumRec");
}

// Single-precision fractions meet the thresholds as single-precision numbers:
// a fraction equal to one of them in single precision is that threshold.
double singleFraction(float fraction) {
    // The single-precision 0.35 widened to double is about 0.34999999, which would fall below a
    // threshold of 0.35; giving back the double 0.35 keeps it on the threshold.
    for (const double threshold : {0.06, 0.35, 0.6, 0.85, 1.0})
        if (fraction == static_cast<float>(threshold))
            return threshold;
    return static_cast<double>(fraction);
}

}  // namespace

const HelpingStyle kScreenHelping{"QuorlinWide", 600, false};
const HelpingStyle kPrintedHelping{"QuorlinNormal", 900, true};
const std::array<draw::Color, 4> kShareColors{draw::rgb(153, 0, 0), draw::rgb(0, 170, 0),
                                              draw::rgb(0, 51, 255), draw::rgb(255, 102, 255)};

std::int32_t sumHelping(std::int32_t recipeID, double helpings) {
    // Cleared before anything is read, so that a failed query or a helpings count below 1 leaves
    // zeros and not the totals of the recipe summed before. Records count from 1.
    for (int i = 1; i <= shell::kNutrientModelSize; ++i) {
        auto& record = shell::gNutrBars[static_cast<std::size_t>(i)];
        record.Total = 0;
        record.WholeBars = 0;
        record.Fraction = 0;
    }
    std::vector<BarIngredient> ingredients;
    try {
        shell::gRecipesDb.forEachRow(
            "SELECT FoodCode, Grams, Servings FROM RecipeFood WHERE RecipeID = ? ORDER BY rowid",
            {recipeID}, [&ingredients](const db::RowView& row) {
                // A null gram or serving value counts as 0: the ingredient then adds no weight, or
                // no nutrients.
                ingredients.push_back({static_cast<std::int32_t>(row.integer(0)),
                                       row.isNull(1) ? 0 : row.real(1),
                                       row.isNull(2) ? 0 : row.real(2)});
            });
    } catch (const std::exception&) {
        reportSumError(shell::currentError());
        return 0;
    }
    double grams = 0;
    // Rounding at each step can differ from rounding the sum: two ingredients of 10.5 g give 10,
    // then 20.5 becomes 20, not 21.
    for (const auto& ingredient : ingredients)
        grams = basic::roundHalfEven(grams + ingredient.grams);
    // The gram total does not depend on the helpings, so it is still returned; past this test the
    // divisor below cannot be 0.
    if (helpings < 1)
        return static_cast<std::int32_t>(grams);
    // A failure passes over the nutrient or the ingredient; only the first
    // of a sum is told.
    bool told = false;
    const auto tellOnce = [&told](const basic::Error& error) {
        // The exchange returns the old flag while setting it, so both kinds of failure share one
        // message per sum.
        if (!std::exchange(told, true))
            reportSumError(error);
    };
    for (const auto& ingredient : ingredients) {
        // The try block sits inside the loop so that one unreadable food does not end the sum.
        // Amounts added before the failure stay in the totals.
        try {
            auto rows = nutrients::openFoodNutrients(ingredient.code);
            for (; !rows.eof(); rows.moveNext()) {
                const auto code = static_cast<std::int32_t>(rows.field("NutrCode").toInteger());
                const std::int16_t record = shell::StandardLib::FindNutrient(code);
                if (record < 1) {
                    // Reported without a throw, so the food's remaining nutrients are still added.
                    tellOnce(basic::Error(9, "Subscript out of range"));
                    continue;
                }
                const auto& value = rows.field("NutrVal");
                // A portion count of 2, a NutrVal of 150 and 4 helpings add 2 × 150 / 4 = 75. A
                // null value adds nothing.
                if (!value.isNull())
                    shell::gNutrBars[static_cast<std::size_t>(record)].Total +=
                        ingredient.servings * value.toDouble() / helpings;
            }
        } catch (const std::exception&) {
            tellOnce(shell::currentError());
        }
    }
    return static_cast<std::int32_t>(grams);
}

MacroCalories drawHelpingGlyphs(draw::Canvas& canvas, const HelpingStyle& style, int barMode) {
    draw::FontSpec font;
    font.name = style.glyphFont;
    font.size = 20;
    canvas.setFont(font);
    canvas.setCurrentX(style.leftStart);
    nutrients::GlyphRunLayout layout;
    // This is where wrapped lines resume; the first line starts at the pen position set above, so
    // on paper it begins at 900 and the following lines at 600.
    layout.leftStart = kWrapStart;
    layout.wrapLimit = kWrapLimit;
    if (style.printed)
        layout.dot = [](draw::Canvas& page) {
            // A pen at (1234.6, 500.2) is taken as (1235, 500), which puts the dot at (1225, 490).
            const double x = std::round(page.currentX());
            const double y = std::round(page.currentY());
            page.pset(x - 10, y - 10);
        };
    MacroCalories calories;
    for (int i = kFirstBarRecord; i <= kLastBarRecord; ++i) {
        const auto& record = shell::gNutrBars[static_cast<std::size_t>(i)];
        // On paper the colour is set even for records passed over below, so the last colour set by
        // the loop is that of record 35, drawn or not.
        if (style.printed)
            canvas.setForeColor(static_cast<draw::Color>(record.Color));
        if (record.NutrOrder > kLastBarOrder || record.MyGroup > barMode)
            continue;
        canvas.setForeColor(static_cast<draw::Color>(record.Color));
        long long whole = 0;
        double fraction = 0;
        // Without a bar size there is nothing to divide by: whole and fraction stay 0, and so does
        // the share.
        if (record.Val_Bar != 0) {
            if (style.printed) {
                const float bars =
                    static_cast<float>(record.Total) / static_cast<float>(record.Val_Bar);
                // A Total of 50 with a Val_Bar of 20 is 2.5 bars: 2 whole ones and a fraction of
                // 0.5.
                whole = static_cast<long long>(std::floor(bars));
                fraction = singleFraction(bars - static_cast<float>(whole));
            } else {
                const double bars = record.Total / static_cast<double>(record.Val_Bar);
                whole = static_cast<long long>(std::floor(bars));
                fraction = bars - static_cast<double>(whole);
            }
        }
        const nutrients::BarGlyphs glyphs{record.Code4, record.Code3, record.Code2, record.Code1};
        nutrients::drawBarGlyphs(canvas, whole, fraction, glyphs, layout);
        // With 2.3 bars at 18 calories each this gives 41.4 on screen and 41 on paper.
        const auto share = [&](double perBar) {
            const double value = (static_cast<double>(whole) + fraction) * perBar;
            return style.printed ? static_cast<double>(basic::cInt(value)) : value;
        };
        switch (record.NutrCode) {
            case 204:
                calories.fat = share(18);
                break;
            case 205:
                calories.carb = share(16);
                break;
            case 203:
                calories.protein = share(16);
                break;
            case 221:
                calories.alcohol = share(14);
                break;
            default:
                break;
        }
    }
    return calories;
}

std::array<std::string, 4> shareTexts(const MacroCalories& calories) {
    std::array<std::string, 4> texts{"Fat=", "Carb=", "Pro=", "Alc="};
    const double sum = calories.sum();
    if (sum == 0)
        return texts;
    const std::array<double, 4> values{calories.fat, calories.carb, calories.protein,
                                       calories.alcohol};
    // Texts, values and kShareColors must keep the same order. Calories of 45, 80, 40 and 0 sum to
    // 165 and give 27.3%, 48.5%, 24.2% and 0.0%; each share is rounded by itself, so they need not
    // add up to exactly 100.
    for (std::size_t i = 0; i < texts.size(); ++i)
        texts[i] += basic::format(values[i] / sum * 100, "#0.0") + "%";
    return texts;
}

}  // namespace tavora::recipes

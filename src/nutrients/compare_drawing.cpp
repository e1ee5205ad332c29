/*
 * Draws one food of a comparison as a header, an energy figure and a glyph strip, for the pane or
 * for paper depending on the CompareStyle. A list is first copied out of its recordset by
 * comparedFoodsOf; drawComparedFood then takes the foods singly and opens the nutrient rows for
 * each. One factor from compareFactor scales the weight, the energy and the strip alike. Drawing
 * steps run through step, which turns an exception into a call of the caller's report function.
 */
#include "nutrients/compare_drawing.h"

#include <string>

#include "nutrients/food_nutrients.h"
#include "nutrients/food_strip.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/trapped_error.h"

namespace tavora::nutrients {

namespace {

constexpr double kWeightX = 100;
constexpr double kNameX = 600;
constexpr int kServingColumn = 100;
const GlyphRunLayout kStrip{600, 8000};
constexpr draw::Color kBlue = draw::rgb(0, 0, 255);
constexpr draw::Color kNoteGrey = draw::rgb(96, 96, 96);

// Runs one step of the drawing; a failure goes to `report`.
bool step(const std::function<void()>& body,
          const std::function<void(const basic::Error&)>& report) {
    try {
        body();
        return true;
    } catch (const std::exception&) {
        // Called inside the handler, while the exception is still the current one.
        report(shell::currentError());
        return false;
    }
}

void drawHeader(draw::Canvas& canvas, const ComparedFood& food, std::optional<float> factor,
                const CompareStyle& style) {
    canvas.setFont(arialFont(style.textSize));
    canvas.setCurrentX(kWeightX);
    // Without a factor, or with an empty weight, the column stays blank. The name still starts at
    // its own fixed x, so the rows line up.
    if (factor && !food.Weight_gm.isNull()) {
        canvas.setForeColor(kBlue);
        // For 30 g brought to 100 g the factor is about 3.33333325 and the product 99.9999976,
        // which the printed style rounds to 100. Note that codeAfterName also chooses between this
        // two-decimal number and the pane's "####" text.
        const double weight = food.Weight_gm.toDouble() * static_cast<double>(*factor);
        // Printed as a number to two decimals: the single-precision factor
        // leaves digits like 200.0000298 that would run into the name.
        if (style.codeAfterName)
            canvas.printNumber(basic::roundHalfEven(weight * 100) / 100);
        else
            canvas.printText(basic::format(weight, "####"));
    }
    canvas.setForeColor(draw::colors::Black);
    canvas.setCurrentX(kNameX);
    std::string name = food.FoodName;
    if (style.codeAfterName)
        name += "  [" + std::to_string(food.FoodCode) + "]";
    canvas.print(name, draw::Tab{kServingColumn}, food.Serving_sz);
}

// Sets the plain Arial font again at the end, so the italic does not carry over to what is drawn
// next; the grey colour stays set.
void drawNote(draw::Canvas& canvas, const char* note, const CompareStyle& style) {
    draw::FontSpec font = arialFont(style.textSize);
    font.italic = true;
    canvas.setFont(font);
    canvas.setForeColor(kNoteGrey);
    canvas.setCurrentX(kNameX);
    canvas.print(note);
    canvas.setFont(arialFont(style.textSize));
}

}  // namespace

// The values are given by position and must follow the field order of CompareStyle. The extern
// declaration in the header gives these constants external linkage.
const CompareStyle kPaneStyle{7, "QuorlinWide", 2, false, true, 10, 0};
// On paper the glyphs would touch the descenders of the name above them.
const CompareStyle kPrintedStyle{10, "QuorlinNormal", 4, true, false, 7, 40};

std::optional<float> compareFactor(Normalization normalization, const basic::Variant& weightGm) {
    // Answered before the weight is looked at, so a food without a serving weight can still be
    // drawn as stored.
    if (normalization == Normalization::None)
        return 1.0F;
    if (!weightGm.isNumber() || weightGm.toDouble() <= 0)
        return std::nullopt;
    const double grams = normalization == Normalization::Per100Grams ? 100 : 200;
    // A serving of 40 g gives 100 / 40 = 2.5, or 5 for 200 g.
    return basic::cSng(grams / weightGm.toDouble());
}

std::vector<ComparedFood> comparedFoodsOf(db::Recordset& list) {
    std::vector<ComparedFood> foods;
    // A closed or empty list gives an empty vector, and moveFirst is not tried on it.
    if (!list.isOpen() || list.recordCount() == 0)
        return foods;
    for (list.moveFirst(); !list.eof(); list.moveNext()) {
        // Weight_gm stays a Variant so that an empty weight remains distinguishable from 0 for the
        // header and for compareFactor.
        foods.push_back({static_cast<std::int32_t>(list.field("FoodCode").toInteger()),
                         list.field("FoodName").toTextOrEmpty(),
                         list.field("Serving_sz").toTextOrEmpty(), list.field("Weight_gm")});
    }
    return foods;
}

void drawComparedFood(draw::Canvas& canvas, const ComparedFood& food, Normalization normalization,
                      const CompareStyle& style, int barMode,
                      const std::function<void(const basic::Error&)>& report) {
    const std::optional<float> factor = compareFactor(normalization, food.Weight_gm);
    step([&] { drawHeader(canvas, food, factor, style); }, report);
    // Stands outside the steps, so the gap is added even when the header failed.
    canvas.setCurrentY(canvas.currentY() + style.stripGap);
    db::Recordset rows;
    // Without rows there is nothing more to draw, so a failed query ends this food after its
    // report.
    if (!step([&] { rows = openFoodNutrients(food.FoodCode); }, report))
        return;
    // Tested before the factor: a food lacking both nutrient rows and a weight gets the note about
    // nutrients.
    if (rows.eof()) {
        drawNote(canvas, kNoNutrientsNote, style);
        return;
    }
    if (!factor) {
        drawNote(canvas, kNoWeightNote, style);
        return;
    }
    const double scale = static_cast<double>(*factor);
    EnergyFigure figure;
    figure.fontSize = 10;
    // Right alignment keeps the edge EnergyFigure starts with; 0 replaces it for the printed
    // style.
    figure.rightEdge = style.energyRightAligned ? figure.rightEdge : 0;
    step([&] { drawEnergyFigure(canvas, rows, scale, figure); }, report);
    StripStyle strip;
    strip.glyphFont = style.glyphFont;
    strip.dotWidth = style.glyphLineWidth;
    strip.layout = kStrip;
    strip.layout.dotRise = style.dotRise;
    strip.factor = scale;
    strip.barMode = barMode;
    // Runs even if the energy figure failed, on the same open rows and with the same scale.
    step([&] { drawNutrientStrip(canvas, rows, strip); }, report);
    // Ends the strip's line so the next food starts below it, and the text font replaces the glyph
    // font for whatever is printed next.
    canvas.endLine();
    canvas.setFont(arialFont(style.textSize));
}

void reportCompareError(const basic::Error& error) {
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
               "  in subDisplayCompare");
}

}  // namespace tavora::nutrients

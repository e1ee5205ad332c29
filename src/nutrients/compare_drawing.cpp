#include "nutrients/compare_drawing.h"

#include <string>

#include "nutrients/bar_glyphs.h"
#include "nutrients/food_nutrients.h"
#include "platform/basic/format.h"
#include "platform/basic/numeric.h"
#include "platform/ui/host.h"
#include "shell/trapped_error.h"

namespace tavora::nutrients {

namespace {

constexpr std::int32_t kEnergy = 208;
constexpr int kLastBarOrder = 22;
constexpr double kWeightX = 100;
constexpr double kNameX = 600;
constexpr int kServingColumn = 100;
constexpr double kEnergyDrop = 135;
constexpr double kEnergyRight = 400;
constexpr double kEnergyLeft = 100;
constexpr GlyphRunLayout kStrip{600, 8000};
constexpr draw::Color kBlue = draw::rgb(0, 0, 255);
constexpr draw::Color kRed = draw::rgb(255, 0, 0);
constexpr draw::Color kNoteGrey = draw::rgb(96, 96, 96);

draw::FontSpec arial(double size, bool bold = false) {
    draw::FontSpec font;
    font.name = "Arial";
    font.size = size;
    font.bold = bold;
    return font;
}

// Runs one step of the drawing; a failure goes to `report`.
bool step(const std::function<void()>& body,
          const std::function<void(const basic::Error&)>& report) {
    try {
        body();
        return true;
    } catch (const std::exception&) {
        report(shell::currentError());
        return false;
    }
}

void drawHeader(draw::Canvas& canvas, const ComparedFood& food, std::optional<float> factor,
                const CompareStyle& style) {
    canvas.setFont(arial(style.textSize));
    canvas.setCurrentX(kWeightX);
    if (factor && !food.Weight_gm.isNull()) {
        canvas.setForeColor(kBlue);
        const double weight = food.Weight_gm.toDouble() * static_cast<double>(*factor);
        if (style.codeAfterName)
            canvas.printNumber(weight);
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

void drawNote(draw::Canvas& canvas, const char* note, const CompareStyle& style) {
    draw::FontSpec font = arial(style.textSize);
    font.italic = true;
    canvas.setFont(font);
    canvas.setForeColor(kNoteGrey);
    canvas.setCurrentX(kNameX);
    canvas.print(note);
    canvas.setFont(arial(style.textSize));
}

void drawEnergy(draw::Canvas& canvas, db::Recordset& rows, float factor,
                const CompareStyle& style) {
    const double stripLine = canvas.currentY();
    canvas.setFont(arial(10, true));
    canvas.setForeColor(kRed);
    canvas.setCurrentY(stripLine + kEnergyDrop);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.field("NutrCode").toInteger() != kEnergy || rows.field("NutrVal").isNull())
            continue;
        const std::int16_t energy =
            basic::cInt(rows.field("NutrVal").toDouble() * static_cast<double>(factor));
        if (style.energyRightAligned) {
            const std::string figure = std::to_string(energy);
            canvas.setCurrentX(kEnergyRight - canvas.textWidth(figure));
            canvas.printText(figure);
        } else {
            canvas.setCurrentX(kEnergyLeft);
            canvas.printNumber(energy);
        }
        break;
    }
    canvas.setFontBold(false);
    canvas.setCurrentY(stripLine);
}

void drawStrip(draw::Canvas& canvas, db::Recordset& rows, float factor, int barMode,
               const CompareStyle& style) {
    draw::FontSpec glyphFont;
    glyphFont.name = style.glyphFont;
    glyphFont.size = 20;
    glyphFont.bold = true;
    canvas.setFont(glyphFont);
    canvas.setDrawWidth(style.glyphLineWidth);
    canvas.setCurrentX(kStrip.leftStart);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.field("NutrOrder").toInteger() > kLastBarOrder ||
            rows.field("MyGroup").toInteger() > barMode)
            continue;
        canvas.setForeColor(static_cast<draw::Color>(rows.field("Color").toInteger()));
        const auto& value = rows.field("NutrVal");
        const auto& valBar = rows.field("Val_Bar");
        if (value.isNull() || valBar.isNull() || valBar.toDouble() == 0)
            continue;
        const BarGlyphs glyphs{
            rows.field("Code4").toTextOrEmpty(), rows.field("Code3").toTextOrEmpty(),
            rows.field("Code2").toTextOrEmpty(), rows.field("Code1").toTextOrEmpty()};
        drawBarGlyphs(canvas, static_cast<double>(factor) * value.toDouble() / valBar.toDouble(),
                      glyphs, kStrip);
    }
}

}  // namespace

const CompareStyle kPaneStyle{7, "QuorlinWide", 2, false, true};
const CompareStyle kPrintedStyle{10, "QuorlinNormal", 4, true, false};

std::optional<float> compareFactor(Normalization normalization, const basic::Variant& weightGm) {
    if (normalization == Normalization::None)
        return 1.0F;
    if (!weightGm.isNumber() || weightGm.toDouble() <= 0)
        return std::nullopt;
    const double grams = normalization == Normalization::Per100Grams ? 100 : 200;
    return basic::cSng(grams / weightGm.toDouble());
}

std::vector<ComparedFood> comparedFoodsOf(db::Recordset& list) {
    std::vector<ComparedFood> foods;
    if (!list.isOpen() || list.recordCount() == 0)
        return foods;
    for (list.moveFirst(); !list.eof(); list.moveNext()) {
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
    db::Recordset rows;
    if (!step([&] { rows = openFoodNutrients(food.FoodCode); }, report))
        return;
    if (rows.eof()) {
        drawNote(canvas, kNoNutrientsNote, style);
        return;
    }
    if (!factor) {
        drawNote(canvas, kNoWeightNote, style);
        return;
    }
    step([&] { drawEnergy(canvas, rows, *factor, style); }, report);
    step([&] { drawStrip(canvas, rows, *factor, barMode, style); }, report);
    canvas.endLine();
    canvas.setFont(arial(style.textSize));
}

void reportCompareError(const basic::Error& error) {
    ui::msgBox("Error " + std::to_string(error.number()) + " " + error.description() +
               "  in subDisplayCompare");
}

}  // namespace tavora::nutrients

/*
 * Draws a food's nutrient rows on a canvas as a run of coloured bar glyphs and as a red energy
 * figure. Both functions rewind the recordset themselves, so neither depends on where the other
 * left it, but both move its current row and change the canvas font and colour. They share the
 * pen's line: the strip starts on it, and the figure drops below it and then returns.
 */
#include "nutrients/food_strip.h"

#include <cstdint>
#include <string>

#include "platform/basic/numeric.h"

namespace tavora::nutrients {

namespace {

constexpr std::int32_t kEnergy = 208;
constexpr int kLastBarOrder = 22;
constexpr double kEnergyDrop = 135;

}  // namespace

draw::FontSpec arialFont(double size, bool bold) {
    draw::FontSpec font;
    font.name = "Arial";
    font.size = size;
    font.bold = bold;
    return font;
}

void drawNutrientStrip(draw::Canvas& canvas, db::Recordset& rows, const StripStyle& style) {
    draw::FontSpec glyphFont;
    glyphFont.name = style.glyphFont;
    glyphFont.size = 20;
    glyphFont.bold = true;
    canvas.setFont(glyphFont);
    canvas.setDrawWidth(style.dotWidth);
    canvas.setCurrentX(style.layout.leftStart);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if ((style.skipEnergy && rows.field("NutrCode").toInteger() == kEnergy) ||
            rows.field("NutrOrder").toInteger() > kLastBarOrder ||
            rows.field("MyGroup").toInteger() > style.barMode)
            continue;
        canvas.setForeColor(static_cast<draw::Color>(rows.field("Color").toInteger()));
        const auto& value = rows.field("NutrVal");
        const auto& valBar = rows.field("Val_Bar");
        // Tested before the division below, which needs an amount per bar other than zero.
        if (value.isNull() || valBar.isNull() || valBar.toDouble() == 0)
            continue;
        const BarGlyphs glyphs{
            rows.field("Code4").toTextOrEmpty(), rows.field("Code3").toTextOrEmpty(),
            rows.field("Code2").toTextOrEmpty(), rows.field("Code1").toTextOrEmpty()};
        // With factor 2, a value of 30 and 10 per bar, the run is 2 × 30 / 10 = 6 bars long.
        drawBarGlyphs(canvas, style.factor * value.toDouble() / valBar.toDouble(), glyphs,
                      style.layout);
    }
}

void drawEnergyFigure(draw::Canvas& canvas, db::Recordset& rows, double factor,
                      const EnergyFigure& figure) {
    const double stripLine = canvas.currentY();
    canvas.setFont(arialFont(figure.fontSize, true));
    canvas.setForeColor(draw::rgb(255, 0, 0));
    canvas.setCurrentY(stripLine + kEnergyDrop);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        if (rows.field("NutrCode").toInteger() != kEnergy || rows.field("NutrVal").isNull())
            continue;
        // Scaled before rounding, so 61 at factor 1.5 gives 91.5 and prints as 92.
        const std::int16_t energy = basic::cInt(rows.field("NutrVal").toDouble() * factor);
        if (figure.rightEdge > 0) {
            const std::string text = std::to_string(energy);
            // The width is measured in the font set above; text 180 wide with its right edge at
            // 400 starts at 220.
            canvas.setCurrentX(figure.rightEdge - canvas.textWidth(text));
            canvas.printText(text);
        } else {
            canvas.setCurrentX(figure.left);
            canvas.printNumber(energy);
        }
        // The first energy row that has a value settles the figure; one without a value is passed
        // over.
        break;
    }
    canvas.setFontBold(false);
    canvas.setCurrentY(stripLine);
}

}  // namespace tavora::nutrients

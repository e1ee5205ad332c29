#include "nutrients/bar_glyphs.h"

#include <cmath>

namespace tavora::nutrients {

namespace {

// The dot after every fifth glyph stands this far left of and above the pen.
constexpr double kDotOffset = 10;

}  // namespace

const std::string* partialGlyph(const BarGlyphs& glyphs, double fraction) {
    if (fraction >= 0.06 && fraction <= 0.35)
        return &glyphs.Code1;
    if (fraction > 0.35 && fraction <= 0.6)
        return &glyphs.Code2;
    if (fraction > 0.6 && fraction <= 0.85)
        return &glyphs.Code3;
    if (fraction > 0.85 && fraction <= 1)
        return &glyphs.Code4;
    return nullptr;
}

void drawBarGlyphs(draw::Canvas& canvas, double bars, const BarGlyphs& glyphs,
                   const GlyphRunLayout& layout) {
    drawBarGlyphs(canvas, bars, glyphs, layout, GlyphRunStyle{});
}

void drawBarGlyphs(draw::Canvas& canvas, double bars, const BarGlyphs& glyphs,
                   const GlyphRunLayout& layout, const GlyphRunStyle& style) {
    const double whole = std::floor(bars);
    const double fraction = bars - whole;
    for (double i = 1; i <= whole; ++i) {
        if (style.wrapBeforeGlyph && canvas.currentX() >= layout.wrapLimit) {
            canvas.endLine();
            canvas.setCurrentX(layout.leftStart);
        }
        canvas.printText(glyphs.Code4);
        if (std::fmod(i, 5) == 0) {
            const double x = canvas.currentX();
            const double y = canvas.currentY();
            if (style.dot)
                style.dot(canvas);
            else
                canvas.pset(x - kDotOffset, y - kDotOffset);
            canvas.moveTo(x, y);
        }
        if (!style.wrapBeforeGlyph && canvas.currentX() > layout.wrapLimit) {
            canvas.endLine();
            canvas.setCurrentX(layout.leftStart);
        }
    }
    if (const std::string* glyph = partialGlyph(glyphs, fraction))
        canvas.printText(*glyph);
}

}  // namespace tavora::nutrients

/*
 * Turns an amount of bars into a run of font glyphs at the canvas's pen. The whole bars go through
 * drawGlyphRun, which adds dots, blanks and line wraps; the rest becomes at most one glyph chosen
 * by partialGlyph. No state is kept here: position, font and colour live in the canvas, so a
 * caller sets them first and finds the pen after the last glyph or at the start of a new line.
 */
#include "nutrients/bar_glyphs.h"

#include <cmath>

namespace tavora::nutrients {

namespace {

// The dot after every fifth glyph stands this far left of the pen.
constexpr double kDotLeft = 10;

// The test on every comes first, so a layout count of 0 switches the feature off instead of
// dividing by zero.
bool multipleOf(long long number, int every) {
    return every > 0 && number % every == 0;
}

void newLine(draw::Canvas& canvas, const GlyphRunLayout& layout) {
    canvas.endLine();
    canvas.setCurrentX(layout.leftStart);
    canvas.setCurrentY(canvas.currentY() + layout.wrapDrop);
}

// With wrapBeforeGlyph set, the limit is tested ahead of the glyph in drawGlyphRun instead, but
// wrapEvery still breaks the line here.
void wrapIfDue(draw::Canvas& canvas, long long number, const GlyphRunLayout& layout) {
    if ((!layout.wrapBeforeGlyph && canvas.currentX() > layout.wrapLimit) ||
        multipleOf(number, layout.wrapEvery))
        newLine(canvas, layout);
}

void printGlyph(draw::Canvas& canvas, const std::string& glyph, const GlyphRunLayout& layout) {
    canvas.printText(glyph);
    if (layout.glyphGap != 0)
        canvas.setCurrentX(canvas.currentX() + layout.glyphGap);
}

}  // namespace

// A bound shared by two bands belongs to the lower one: 0.35 is still a quarter. Above 1, below
// 0.06 or for NaN the result is null, so callers must test it.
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

double partialBarValue(double fraction) {
    // Digits stand in for the glyphs so that the value uses the same bands as the drawing: 0.5
    // picks Code2, here "2", and gives 2 / 4 = 0.5.
    const BarGlyphs quarters{"4", "3", "2", "1"};
    const std::string* glyph = partialGlyph(quarters, fraction);
    return glyph == nullptr ? 0 : (glyph->front() - '0') / 4.0;
}

void drawGlyphRun(draw::Canvas& canvas, const std::string& glyph, long long first, long long last,
                  const GlyphRunLayout& layout) {
    for (long long i = first; i <= last; ++i) {
        if (layout.wrapBeforeGlyph && canvas.currentX() >= layout.wrapLimit)
            newLine(canvas, layout);
        printGlyph(canvas, glyph, layout);
        if (multipleOf(i, layout.dotEvery)) {
            // The pen is saved after the glyph and its gap, because drawing the dot may move it
            // and the next glyph must continue from here.
            const double x = canvas.currentX();
            const double y = canvas.currentY();
            if (layout.dot)
                layout.dot(canvas);
            else
                canvas.pset(x - kDotLeft, y - layout.dotRise);
            canvas.moveTo(x, y);
        }
        if (multipleOf(i, layout.blankEvery))
            canvas.printText(" ");
        // Comes last so that the limit is tested against the pen's place after the gap and the
        // blank.
        wrapIfDue(canvas, i, layout);
    }
}

double drawBarGlyphs(draw::Canvas& canvas, long long whole, double fraction,
                     const BarGlyphs& glyphs, const GlyphRunLayout& layout) {
    drawGlyphRun(canvas, glyphs.Code4, 1, whole, layout);
    // The partial glyph gets no dot or blank, even where its number would be a multiple. With 2.97
    // bars, two full glyphs are followed by a third full one, since 0.97 lies in the top band.
    if (const std::string* glyph = partialGlyph(glyphs, fraction))
        printGlyph(canvas, *glyph, layout);
    if (layout.wrapAfterPartial && canvas.currentX() > layout.wrapLimit)
        newLine(canvas, layout);
    return partialBarValue(fraction);
}

void drawBarGlyphs(draw::Canvas& canvas, double bars, const BarGlyphs& glyphs,
                   const GlyphRunLayout& layout) {
    const double whole = std::floor(bars);
    drawBarGlyphs(canvas, static_cast<long long>(whole), bars - whole, glyphs, layout);
}

}  // namespace tavora::nutrients

#pragma once

#include <functional>
#include <string>

#include "platform/draw/canvas.h"

namespace tavora::nutrients {

// The four glyphs of one nutrient's bars in the bar fonts: a full bar,
// three quarters, a half and a quarter (NutDes Code4 .. Code1).
struct BarGlyphs {
    std::string Code4;
    std::string Code3;
    std::string Code2;
    std::string Code1;
};

// Where a run of glyphs goes: a line that passes wrapLimit after a full
// glyph continues one line lower at leftStart.
struct GlyphRunLayout {
    double leftStart = 600;
    double wrapLimit = 8000;
};

// The glyph of the part of a bar left after the whole bars, by the fraction
// (0 <= fraction < 1, bounds included in the band below them): 0.06 to 0.35
// a quarter, to 0.6 a half, to 0.85 three quarters, above that a full
// glyph; nothing below 0.06.
const std::string* partialGlyph(const BarGlyphs& glyphs, double fraction);

// Draws `bars` bars at the canvas's pen in its font and colour: Int(bars)
// full glyphs with a dot after every fifth, then the partial glyph.  The
// wrap test follows each full glyph, never the partial one.  Every bar
// drawing of the program (food register, intake recorder, printed bars,
// comparison pane) goes through here.
void drawBarGlyphs(draw::Canvas& canvas, double bars, const BarGlyphs& glyphs,
                   const GlyphRunLayout& layout);

// The Nutrition Facts label's way of drawing a run: the line breaks before a
// full glyph once the pen has reached the wrap limit (instead of after one
// that passed it), and its own dot after every fifth glyph, drawn with the
// pen at the glyph's end (the pen is put back afterwards).
struct GlyphRunStyle {
    bool wrapBeforeGlyph = false;
    std::function<void(draw::Canvas&)> dot;
};
void drawBarGlyphs(draw::Canvas& canvas, double bars, const BarGlyphs& glyphs,
                   const GlyphRunLayout& layout, const GlyphRunStyle& style);

}  // namespace tavora::nutrients

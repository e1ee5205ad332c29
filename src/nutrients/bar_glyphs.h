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

// Where a run of glyphs goes and what follows each glyph, numbered from 1
// (or from the run's first number): the pen moves glyphGap further, a dot
// follows every dotEvery-th glyph and a blank every blankEvery-th (0: never);
// then the line ends and continues at leftStart when the pen has passed
// wrapLimit or the glyph's number is a multiple of wrapEvery.  The register
// strip dots every fifth glyph; the intake recorder puts a blank after every
// tenth and tests the wrap after the partial glyph too; the printed meal
// plan bars drop wrapDrop further after each wrapped line.  The Nutrition
// Facts label breaks the line before a glyph once the pen has reached the
// wrap limit (wrapBeforeGlyph) and draws its own dot, with the pen at the
// glyph's end (the pen is put back afterwards).
struct GlyphRunLayout {
    double leftStart = 600;
    double wrapLimit = 8000;
    int dotEvery = 5;
    int blankEvery = 0;
    int wrapEvery = 0;
    double glyphGap = 0;
    bool wrapAfterPartial = false;
    double wrapDrop = 0;
    bool wrapBeforeGlyph = false;
    std::function<void(draw::Canvas&)> dot = nullptr;
    // How far above the pen the plain dot stands (it stands 10 left of it).
    double dotRise = 10;
};

// The glyph of the part of a bar left after the whole bars, by the fraction
// (0 <= fraction < 1, bounds included in the band below them): 0.06 to 0.35
// a quarter, to 0.6 a half, to 0.85 three quarters, above that a full
// glyph; nothing below 0.06.
const std::string* partialGlyph(const BarGlyphs& glyphs, double fraction);
// The share of a bar that glyph stands for: 0.25, 0.5, 0.75, 1, or 0 for none.
double partialBarValue(double fraction);

// Draws glyphs numbered first to last at the canvas's pen in its font and
// colour (none when last < first), each followed as the layout says.
void drawGlyphRun(draw::Canvas& canvas, const std::string& glyph, long long first, long long last,
                  const GlyphRunLayout& layout);

// Draws whole full glyphs (with their dots, blanks and wraps), then the
// partial glyph of the fraction; returns partialBarValue(fraction).  Every
// bar drawing of the program (food register, intake recorder, printed bars,
// comparison pane) goes through here.
double drawBarGlyphs(draw::Canvas& canvas, long long whole, double fraction,
                     const BarGlyphs& glyphs, const GlyphRunLayout& layout);
// The same for an amount of bars: Int(bars) full glyphs and the rest.
void drawBarGlyphs(draw::Canvas& canvas, double bars, const BarGlyphs& glyphs,
                   const GlyphRunLayout& layout);

}  // namespace tavora::nutrients

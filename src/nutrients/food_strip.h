#pragma once

#include "nutrients/bar_glyphs.h"
#include "platform/db/recordset.h"
#include "platform/draw/canvas.h"

namespace tavora::nutrients {

// Arial at a size, bold or not: the text font of the bar drawings.
draw::FontSpec arialFont(double size, bool bold = false);

// How one food's strip of bars is drawn: the bar font (QuorlinWide 20 bold
// on screen, QuorlinNormal printed), the width of the dots after every
// fifth glyph, where the run starts and wraps, the factor every amount is
// multiplied by, the bar level and whether the energy row is left out.
struct StripStyle {
    const char* glyphFont = "QuorlinWide";
    int dotWidth = 2;
    GlyphRunLayout layout;
    double factor = 1;
    int barMode = 2;
    bool skipEnergy = false;
};

// Draws the bars of a food's nutrient rows (NutrOrder order) on the pen's
// line from layout.leftStart: rows beyond NutrOrder 22 or above the bar
// level are left out, each row in its own colour, factor × NutrVal /
// Val_Bar bars; a row without a value or an amount per bar draws nothing.
void drawNutrientStrip(draw::Canvas& canvas, db::Recordset& rows, const StripStyle& style);

// The energy figure (the 208 row's NutrVal × factor, a 16-bit whole number
// rounded halves to even) in Arial bold red, 135 units below the pen's
// line: ending at x `rightEdge` or, when rightEdge is 0, printed as a
// number from x `left`.  The pen goes back to its line, bold off.  A food
// without an energy row prints no figure.
struct EnergyFigure {
    double fontSize = 11;
    double rightEdge = 400;
    double left = 100;
};
void drawEnergyFigure(draw::Canvas& canvas, db::Recordset& rows, double factor,
                      const EnergyFigure& figure);

}  // namespace tavora::nutrients

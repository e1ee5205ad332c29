#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/basic/error.h"
#include "platform/basic/variant.h"
#include "platform/db/recordset.h"
#include "platform/draw/canvas.h"

namespace tavora::nutrients {

// The weight the compared foods are brought to: as stored (one serving),
// 100 g or 200 g (the option buttons optNormalize 0, 1 and 2).
enum class Normalization { None = 0, Per100Grams = 1, Per200Grams = 2 };

// What every amount of a food is multiplied by: 1 as stored, otherwise the
// chosen grams / Weight_gm in single precision.  A food without a serving
// weight (empty, not a number, 0 or less) has no factor under 100 g or
// 200 g: nullopt.
std::optional<float> compareFactor(Normalization normalization, const basic::Variant& weightGm);

// One row of a profile's comparison list (FairCompare) as it is drawn.
struct ComparedFood {
    std::int32_t FoodCode = 0;
    std::string FoodName;
    std::string Serving_sz;
    basic::Variant Weight_gm;
};

// The rows of an open FairCompare recordset, in its order; the recordset is
// left past its last row.
std::vector<ComparedFood> comparedFoodsOf(db::Recordset& list);

// How a comparison block is drawn: on the screen's pane or on paper.
struct CompareStyle {
    double textSize;          // the header's Arial size (7 on the pane, 10 printed)
    const char* glyphFont;    // QuorlinWide on the pane, QuorlinNormal printed
    int glyphLineWidth;       // the dots after every fifth glyph, in pixels
    bool codeAfterName;       // "  [code]" after the food's name (printed)
    bool energyRightAligned;  // the energy figure ends at x 400 (pane) or starts at x 100
    double dotRise;           // the dots stand this far above the glyphs' pen
    double stripGap;          // room between the header line and the glyph strip
};
extern const CompareStyle kPaneStyle;
extern const CompareStyle kPrintedStyle;

// The short notes drawn in place of a food's figures.
inline constexpr const char* kNoWeightNote =
    "No serving weight is stored for this food, so it cannot be scaled.";
inline constexpr const char* kNoNutrientsNote = "No nutrient values are stored for this food.";

// Draws one food of the list at the canvas's pen, which ends on the line
// below it: the header line (the weight in blue at x 100, the name in black
// at x 600, the serving size at print column 100), then the energy figure
// (Arial 10 bold, red, 135 units down) and one strip of bar glyphs from x
// 600 that wraps past x 8000, every amount times the factor.  A food that
// cannot be scaled or has no nutrient rows gets a note in place of its
// figures.  A failing step is handed to `report` and the drawing goes on
// with the next step (a failure inside the strip ends the strip).
void drawComparedFood(draw::Canvas& canvas, const ComparedFood& food, Normalization normalization,
                      const CompareStyle& style, int barMode,
                      const std::function<void(const basic::Error&)>& report);

// "Error <number> <description>  in subDisplayCompare", the box both the
// pane and the printed comparison report a failing step with.
void reportCompareError(const basic::Error& error);

}  // namespace tavora::nutrients

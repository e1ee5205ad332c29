#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/draw/canvas.h"

namespace tavora::recipes {

// One helping of a recipe: Total of gNutrBars records 1 to 65 becomes the
// amount of each nutrient in one helping (every ingredient's portions ×
// NutrVal / helpings; whole bars and fraction 0) and the result is the
// ingredients' gram total, brought to the nearest whole number after each
// addition.  With helpings below 1 nothing is divided: the totals stay 0.
// A nutrient outside the model, or an ingredient whose nutrients cannot be
// read, is passed over; the first of these failures of a sum is reported
// ("... in subNutSumRec").
std::int32_t sumHelping(std::int32_t recipeID, double helpings);

// Calories from the bars drawn of the four energy nutrients.
struct MacroCalories {
    double fat = 0;
    double carb = 0;
    double protein = 0;
    double alcohol = 0;
    double sum() const { return fat + carb + protein + alcohol; }
};

// How the stream of one helping's bars is drawn: on the builder's picture
// (QuorlinWide from x 600, fractions and calories in double precision) or
// on paper (QuorlinNormal from x 900, fractions in single precision, dots
// placed from whole units, each macro's calories rounded to a whole number
// before they are summed).
struct HelpingStyle {
    const char* glyphFont;
    double leftStart;
    bool printed;
};
extern const HelpingStyle kScreenHelping;
extern const HelpingStyle kPrintedHelping;

// Draws records 2 to 35 of gNutrBars (NutrOrder up to 22, MyGroup up to the
// bar level) as one stream of glyphs from the pen's line, each in its
// record's colour, wrapping after a full glyph past x 8500 back to x 600.
// Only drawn records count towards the shares.
MacroCalories drawHelpingGlyphs(draw::Canvas& canvas, const HelpingStyle& style, int barMode);

// "Fat=12.5%", "Carb=...", "Pro=...", "Alc=..." (bare "Fat=" ... for a sum
// of 0) and the colours the four shares are shown in.
std::array<std::string, 4> shareTexts(const MacroCalories& calories);
extern const std::array<draw::Color, 4> kShareColors;

}  // namespace tavora::recipes

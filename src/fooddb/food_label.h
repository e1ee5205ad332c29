#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace tavora::draw {
class Canvas;
}

// The Nutrition Facts label of one user food: its NewFoodDes row and its
// NewFoodNutr rows, laid out as a packaged-food nutrition panel with the
// food's Quorlin bars below the nutrient list.  One layout, drawn on the
// add-food wizard's picture or on a printer page; the points in which the
// two differ are the parameters of LabelTarget.
namespace tavora::fooddb::basPrintLabel {

inline constexpr int kModePrinter = 1;
inline constexpr int kModePicture = 3;

// Where the label is drawn and how the target differs.
struct LabelTarget {
    double top;           // of the label; a printed frame begins 50 above it
    double left;          // of every text line and rule
    bool boldNameLines;   // the food name and "Amount per Serving" in bold
    bool shortFooter;     // the maker's notice and the measuring note on one line each
    double dotFromLeft;   // the dot after five glyphs: this part of a glyph's width left
    double dotUpDivisor;  // and a glyph's height divided by this up from the pen
    bool frame;           // a box round the label
};

inline constexpr LabelTarget kPictureTarget{0, 90, false, false, 2.0 / 3.0, 100, false};
inline constexpr LabelTarget kPrinterTarget{1000, 500, true, true, 7.0 / 12.0, 200, true};

// The surface the label grows on: the picture grows by 720 twips when a
// growth step finds the pen below 90 % of its height; the paper goes on on
// a new page (begun with the page frame) once the pen passes pageBottom.
struct LabelSurface {
    draw::Canvas& canvas;
    std::function<void(double newHeight)> grow = {};  // the picture
    std::function<void()> newPage = {};               // the printer
    double pageBottom = 10500;                        // page units
};

// Draws the label of the user food.  Mode 3 clears the picture first; mode
// 1 draws on the page in progress after its frame; any other mode draws
// nothing.  A food code without a row leaves the picture empty (and only the
// frame on paper).  Failures are reported through the error dialog.
void LabelPrint_Init(LabelSurface surface, int mode, std::int32_t foodCode);

// Prints the text (blanks removed at both ends) so that it ends at x, ends
// the line when asked, and gives the pen's x rounded to a whole number.
int f_PrintRight(draw::Canvas& target, std::string_view text, double x, bool lineBreak);

// The position (from 1) of the first ",", " ", ";" or "/" in the text; 0
// when none occurs.
int f_FindBreak(std::string_view text);

}  // namespace tavora::fooddb::basPrintLabel

#pragma once

#include <string_view>

namespace tavora::db {
class Recordset;
}
namespace tavora::draw {
class Canvas;
class Printer;
}  // namespace tavora::draw

// The printed food list with bars (the favourite foods travel list): two
// columns on a landscape page in twips, each food a block of its name and
// code, its serving and gram weight, its calories in large figures and its
// bars as one stream of coloured glyphs.  A column ends when the next food
// would not fit (the first food of the list never moves) or when the bars
// reach the page end; each column gets a footer with the maker's notice and
// a running head of the first letters of its first and last foods and its
// number.  The progress window (frmPrinting) counts the foods; its Cancel
// abandons the whole document before the next food.
namespace tavora::reports::basPrintBars {

// Prints the foods (FoodName, FoodCode, Serving_sz, Weight_gm, in the
// record set's order) on the printer as the list, margins in twips.  No
// foods: "No foods found that match search criteria." and nothing printed.
// A food without nutrient rows prints its name and serving lines only; a
// food without a gram weight leaves the weight out.  Printer failures
// (error 482) reach the caller, which reports them.  The nutrients of all
// the foods are read at the start, in one query per food table.
void Print_Initialize(draw::Printer& printer, int topMargin, int bottomMargin, int leftMargin,
                      int rightMargin, db::Recordset& foods);

// Prints the trimmed text centred in the column (1 left, 2 right) of the
// page between the list's margins; ends the line when asked; the pen's x
// afterwards, rounded.
int f_PrintCentered(draw::Canvas& page, std::string_view text, int column, bool lineBreak);

// Word wrap from the pen's x up to rightLimit, breaking after ",", " ", ";"
// or "/" (the break character ends its line): a piece that would pass the
// limit starts a new line at the first line's x, also the first piece; a
// piece wider than the line is printed whole.  Printing ends the last line;
// measuring only moves nothing down.  The pen's x is back at its start
// afterwards.  Gives the number of lines.
int WrapText(draw::Canvas& page, int rightLimit, std::string_view text, bool measureOnly);

}  // namespace tavora::reports::basPrintBars

#pragma once

#include <string>
#include <string_view>

#include "platform/draw/color.h"

namespace tavora::draw {
class Canvas;
}

// The frame every printed report page begins with, drawn on any canvas: the
// page in progress of the system printer, or the report screen's page
// picture (whose frame is the same drawing).  It scales the page to 8500 by
// 11000 units (origin top left) and draws, in this order:
//   a title box, outline width 2, from (125, 300) to (8375, 750), black;
//   the title at (300, 400), Arial 11 bold, blue;
//   the date text ending at x 8250 (page width less 250), y 400, Arial 11
//     bold, blue;
//   the user name at (3000, 400), Arial 12 bold, blue (further right, 200
//     units after the title, when a long title reaches x 2800);
//   the footer at (600, 10800) (page height less 200), Arial 6, black: the
//     current user (gUserName), the product line with its copyright notice,
//     today's date, four blanks and the time.
// Afterwards the page keeps that scale, line width 2, Arial 6 bold, black,
// with the pen after the footer text.  Neither a page nor a document is
// started or ended.  Any failure ends the frame at once and silently.
namespace tavora::shell::Module6 {

// What follows gUserName in the footer: the product line and its notice,
// ending in three blanks ("©" is character 169).
inline constexpr std::string_view kFooterNotice =
    "               Larkwell  \u00A9 2026 Tavora. All rights reserved.   ";

void subPrinterBoilerplate(draw::Canvas& page, std::string_view title, std::string_view userName,
                           std::string_view dateText);
// The same on the system printer's page in progress.
void subPrinterBoilerplate(std::string_view title, std::string_view userName,
                           std::string_view dateText);

// The frame in two parts, for a page whose height is settled only once it
// is filled (the report screen): frameHead draws everything but the footer
// and leaves the page as the whole frame does, apart from the pen;
// frameFooter prints the footer 200 units above the page's bottom, in its
// own font and colour whatever the page was left with.  Unlike
// the whole frame they pass a failure on to the caller.
void frameHead(draw::Canvas& page, std::string_view title, std::string_view userName,
               std::string_view dateText);
void frameFooter(draw::Canvas& page);

// Sets the pen to (x, y), the text colour, the font size and bold, in that
// order, then prints the text with a line end; the font name stays.  A print
// that fails is reported ("Error # ... in subPosPrint", titled "Error in ")
// and the caller goes on.
void subPosPrint(draw::Canvas& page, int x, int y, draw::Color color, double size, bool bold,
                 std::string_view text);

}  // namespace tavora::shell::Module6

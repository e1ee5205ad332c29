/*
 * Fits a label into the space before x `right` by measuring it and shrinking the font for this one
 * print.
 */
#include "nutrients/bar_row_label.h"

#include <cmath>

#include "platform/basic/text.h"

namespace tavora::nutrients {

void printRowLabel(draw::Canvas& page, std::string_view label, double right) {
    constexpr double kStep = 0.25;
    const double size = page.font().size;
    const std::string ink = basic::rtrim(label);
    const double room = right - page.currentX();
    const double width = page.textWidth(ink);
    // With no room left of `right` the size stays as it is, since scaling by zero or a negative
    // room would give no usable size.
    if (width > room && room > 0) {
        // Widths grow with the size; the step down makes up for rounding.
        page.setFontSize(std::floor(size * room / width / kStep) * kStep);
        // The estimate before this rounds down: size 10, room 300 and width 410 give 7.31, so
        // 7.25. The loop then measures again and stops at a quarter point even if the text is
        // still too wide.
        while (page.textWidth(ink) > room && page.font().size > kStep) {
            page.setFontSize(page.font().size - kStep);
        }
    }
    page.print(label, draw::semicolon);
    page.setFontSize(size);
}

}  // namespace tavora::nutrients

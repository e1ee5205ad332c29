/*
 * Formats the magnitude first and adds the sign last: -0.5 goes through "0.5" and ".5" to "-.5 ".
 */
#include "platform/draw/print_number.h"

#include <cmath>
#include <cstdio>

namespace tavora::draw {

std::string printedNumber(double value) {
    // Negative zero lands here too, so it prints without a minus.
    if (value == 0.0 || std::isnan(value)) {
        return " 0 ";
    }
    char digits[40];
    std::snprintf(digits, sizeof digits, "%.15G", std::abs(value));
    std::string text = digits;
    if (text.starts_with("0.")) {
        text.erase(0, 1);
    }
    return (value < 0 ? "-" : " ") + text + " ";
}

}  // namespace tavora::draw

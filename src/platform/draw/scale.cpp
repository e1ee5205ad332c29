/*
 * Derives the twips in one unit, from a scale's extents or from a mode. The absolute value keeps
 * the result positive on a reversed axis: 1000 over -100 gives 10.
 */
#include "platform/draw/scale.h"

#include <cmath>

namespace tavora::draw {

double Scale::twipsPerUnitX() const {
    return std::abs(deviceWidth / width);
}

double Scale::twipsPerUnitY() const {
    return std::abs(deviceHeight / height);
}

double twipsPerUnit(ScaleMode mode, double twipsPerPixel) {
    switch (mode) {
        case ScaleMode::Twips:
            return 1.0;
        case ScaleMode::Points:
            return TwipsPerPoint;
        case ScaleMode::Pixels:
            return twipsPerPixel;
        case ScaleMode::Inches:
            return TwipsPerInch;
        case ScaleMode::Millimeters:
            return TwipsPerInch / 25.4;
        case ScaleMode::Centimeters:
            return TwipsPerInch / 2.54;
        case ScaleMode::User:
            break;
    }
    // User units have no fixed size, so 0 comes back and must not be used as a divisor.
    return 0.0;
}

}  // namespace tavora::draw

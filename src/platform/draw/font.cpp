/*
 * Rounds to the nearest quarter: 8.3 is 33.2 steps, so 33, giving 8.25.
 */
#include "platform/draw/font.h"

#include <algorithm>
#include <cmath>

namespace tavora::draw {

double roundPointSize(double points) {
    constexpr double step = 0.25;
    return std::max(step, std::round(points / step) * step);
}

}  // namespace tavora::draw

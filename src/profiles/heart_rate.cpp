/*
 * Takes a percentage of 220 minus the age, rounded down: age 45 at 50 percent gives 87.5, so 87.
 */
#include "profiles/heart_rate.h"

#include "platform/basic/numeric.h"

namespace tavora::profiles {

int targetHeartRate(double age, int percent) {
    const double fraction = percent / 100.0;
    return static_cast<int>(basic::intFloor((220 - age) * fraction));
}

}  // namespace tavora::profiles

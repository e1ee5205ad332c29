/*
 * Searches the records upward from 1 and stops at the first match, so a repeated code gives its
 * lowest position.
 */
#include "shell/nutrient_table.h"

namespace tavora::shell::StandardLib {

std::int16_t FindNutrient(std::int32_t nutrCode) {
    for (int i = 1; i <= kNutrientModelSize; ++i) {
        if (gNutrBars[static_cast<std::size_t>(i)].NutrCode == nutrCode) {
            return static_cast<std::int16_t>(i);
        }
    }
    return -1;
}

}  // namespace tavora::shell::StandardLib

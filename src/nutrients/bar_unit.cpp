/*
 * Maps a nutrient record to its bar size and suffix with a fixed switch; the grams text is passed
 * on as a pointer, so it must outlive the returned BarUnit.
 */
#include "nutrients/bar_unit.h"

namespace tavora::nutrients {

BarUnit barUnit(int record, const char* gramsText) {
    switch (record) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 10:
        case 11:
        case 12:
        case 21:
            return {2, gramsText};
        case 9:
        case 13:
        case 16:
            return {4, gramsText};
        default:
            return {10, "%"};
    }
}

}  // namespace tavora::nutrients

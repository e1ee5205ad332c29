/*
 * Scans a fixed table for the widest known screen that fits, and returns its class.
 */
#include "shell/resolution_class.h"

#include <array>

namespace tavora::shell {

namespace {

struct ResolutionRow {
    int twipsPerPixel;
    int widthTwips;
    int resolutionClass;
};

constexpr std::array<ResolutionRow, 11> kResolutionRows{{
    {15, 9600, 1},
    {15, 12000, 2},
    {15, 15360, 3},
    {15, 21000, 8},
    {15, 19200, 12},
    {12, 9600, 4},
    {12, 12288, 5},
    {12, 7680, 6},
    {12, 21000, 7},
    {12, 15360, 9},
    {12, 19200, 11},
}};

}  // namespace

int resolutionClassOf(int twipsPerPixel, int screenWidthTwips) {
    const ResolutionRow* widest = nullptr;
    for (const auto& row : kResolutionRows) {
        // Keeping the widest fit so far frees the rows from any order by width: for 15 twips per
        // pixel and a width of 20000, 21000 is passed over and 19200 replaces 15360, giving class
        // 12.
        if (row.twipsPerPixel == twipsPerPixel && row.widthTwips <= screenWidthTwips &&
            (widest == nullptr || row.widthTwips > widest->widthTwips)) {
            widest = &row;
        }
    }
    return widest != nullptr ? widest->resolutionClass : 1;
}

}  // namespace tavora::shell

/*
 * Maps a palette number to its colour by position in a fixed table, so the order of the entries is
 * the numbering.
 */
#include "platform/draw/color.h"

#include <array>

#include "platform/basic/error.h"

namespace tavora::draw {

Color qbColor(int number) {
    static constexpr std::array<Color, 16> palette = {
        rgb(0, 0, 0),       rgb(0, 0, 128),   rgb(0, 128, 0),   rgb(0, 128, 128),
        rgb(128, 0, 0),     rgb(128, 0, 128), rgb(128, 128, 0), rgb(192, 192, 192),
        rgb(128, 128, 128), rgb(0, 0, 255),   rgb(0, 255, 0),   rgb(0, 255, 255),
        rgb(255, 0, 0),     rgb(255, 0, 255), rgb(255, 255, 0), rgb(255, 255, 255)};
    // The check comes before the cast to an unsigned index, which would turn -1 into a huge one.
    if (number < 0 || number >= static_cast<int>(palette.size())) {
        throw basic::Error(basic::err::InvalidProcedureCall);
    }
    return palette[static_cast<std::size_t>(number)];
}

}  // namespace tavora::draw

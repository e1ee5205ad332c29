#pragma once

#include <cstdint>

namespace tavora::draw {

// A 24-bit colour with red in the low byte, green in the middle byte and blue
// in the high byte: the layout the nutrient table and the screens store.
using Color = std::uint32_t;

constexpr Color rgb(int red, int green, int blue) {
    return static_cast<Color>((red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16));
}

constexpr int redOf(Color color) {
    return static_cast<int>(color & 0xFF);
}
constexpr int greenOf(Color color) {
    return static_cast<int>((color >> 8) & 0xFF);
}
constexpr int blueOf(Color color) {
    return static_cast<int>((color >> 16) & 0xFF);
}

namespace colors {
inline constexpr Color Black = rgb(0, 0, 0);
inline constexpr Color White = rgb(255, 255, 255);
inline constexpr Color Red = rgb(255, 0, 0);
inline constexpr Color Green = rgb(0, 255, 0);
inline constexpr Color Blue = rgb(0, 0, 255);
inline constexpr Color Grey = rgb(128, 128, 128);
}  // namespace colors

// The sixteen colours of the old BASIC palette, numbered 0 to 15 (0 black,
// 12 light red, 15 bright white).  Numbers outside 0..15 raise error 5.
Color qbColor(int number);

}  // namespace tavora::draw

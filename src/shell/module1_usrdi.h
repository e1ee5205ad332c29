#pragma once

#include <array>

namespace tavora::shell::Module1 {

// Amount of a nutrient one bar stands for on the profile screens, entries 1 to
// 25 (entry 0 unused); subInitgUSRDI fills 1 to 19, the rest stay 0.
inline std::array<float, 26> gUSRDI{};

void subInitgUSRDI();

}  // namespace tavora::shell::Module1

/*
 * Copies a fixed list into gUSRDI one place up: the first value, 30, goes to entry 1 and the last,
 * 0.2, to entry 19.
 */
#include "shell/module1_usrdi.h"

namespace tavora::shell::Module1 {

void subInitgUSRDI() {
    constexpr std::array<float, 19> kAmountsPerBar{
        30.0f, 240.0f, 350.0f, 1.15f, 500.0f, 6.0f,   100.0f, 1.8f, 3.0f, 0.15f,
        0.17f, 2.0f,   0.2f,   0.04f, 0.6f,   100.0f, 40.0f,  1.5f, 0.2f};
    for (std::size_t i = 0; i < kAmountsPerBar.size(); ++i) {
        gUSRDI[i + 1] = kAmountsPerBar[i];
    }
}

}  // namespace tavora::shell::Module1

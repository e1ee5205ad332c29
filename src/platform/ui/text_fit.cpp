#include "platform/ui/text_fit.h"

#include <algorithm>
#include <string>

#include "platform/draw/fonts.h"

namespace tavora::ui {

namespace {
// Screens round each line's ascent and descent up to whole pixels: two
// pixels of air a line (at 15 twips a pixel) keep every line whole.
constexpr double kLineAir = 30;
}  // namespace

double wrappedTextHeight(const Font& font, std::string_view text, double width) {
    const auto& fonts = draw::Fonts::shared();
    int lines = 1;
    std::string line;
    std::size_t at = 0;
    while (at < text.size()) {
        const auto end = std::min(text.find(' ', at), text.size());
        const std::string_view word = text.substr(at, end - at);
        const std::string longer =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        if (!line.empty() && fonts.textWidth(font, longer) > width) {
            ++lines;
            line = std::string(word);
        } else {
            line = longer;
        }
        at = end + 1;
    }
    return lines * (fonts.lineMetrics(font).height() + kLineAir);
}

}  // namespace tavora::ui

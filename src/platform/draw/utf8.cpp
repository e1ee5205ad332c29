/*
 * Turns UTF-8 into code points in one pass: the lead byte sets the length and first bits of a
 * sequence, and the later bytes add to them.
 */
#include "platform/draw/utf8.h"

namespace tavora::draw {

std::u32string decodeUtf8(std::string_view text) {
    constexpr char32_t replacement = 0xFFFD;
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        }
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0) == 0x80;
            // Six bits come in per byte: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
            code = (code << 6) | (next & 0x3F);
        }
        if (valid) {
            out.push_back(code);
            i += static_cast<std::size_t>(length);
        } else {
            out.push_back(replacement);
            // Stepping one byte, not the whole length, keeps good text right after a broken lead:
            // E2 41 gives U+FFFD and then A.
            ++i;
        }
    }
    return out;
}

}  // namespace tavora::draw

/*
 * Filters one page's display list by item type. Each helper walks the variants in order and copies
 * out those that hold its type, skipping the others, so a page without any gives an empty vector.
 */
#pragma once

#include <variant>
#include <vector>

#include "platform/draw/display_list.h"

namespace tavora {

// The texts and lines of a printed page, in drawing order.
inline std::vector<draw::TextRun> textsOf(const draw::DisplayList& page) {
    std::vector<draw::TextRun> texts;
    for (const auto& item : page) {
        if (const auto* text = std::get_if<draw::TextRun>(&item)) {
            texts.push_back(*text);
        }
    }
    return texts;
}

inline std::vector<draw::Line> linesOf(const draw::DisplayList& page) {
    std::vector<draw::Line> lines;
    for (const auto& item : page) {
        if (const auto* line = std::get_if<draw::Line>(&item)) {
            lines.push_back(*line);
        }
    }
    return lines;
}

}  // namespace tavora

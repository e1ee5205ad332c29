#pragma once

#include <vector>

#include "platform/draw/display_list.h"

namespace tavora::draw {

// The display list's items of one kind, in drawing order.
template <class Item>
std::vector<Item> itemsOf(const DisplayList& list) {
    std::vector<Item> found;
    for (const auto& item : list) {
        if (const auto* wanted = std::get_if<Item>(&item)) {
            found.push_back(*wanted);
        }
    }
    return found;
}

}  // namespace tavora::draw

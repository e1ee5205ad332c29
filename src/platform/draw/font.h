#pragma once

#include <string>

namespace tavora::draw {

// A font as the screens choose it: a face name ("Arial", "QuorlinNormal"),
// a size in points and the style flags.
struct FontSpec {
    std::string name = "MS Sans Serif";
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;

    bool operator==(const FontSpec&) const = default;
};

// Sizes are kept to a quarter point, the finest step a font size takes.
// Sizes below a quarter point become a quarter point.
double roundPointSize(double points);

}  // namespace tavora::draw

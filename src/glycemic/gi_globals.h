#pragma once

#include <cstdint>
#include <string>

namespace tavora::glycemic {

// The glycemic list in force: gGIListMode holds one of these.
inline constexpr std::int16_t kAcceptableList = -1;
inline constexpr std::int16_t kUnacceptableList = 0;

// The two-letter code of the food category chosen last; only the category
// buttons of the group forms write it, the list viewer reads it.
inline std::string gGICategory;
// The list in force: the acceptable screens set kAcceptableList and the
// unacceptable ones kUnacceptableList when they load and whenever they become
// the active window; the viewer's list switch flips it.
inline std::int16_t gGIListMode = kUnacceptableList;

}  // namespace tavora::glycemic

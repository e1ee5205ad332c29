#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/like_builder.h"

namespace tavora::nutrients {

// `with` for every occurrence of `find`, searched again from the start after
// each replacement (letter case counting), so "  " by " " collapses any run.
// `with` must not contain `find`.
std::string f_ReplaceAll(std::string text, std::string_view find, std::string_view with);

// The search text without double quotes and commas, runs of blanks made
// one, and no blanks at either end.  Letter case, apostrophes and the
// characters that are wildcards elsewhere stay as typed.
std::string f_CleanSearchText(std::string_view text);

// "Every word of the cleaned text occurs in FoodName", ignoring letter case;
// the words are bound values taken literally (no character is a wildcard).
db::SqlCondition f_BuildLikeClause(std::string_view cleanedText);

struct FoundFood {
    std::string FoodName;
    std::int32_t FoodCode = 0;
    bool operator==(const FoundFood&) const = default;
};

// What one search found, each group by FoodName.
struct FoodSearchResult {
    std::vector<FoundFood> favourites;
    std::vector<FoundFood> userFoods;
    std::vector<FoundFood> mainFoods;
};

// The most entries one list can hold (its positions are 16-bit numbers).
inline constexpr std::size_t kMaxListEntries = 32767;

// The profile's favourites, the user foods and the main foods whose names
// contain every word, hidden foods (Deleted '1', or no Deleted value) left
// out.  The main foods stay open in gFoodRegisterRs.  Together the groups
// hold at most kMaxListEntries foods; the main foods are cut first.
FoodSearchResult searchFoods(std::string_view cleanedText, std::int32_t userId);

}  // namespace tavora::nutrients

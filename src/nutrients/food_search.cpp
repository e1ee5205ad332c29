/*
 * Cleans typed search text and looks it up in the favourites, the user foods and the main foods of
 * the profiles database. The text becomes one condition whose bound values serve all three
 * queries. Favourites and user foods draw first on a shared allowance of entries, and the main
 * foods get what is left. The main foods' recordset replaces the previous search's in shared
 * state.
 */
#include "nutrients/food_search.h"

#include <algorithm>

#include "shell/shared_state.h"

namespace tavora::nutrients {

// An empty `find` would match at position 0 for ever, so callers must pass at least one character.
std::string f_ReplaceAll(std::string text, std::string_view find, std::string_view with) {
    for (auto at = text.find(find); at != std::string::npos; at = text.find(find))
        text.replace(at, find.size(), with);
    return text;
}

std::string f_CleanSearchText(std::string_view text) {
    // Quotes and commas go before blanks are collapsed, because removing them can bring blanks
    // together: "milk , whole" becomes "milk  whole", then "milk whole".
    std::string cleaned = f_ReplaceAll(std::string(text), "\"", "");
    cleaned = f_ReplaceAll(std::move(cleaned), ",", "");
    cleaned = f_ReplaceAll(std::move(cleaned), "  ", " ");
    const auto first = cleaned.find_first_not_of(' ');
    // Nothing but blanks is left; substr() from npos would throw.
    if (first == std::string::npos)
        return {};
    return cleaned.substr(first, cleaned.find_last_not_of(' ') - first + 1);
}

db::SqlCondition f_BuildLikeClause(std::string_view cleanedText) {
    return db::likeAllWords("FoodName", cleanedText);
}

FoodSearchResult searchFoods(std::string_view cleanedText, std::int32_t userId) {
    const db::SqlCondition words = f_BuildLikeClause(cleanedText);
    FoodSearchResult found;
    std::size_t room = kMaxListEntries;
    const auto collect = [&room](std::vector<FoundFood>& into) {
        return [&into, &room](const db::RowView& row) {
            if (room == 0)
                return;
            --room;
            into.push_back({row.text(0), static_cast<std::int32_t>(row.integer(1))});
        };
    };
    db::Params favouriteParams = words.params;
    // The user id is added last because its placeholder follows those of the words.
    favouriteParams.add(userId);
    shell::gProfilesDb.forEachRow("SELECT FoodName, FoodCode FROM Favorites WHERE " + words.sql +
                                      " AND UserID = ? AND Deleted <> '1' ORDER BY FoodName",
                                  favouriteParams, collect(found.favourites));
    // Emptied first, so a failed open does not leave the previous search's rows behind.
    shell::gFoodRegisterRs.reset();
    shell::gFoodRegisterRs.emplace(shell::gProfilesDb.openRecordset(
        "SELECT * FROM HopDes WHERE " + words.sql + " AND Deleted <> '1' ORDER BY FoodName",
        db::RecordsetType::Dynaset, words.params));
    shell::gProfilesDb.forEachRow("SELECT FoodName, FoodCode FROM NewFoodDes WHERE " + words.sql +
                                      " AND Deleted <> '1' ORDER BY FoodName",
                                  words.params, collect(found.userFoods));
    auto& mainFoods = *shell::gFoodRegisterRs;
    // This walks the shared recordset itself, leaving it at the end or on the first food that
    // found no room.
    for (; !mainFoods.eof() && room > 0; mainFoods.moveNext(), --room)
        found.mainFoods.push_back(
            {mainFoods.field("FoodName").toTextOrEmpty(),
             static_cast<std::int32_t>(mainFoods.field("FoodCode").toInteger())});
    return found;
}

}  // namespace tavora::nutrients

/*
 * Reads, extends and empties the FairCompare rows of a profile. The functions share the open
 * database gProfilesDb, except compareListSource, which just builds the SQL text for a caller to
 * open.
 */
#include "nutrients/compare_list.h"

#include "shell/shared_state.h"

namespace tavora::nutrients {

std::string compareListSource(std::int32_t profileId) {
    // The id is an integer, so it can be joined into the text without quoting. Ordering by rowid
    // is what gives the order of adding.
    return "SELECT * FROM FairCompare WHERE ProfileID = " + std::to_string(profileId) +
           " ORDER BY rowid";
}

void addToCompareList(const CompareListEntry& entry) {
    // The values are bound by position, so the column list, the placeholders and the braces must
    // change together.
    shell::gProfilesDb.execute(
        "INSERT INTO FairCompare (ProfileID, FoodCode, FoodName, Serving_sz, Weight_gm, "
        "Calories, GI, FatGrams, CarbGrams, ProGrams, AlcGrams) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {entry.ProfileID, entry.FoodCode, entry.FoodName, entry.Serving_sz, entry.Weight_gm,
         entry.Calories, entry.GI, entry.FatGrams, entry.CarbGrams, entry.ProGrams,
         entry.AlcGrams});
}

void clearCompareList(std::int32_t profileId) {
    auto transaction = shell::gProfilesDb.transaction();
    shell::gProfilesDb.execute("DELETE FROM FairCompare WHERE ProfileID = ?", {profileId});
    // Reached once the delete has succeeded; an exception from it skips the commit.
    transaction.commit();
}

}  // namespace tavora::nutrients

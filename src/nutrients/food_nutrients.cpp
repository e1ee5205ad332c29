/*
 * Finds the database and tables that hold a food and reads its nutrients from them. subMakeHopNut
 * puts the rows of openFoodNutrients into the shared gHopNutRs, while macroGramsOf runs its own
 * query and leaves that set alone.
 */
#include "nutrients/food_nutrients.h"

#include <utility>

#include "shell/shared_state.h"

namespace tavora::nutrients {

db::Database& databaseOfFood(std::int32_t foodCode) {
    return isUserFood(foodCode) ? shell::gProfilesDb : shell::gFoodDb;
}

// A null NutrVal is skipped and leaves its member empty, as a missing row does. If a nutrient has
// several rows, the last one read counts.
MacroGrams macroGramsOf(std::int32_t foodCode, bool isNewFood) {
    MacroGrams grams;
    shell::gProfilesDb.forEachRow(
        isNewFood ? "SELECT NutrVal, NutrCode FROM NewFoodNutr WHERE FoodCode = ? "
                    "AND NutrCode IN (203, 204, 205, 221)"
                  : "SELECT NutrVal, NutrCode FROM HopNut WHERE FoodCode = ? "
                    "AND NutrCode IN (203, 204, 205, 221)",
        {foodCode}, [&grams](const db::RowView& row) {
            if (row.isNull(0))
                return;
            switch (row.integer(1)) {
                case 203:
                    grams.protein = row.real(0);
                    break;
                case 204:
                    grams.fat = row.real(0);
                    break;
                case 205:
                    grams.carb = row.real(0);
                    break;
                // Only 221 gets here, because the query lets through just four codes; a code added
                // to the query needs its own case.
                default:
                    grams.alcohol = row.real(0);
                    break;
            }
        });
    return grams;
}

db::Recordset openFoodNutrients(std::int32_t foodCode) {
    const char* sql = isUserFood(foodCode)
                          ? "SELECT NewFoodNutr.FoodCode, NewFoodNutr.NutrVal, NutDes.* "
                            "FROM NewFoodNutr, NutDes WHERE NewFoodNutr.FoodCode = ? "
                            "AND NewFoodNutr.NutrCode = NutDes.NutrCode ORDER BY NutDes.NutrOrder"
                          : "SELECT HopNut.FoodCode, HopNut.NutrVal, NutDes.* "
                            "FROM HopNut, NutDes WHERE HopNut.FoodCode = ? "
                            "AND HopNut.NutrCode = NutDes.NutrCode ORDER BY NutDes.NutrOrder";
    auto rows =
        databaseOfFood(foodCode).openRecordset(sql, db::RecordsetType::Snapshot, {foodCode});
    // A food without nutrient rows comes back at eof, with no move tried on the empty set.
    if (!rows.eof()) {
        rows.moveLast();
        rows.moveFirst();
    }
    return rows;
}

}  // namespace tavora::nutrients

namespace tavora::nutrients::StandardLib {

void subMakeHopNut(std::int32_t foodCode) {
    // Opened first: a failed open leaves the rows read before.
    auto rows = openFoodNutrients(foodCode);
    // The old rows end here, so a reference taken from gHopNutRs before the call must not be used
    // after it.
    shell::gHopNutRs.reset();
    shell::gHopNutRs.emplace(std::move(rows));
}

}  // namespace tavora::nutrients::StandardLib

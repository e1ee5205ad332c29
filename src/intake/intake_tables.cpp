/*
 * Bound SQL on the shared gProfilesDb keeps a profile's food ratings and reads its water and
 * coffee counts; nothing is cached here, so each call sees what the tables hold.
 */
#include "intake/intake_tables.h"

#include "shell/shared_state.h"

namespace tavora::intake {

std::optional<std::string> readUserRate(std::int32_t userId, std::int32_t foodCode) {
    std::optional<std::string> stored;
    // A stored NULL becomes an empty string, which callers can tell from nullopt, the sign that no
    // row exists.
    shell::gProfilesDb.forEachRow(
        "SELECT UserRate FROM GlycemicUserRate WHERE UserID = ? AND FoodCode = ? ORDER BY rowid "
        "LIMIT 1",
        {userId, foodCode},
        [&stored](const db::RowView& row) { stored = row.isNull(0) ? "" : row.text(0); });
    return stored;
}

void storeUserRate(std::int32_t userId, std::int32_t foodCode, std::string_view rate) {
    auto tx = shell::gProfilesDb.transaction();
    // Deleting by both keys also clears duplicate rows, so readUserRate, which takes the lowest
    // rowid, can only find the new one.
    shell::gProfilesDb.execute("DELETE FROM GlycemicUserRate WHERE FoodCode = ? AND UserID = ?",
                               {foodCode, userId});
    shell::gProfilesDb.execute(
        "INSERT INTO GlycemicUserRate (UserID, FoodCode, UserRate) VALUES (?, ?, ?)",
        {userId, foodCode, std::string(rate)});
    tx.commit();
}

std::optional<WaterCoffeeDay> readWaterCoffee(std::int32_t userId, basic::Date day) {
    std::optional<WaterCoffeeDay> found;
    shell::gProfilesDb.forEachRow(
        "SELECT Glasses, Cups FROM WaterCoffee WHERE UserID = ? AND ConDate = ? ORDER BY rowid "
        "LIMIT 1",
        {userId, day}, [&found](const db::RowView& row) {
            found = WaterCoffeeDay{row.isNull(0) ? "0" : row.text(0),
                                   row.isNull(1) ? "0" : row.text(1)};
        });
    return found;
}

}  // namespace tavora::intake

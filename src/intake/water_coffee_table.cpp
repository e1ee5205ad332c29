/*
 * Finds a user's row for a date, then updates it or inserts one, inside a single transaction on
 * gProfilesDb.
 */
#include "intake/water_coffee_table.h"

#include "shell/shared_state.h"

namespace tavora::intake {

void storeWaterCoffee(std::int32_t userId, basic::Date day, double glasses, double cups) {
    auto& db = shell::gProfilesDb;
    auto tx = db.transaction();
    // With duplicate rows the lowest rowid is chosen, so repeated calls change the same row and
    // the others keep their counts.
    const basic::Variant first = db.scalar(
        "SELECT rowid FROM WaterCoffee WHERE UserID = ? AND ConDate = ? ORDER BY rowid LIMIT 1",
        {userId, day});
    if (first.isNull())
        db.execute("INSERT INTO WaterCoffee (UserID, ConDate, Glasses, Cups) VALUES (?, ?, ?, ?)",
                   {userId, day, glasses, cups});
    else
        db.execute(
            "UPDATE WaterCoffee SET UserID = ?, ConDate = ?, Glasses = ?, Cups = ? WHERE rowid = ?",
            {userId, day, glasses, cups, first});
    tx.commit();
}

}  // namespace tavora::intake

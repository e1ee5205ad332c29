/*
 * Inserts one complete profile into the given database for the editor's tests and returns its
 * UserID. The Users row comes first because its number keys all the others, which are dated 2
 * January 2026, earlier than the day the tests save on.
 */
#include "stored_case.h"

#include "platform/basic/date.h"
#include "profiles/nutrient_targets.h"

namespace tavora::profileeditor::testing {

std::int32_t storeProfile(db::Database& db, const StoredCase& s) {
    db.execute("INSERT INTO Users (FirstName, LastName, Gender) VALUES (?, ?, ?)",
               {s.first, s.last, s.gender});
    // Has to be read before the next insert, which would replace it with another row's number.
    const auto id = static_cast<std::int32_t>(db.lastInsertRowId());
    const basic::Date day = basic::Date::fromYmd(2026, 1, 2);
    db.execute(
        "INSERT INTO UserProfile (UserID, Weight, WeightRate, WeightGoal, ActivityLvl, Age, "
        "PRTarget, TargetHR, DietType, DietProgram, TargetBF, SustainCalories, TargetCal, "
        "ProfDate, ProfTime) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '10:00:00')",
        {id, s.weight, s.rate, s.goal, s.activity, s.age, s.prTarget, s.heartRate, s.dietType,
         s.program, s.targetBF, s.sustain, s.target, day});
    // Calories are the target's share: 2000 at 30 percent gives 600, and 600 / 18 = 33.3 is cut to
    // 33 for NutrLvl.
    for (std::size_t r = 0; r < 8; ++r) {
        const double calories = s.target * s.shares[r] / 100;
        db.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, Percent, NutrLvl) "
            "VALUES (?, ?, ?, ?, ?, ?)",
            {day, id, profiles::kMacronutrientRowTable[r].nutrCode, calories, s.shares[r],
             static_cast<double>(static_cast<int>(calories / 18))});
    }
    // NutrLvl runs from 3 to 10, so a mix-up between rows shows.
    for (std::size_t i = 0; i < 8; ++i) {
        db.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, NutrLvl) "
            "VALUES (?, ?, ?, ?, ?)",
            {day, id, profiles::kAdditionalNutrientTable[i].nutrCode, s.amounts[i],
             static_cast<double>(i + 3)});
    }
    for (int code : {292, 293}) {
        db.execute(
            "INSERT INTO UserNutrLvl (\"Date\", UserID, NutrCode, InputValue, NutrLvl) "
            "VALUES (?, ?, ?, 7, 3)",
            {day, id, code});
    }
    // Without this row the profile has no measurements at all, which a case can ask for.
    if (s.measurements) {
        db.execute(
            "INSERT INTO Measurements (MeasureDate, UserID, RBicep, RForearm, RThigh, RCalf, "
            "Chest, Waist, Abdomen, Buttocks, Height, CurrentBMI, TargetBMI, BodyFat) "
            "VALUES (?, ?, 12, 10, 22, 15, ?, ?, 36, 40, ?, 24.456, 22, 28)",
            {day, id, s.chest, s.waist, s.height});
    }
    return id;
}

}  // namespace tavora::profileeditor::testing

/*
 * Stores an edited profile for its date. The way in is saveEditedProfile, which opens one
 * transaction, updates the Users row, runs the three writers in turn and commits last. The writers
 * for UserProfile and Measurements ask rowOfDay whether that day already has a row, then edit it
 * by rowid or add a new one, while the nutrient writer updates rows by user and code. Values are
 * bound by position, so a column moved in the SQL must move in the value list too.
 */
#include "profileeditor/edit_profile_save.h"

#include "platform/basic/clock.h"
#include "platform/basic/numeric.h"

#include <vector>

namespace tavora::profileeditor {

using namespace profiles;

namespace {

// The first fourteen values stand in the order of both the UPDATE and the INSERT column lists. The
// optional ones go on the end: DietProgram first, then the rowid that the WHERE clause of the
// UPDATE takes. The weight rate passes through single precision before it is stored as a double,
// so 0.1 is kept as about 0.1000000015.
void writeUserProfile(db::Database& profiles, const EditedProfile& edited) {
    const auto& p = edited.values;
    std::vector<basic::Variant> values{edited.userId,
                                       p.weight,
                                       static_cast<double>(basic::cSng(p.weightRate)),
                                       p.weightGoal,
                                       p.activityLevel,
                                       p.age,
                                       p.prTarget,
                                       p.targetHR,
                                       p.targetBF,
                                       p.sustainCalories,
                                       p.targetCalories,
                                       edited.date,
                                       basic::timeOfDay().iso(),
                                       p.defaultsProgram ? "D" : "C"};
    // The defaults program with no option on leaves the number as it is.
    const bool program = !edited.keepProgram;
    // A custom profile (type C) stores program 0, a defaults profile its own number. With
    // keepProgram set, the value and its column are both left out: an UPDATE then does not touch
    // the stored number, and an INSERT leaves it to the column's default.
    if (program) {
        values.emplace_back(p.defaultsProgram ? p.dietProgram : 0);
    }
    // A first save for a day finds no row and inserts; a second save for the same day finds that
    // row and edits it, so saving again adds no duplicate.
    if (const auto row =
            rowOfDay(profiles, "UserProfile", "ProfDate", edited.userId, edited.date)) {
        values.emplace_back(static_cast<long long>(*row));
        profiles.execute(
            std::string("UPDATE UserProfile SET UserID = ?, Weight = ?, WeightRate = ?, "
                        "WeightGoal = ?, ActivityLvl = ?, Age = ?, PRTarget = ?, TargetHR = ?, "
                        "TargetBF = ?, SustainCalories = ?, TargetCal = ?, ProfDate = ?, "
                        "ProfTime = ?, DietType = ?") +
                (program ? ", DietProgram = ?" : "") + " WHERE rowid = ?",
            db::Params(std::move(values)));
        // The value list was moved into the call above, so control must not go on to the INSERT.
        return;
    }
    profiles.execute(
        std::string("INSERT INTO UserProfile (UserID, Weight, WeightRate, WeightGoal, "
                    "ActivityLvl, Age, PRTarget, TargetHR, TargetBF, SustainCalories, TargetCal, "
                    "ProfDate, ProfTime, DietType") +
            (program ? ", DietProgram) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"
                     : ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        db::Params(std::move(values)));
}

// Row r of the macronutrients and row i of the additional nutrients take their codes from the
// tables at the same index, so values and tables must keep the same order and length. Percent is
// worked out here from the row's calories and targetCalories, which therefore has to be nonzero.
void writeNutrientTargets(db::Database& profiles, const EditedProfile& edited) {
    const auto& p = edited.values;
    const auto id = edited.userId;
    for (std::size_t r = 0; r < p.macronutrients.size(); ++r) {
        const auto& row = p.macronutrients[r];
        profiles.execute(
            "UPDATE UserNutrLvl SET InputValue = ?, Percent = ?, NutrLvl = ? "
            "WHERE UserID = ? AND NutrCode = ?",
            {row.calories, row.calories / p.targetCalories * 100, row.bars, id,
             kMacronutrientRowTable[r].nutrCode});
    }
    for (std::size_t i = 0; i < p.additional.size(); ++i) {
        profiles.execute(
            "UPDATE UserNutrLvl SET InputValue = ?, NutrLvl = ? WHERE UserID = ? AND NutrCode = ?",
            {p.additional[i].amount, p.additional[i].bars, id,
             kAdditionalNutrientTable[i].nutrCode});
    }
    // The fiber row is also split over the half codes. Each gets half the amount and half the
    // bars, rounded down to whole numbers: an amount of 25 gives 12 for each code.
    const auto& fiber = p.additional[kFiberRow];
    for (const std::int32_t code : kFiberHalfCodes) {
        profiles.execute(
            "UPDATE UserNutrLvl SET InputValue = ?, NutrLvl = ? WHERE UserID = ? AND NutrCode = ?",
            {basic::intFloor(fiber.amount / 2), basic::intFloor(fiber.bars / 2), id, code});
    }
}

// One waist value fills two columns, Waist and Abdomen, which is why it appears twice in the list.
// Taking one out would shift the values behind it into the wrong columns.
void writeMeasurements(db::Database& profiles, const EditedProfile& edited) {
    const auto& p = edited.values;
    std::vector<basic::Variant> values{
        edited.date, edited.userId, p.bicep,    p.forearm, p.thigh,      p.calf,      p.chest,
        p.waist,     p.waist,       p.buttocks, p.height,  p.currentBMI, p.targetBMI, p.bodyFat};
    if (const auto row =
            rowOfDay(profiles, "Measurements", "MeasureDate", edited.userId, edited.date)) {
        values.emplace_back(static_cast<long long>(*row));
        profiles.execute(
            "UPDATE Measurements SET MeasureDate = ?, UserID = ?, RBicep = ?, RForearm = ?, "
            "RThigh = ?, RCalf = ?, Chest = ?, Waist = ?, Abdomen = ?, Buttocks = ?, Height = ?, "
            "CurrentBMI = ?, TargetBMI = ?, BodyFat = ? WHERE rowid = ?",
            db::Params(std::move(values)));
        return;
    }
    profiles.execute(
        "INSERT INTO Measurements (MeasureDate, UserID, RBicep, RForearm, RThigh, RCalf, Chest, "
        "Waist, Abdomen, Buttocks, Height, CurrentBMI, TargetBMI, BodyFat) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        db::Params(std::move(values)));
}

}  // namespace

// The table and field names become part of the SQL text, because a placeholder cannot stand for a
// name, so callers must pass fixed identifiers. The day is compared in code, after the stored text
// has been turned into a date, rather than as text in the query.
std::optional<std::int64_t> rowOfDay(db::Database& profiles, const std::string& table,
                                     const std::string& dateField, std::int32_t userId,
                                     const basic::Date& day) {
    std::optional<std::int64_t> found;
    profiles.forEachRow("SELECT rowid, " + dateField + " FROM " + table +
                            " WHERE UserID = ? ORDER BY " + dateField + " ASC, rowid ASC",
                        {userId}, [&](const db::RowView& row) {
                            // The callback cannot end the loop, so once a match is found the later
                            // rows are passed over. This keeps the first match in the query's
                            // order; on equal dates the lower rowid wins.
                            if (found || row.isNull(1)) {
                                return;
                            }
                            // Caught row by row, so that one unreadable date does not keep the
                            // rows after it from being looked at.
                            try {
                                if (basic::Variant(row.text(1)).toDate() == day) {
                                    found = row.integer(0);
                                }
                            } catch (const std::exception&) {
                                // A date that cannot be read is no match.
                            }
                        });
    return found;
}

void saveEditedProfile(db::Database& profiles, const EditedProfile& profile) {
    auto transaction = profiles.transaction();
    // A profile saved here is the user's own: a reviewed sample stops being one.
    profiles.execute(
        "UPDATE Users SET FirstName = ?, LastName = ?, Gender = ?, Sample = 0 WHERE UserID = ?",
        {profile.values.firstName, profile.values.lastName, profile.values.male ? "M" : "F",
         profile.userId});
    writeUserProfile(profiles, profile);
    writeNutrientTargets(profiles, profile);
    writeMeasurements(profiles, profile);
    // Must stay the last step: an exception from a writer above leaves the function before this
    // line is reached.
    transaction.commit();
}

}  // namespace tavora::profileeditor

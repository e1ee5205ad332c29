/*
 * Reads and writes the exercise types and the exercise log in the profiles database. Types are
 * shared by all profiles, while the log statements use shell::gUserID, so the current profile must
 * be set before they run. Both type queries select the same four columns, which typeOf turns into
 * an ExerciseType. Rows go into the log through addExerciseEntry, and caloriesOfDay and
 * exerciseLogQuery draw on the same table.
 */
#include "trackers/exercise_log.h"

#include "platform/ui/host.h"
#include "shell/shared_state.h"

namespace tavora::trackers {

namespace {

// Both queries that feed this must select all four columns. A base rate or Delta that is not a
// number counts as 0, so such a type burns nothing by that part of its rule.
ExerciseType typeOf(const db::Recordset& rs) {
    return {static_cast<std::int32_t>(rs["ExerciseNumber"].toInteger()),
            rs["ExerciseName"].toTextOrEmpty(),
            {rs["BaseCalories"].isNumber() ? rs["BaseCalories"].toDouble() : 0.0,
             rs["Delta"].isNumber() ? rs["Delta"].toDouble() : 0.0}};
}

}  // namespace

std::vector<ExerciseType> exerciseTypes() {
    std::vector<ExerciseType> types;
    auto rs = shell::gProfilesDb.openRecordset(
        "SELECT ExerciseNumber, ExerciseName, BaseCalories, Delta FROM Exercises "
        "ORDER BY ExerciseName",
        db::RecordsetType::Snapshot);
    for (; !rs.eof(); rs.moveNext()) {
        types.push_back(typeOf(rs));
    }
    return types;
}

std::optional<ExerciseType> exerciseType(std::int32_t number) {
    auto rs = shell::gProfilesDb.openRecordset(
        "SELECT ExerciseNumber, ExerciseName, BaseCalories, Delta FROM Exercises "
        "WHERE ExerciseNumber = ?",
        db::RecordsetType::Snapshot, {number});
    if (rs.eof()) {
        return std::nullopt;
    }
    return typeOf(rs);
}

std::optional<std::int32_t> exerciseTypeNamed(const std::string& name) {
    // Among types of the same name the lowest number wins, which keeps the choice the same from
    // call to call.
    const auto number = shell::gProfilesDb.scalar(
        "SELECT ExerciseNumber FROM Exercises WHERE ExerciseName = ? "
        "ORDER BY ExerciseName, ExerciseNumber LIMIT 1",
        {name});
    if (number.isNull()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(number.toInteger());
}

std::int32_t addExerciseType(const std::string& name, double baseCalories) {
    auto transaction = shell::gProfilesDb.transaction();
    // The highest number and the insert share one transaction, so the number belongs to the state
    // the row is added to. Numbers 1, 2 and 7 give 8; an empty table gives 0 + 1 = 1.
    const auto number = static_cast<std::int32_t>(
        shell::gProfilesDb.scalar("SELECT COALESCE(MAX(ExerciseNumber), 0) + 1 FROM Exercises")
            .toInteger());
    shell::gProfilesDb.execute(
        "INSERT INTO Exercises (ExerciseNumber, ExerciseName, BaseCalories, Delta) "
        "VALUES (?, ?, ?, 0)",
        {number, name, baseCalories});
    transaction.commit();
    return number;
}

void deleteExerciseType(std::int32_t number) {
    shell::gProfilesDb.execute("DELETE FROM Exercises WHERE ExerciseNumber = ?", {number});
}

void addExerciseEntry(const ExerciseEntry& e) {
    // The values are bound by position, so their order must follow the column list; a new column
    // needs its name, its mark and its value at the same place.
    shell::gProfilesDb.execute(
        "INSERT INTO UserExerLog (UserID, ExerciseID, ExerciseName, ExerDate, \"Present Weight\", "
        "Duration, TargetCalories, HeartRate, Sets, W, C, Distance, Repetitions, Calories, "
        "TargetDuration) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        db::Params(std::vector<basic::Variant>{
            static_cast<int>(shell::gUserID), e.exerciseId, e.exerciseName, e.date, e.presentWeight,
            e.duration, e.targetCalories, e.heartRate, e.sets, e.warmUp, e.coolDown, e.distance,
            e.repetitions, e.calories, e.targetDuration}));
}

std::int32_t caloriesOfDay(basic::Date day) {
    return static_cast<std::int32_t>(
        shell::gProfilesDb
            .scalar("SELECT COALESCE(SUM(Calories), 0) FROM UserExerLog WHERE UserID = ? AND "
                    "ExerDate = ?",
                    {static_cast<int>(shell::gUserID), day})
            .toInteger());
}

std::string exerciseLogQuery() {
    return "SELECT * FROM UserExerLog WHERE UserID = " + std::to_string(shell::gUserID) +
           " ORDER BY ExerDate DESC";
}

bool isUnratedExercise(const std::string& name) {
    // front() on an empty string is undefined, hence the test before it.
    return !name.empty() && name.front() == '*';
}

void showUnratedExerciseNotice() {
    ui::msgBox(
        "Exercises with an * in front of them do not have a calorie burn off calculate function "
        "because of variables in individual method and intensity.  If you know the calorie "
        "burn-off rate for you for this exercise and would like to record it, add it as a new "
        "exercise and enter the calorie burn-off rate when it asks you.",
        ui::Buttons::OK, ui::Icon::Information, "Exercises without calorie burn-offs");
}

}  // namespace tavora::trackers

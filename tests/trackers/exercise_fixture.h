/*
 * Prepares exercise recorder tests: SetUp() adds exercise types to the profiles database,
 * addLogRow() and logCount() write and count log rows directly, and openRecorder() and choose()
 * drive the screen. The database and the screens are shared globals, so the helpers work only
 * after SetUp() has run.
 */
#pragma once

#include <string>

#include "platform/ui/forms.h"
#include "trackers/frm_exercise2.h"
#include "trackers_fixture.h"

namespace tavora::testsupport {

// The medical fixture's signed-in profile (weight 150, target heart rate
// 120) with two exercise types of known rates added to the shipped ones.
class ExerciseRecorderTest : public MedicalTrackerTest {
  protected:
    // The base runs first, since the insert needs the database it sets up.
    void SetUp() override {
        MedicalTrackerTest::SetUp();
        shell::gProfilesDb.execute(
            "INSERT INTO Exercises (ExerciseNumber, ExerciseName, BaseCalories, Delta) VALUES "
            "(900, 'Test Run', 300, 2.5), (901, '*Test Yoga', 0, 0), (902, 'Test Walk', 200, 0)");
    }

    // The fixed values, such as weight 150 and heart rate 130, are the same in every row, so tests
    // can tell rows apart only by the arguments.
    void addLogRow(const std::string& date, const std::string& name, int id, int calories,
                   const std::string& duration = "00:30:00",
                   basic::Variant targetDuration = basic::Variant()) const {
        shell::gProfilesDb.execute(
            "INSERT INTO UserExerLog (UserID, ExerciseID, ExerciseName, ExerDate, "
            "\"Present Weight\", Duration, TargetCalories, HeartRate, Sets, W, C, Distance, "
            "Repetitions, Calories, TargetDuration) VALUES (?, ?, ?, ?, 150, ?, 250, 130, 3, 1, "
            "0, '2 mi', 12, ?, ?)",
            {userId, id, name, date, duration, calories, targetDuration});
    }
    // Counts the rows of all users, not just userId.
    int logCount() const {
        return static_cast<int>(
            shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserExerLog").toInteger());
    }

    // The cast to a reference throws std::bad_cast if the screen shown is of another type.
    static trackers::frmExercise2& openRecorder() {
        return dynamic_cast<trackers::frmExercise2&>(shell::screens().show("frmExercise2"));
    }
    void choose(trackers::frmExercise2& recorder, const std::string& name) {
        host.choose(recorder.sscExercises, name);
    }
};

}  // namespace tavora::testsupport

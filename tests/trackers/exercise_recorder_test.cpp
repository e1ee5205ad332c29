// The exercise log: the burn rule, the recorder's entry, recording and
// deleting, and the exercise types.
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "exercise_fixture.h"
#include "platform/db/fault_injection.h"
#include "shell/module3.h"
#include "trackers/exercise_rules.h"

namespace tavora::testsupport {
namespace {

using trackers::caloriesBurned;
using trackers::parseDuration;

TEST(BurnRule, CountsWholeMinutesAtTheWeightsRate) {
    struct Case {
        std::string weight;
        double base, delta;
        std::string duration;
        std::optional<std::int32_t> calories;
    };
    // In the 88.9 row the difference to 89 is -0.1, which counts as a full unit below: 300 - 2.5 =
    // 297.5, shown as 297. Rounding that difference to the nearest unit would give 300. In the -5
    // row 10 + 11 * -5 is -45, and the result stops at 0.
    for (const auto& c :
         std::vector<Case>{{"150", 300, 2.5, "00:45:00", 339},
                           {"150", 300, 0, "01:30:59", 450},  // 90 minutes: the seconds add nothing
                           {"150", 200, 0, "00:45:00", 150},  // Delta 0: BaseCalories per hour
                           {"88.9", 300, 2.5, "01:00:00", 297},  // one unit below 89
                           {"100", 10, -5, "01:00:00", 0},       // a negative rate burns nothing
                           {"150", 300.5, 0, "01:00:00", 300},   // the base rounds half to even
                           {"heavy", 300, 2.5, "00:45:00", std::nullopt}}) {
        const auto seconds = parseDuration(c.duration);
        // The duration must parse before it is dereferenced in the next statement, so a bad table
        // entry ends the test here.
        ASSERT_TRUE(seconds) << c.duration;
        EXPECT_EQ(caloriesBurned(c.weight, {c.base, c.delta}, *seconds), c.calories)
            << c.weight << " " << c.base << " " << c.delta << " " << c.duration;
    }
}

// A step that would pass either end is cut to that end and does not wrap: 23:30:00 plus an hour
// gives 23:59:59, and 00:30:00 minus an hour gives 00:00:00. The 00:59:00 row shows that minutes
// carry into the hour.
TEST(BurnRule, DurationStepsStayBetweenZeroAndTheLastSecondOfADay) {
    struct Case {
        std::string start;
        int step;
        std::string shown;
    };
    for (const auto& c : std::vector<Case>{{"00:30:00", -3600, "00:00:00"},
                                           {"00:59:00", 60, "01:00:00"},
                                           {"23:30:00", 3600, "23:59:59"},
                                           {"00:00:01", -1, "00:00:00"}}) {
        EXPECT_EQ(trackers::durationText(trackers::stepDuration(*parseDuration(c.start), c.step)),
                  c.shown);
    }
}

// The stored form is two digits for hours, minutes and seconds with colons between and nothing
// around them. 01:30:59 reads as 3600 + 1800 + 59 = 5459 seconds.
TEST(BurnRule, DurationsAreReadOnlyInTheirStoredForm) {
    const std::pair<const char*, int> read[] = {
        {"00:00:00", 0}, {"01:30:59", 5459}, {"23:59:59", trackers::kMaxDurationSeconds}};
    for (const auto& [text, seconds] : read) {
        EXPECT_EQ(parseDuration(text), seconds) << text;
    }
    // Several of these would pass a lenient number reader: signs, inner or outer blanks, single
    // digits and trailing text. 4294967296 is 2 to the 32nd power, so an hour count that wrapped
    // at 32 bits would come out as 0 and look valid.
    for (const char* refused :
         {"24:00:00", "00:60:00", "00:00:60", "1:30", "1:2:3", " 1: +2:-0", "4294967296:00:00",
          "-1:00:00", "+1:00:00", "-0:00:00", "00:-0:00", "0 :00:00", " 00:30:00", "00:30:00 ",
          "00:30:00x", "0a:00:00", "00-30-00", ""}) {
        EXPECT_FALSE(parseDuration(refused)) << "\"" << refused << "\"";
    }
}

// Extreme input is held at fixed limits before or after the sum, so no conversion overflows. With
// 1e30 as the weight the hour costs 300 + 32767 * 2.5 = 82217.5, given as 82217. With 1e30 as the
// delta the result stops at INT32_MAX.
TEST(BurnRule, AbsurdWeightsAndRatesGiveBoundedCalories) {
    struct Case {
        std::string weight;
        double delta;
        std::int32_t calories;
    };
    for (const auto& c :
         std::vector<Case>{{"1e30", 2.5, 82217},  // the weight counts as 32767 units above 89
                           {"-1e30", 2.5, 0},  // and as 32768 below: a negative rate burns nothing
                           {"150", 1e30, INT32_MAX}}) {  // a rate beyond every whole number
        EXPECT_EQ(caloriesBurned(c.weight, {300, c.delta}, 3600), c.calories) << c.weight;
    }
}

// With no log row to copy from, the entry takes fixed starting values, among them 00:45:00 and a
// target of 200 calories. Other tests rely on these, for instance the spin counts in the recording
// test.
TEST_F(ExerciseRecorderTest, NewProfileLoadsTheDefaults) {
    auto& recorder = openRecorder();
    EXPECT_EQ(recorder.txtHeartRate.text(), "125");
    EXPECT_EQ(recorder.txtDuration.text(), "00:45:00");
    EXPECT_EQ(recorder.txtDistance.text(), "0");
    EXPECT_EQ(recorder.txtReps.text(), "0");
    EXPECT_EQ(recorder.txtSets.text(), "0");
    EXPECT_EQ(recorder.txtTrgtCals.text(), "200");
    EXPECT_EQ(recorder.txtTrgtDuration.text(), "30");
    EXPECT_EQ(recorder.txtCaloriesToday.text(), "0");
    EXPECT_EQ(recorder.lblCurrentWeight.caption(), "150");
    EXPECT_EQ(recorder.lblBMI.caption().empty(), false);
    EXPECT_EQ(shell::gScreenMode, "EC");
    EXPECT_EQ(recorder.grdExercise.caption(), "Exercises Recorded by " + shell::gUserName);
    EXPECT_TRUE(menu("mnuAddNewExercise").enabled());
    EXPECT_TRUE(menu("mnuDeleteSelectedExercise").enabled());
}

// At the screen's narrowest (its design width) the entry panel and the
// figures strip hold every control whole, none over another.
TEST_F(ExerciseRecorderTest, EntryPanelAndFiguresStripHoldTheirControlsAtTheNarrowest) {
    auto& recorder = openRecorder();
    // The layout is only tested at its tightest if the screen really is this narrow, so a wider
    // one stops the test.
    ASSERT_LE(recorder.scaleWidth(), 9540);
    EXPECT_GE(recorder.pctGramInfoBack.top(),
              recorder.pctExerciseInfo.top() + recorder.pctExerciseInfo.height());
    EXPECT_GE(recorder.grdExercise.top(),
              recorder.pctGramInfoBack.top() + recorder.pctGramInfoBack.height());
    // The casts give both panels one pointer type, which the braced list needs to deduce its
    // element type.
    for (const ui::Control* panel : {static_cast<const ui::Control*>(&recorder.pctExerciseInfo),
                                     static_cast<const ui::Control*>(&recorder.pctGramInfoBack)}) {
        std::vector<const ui::Control*> shown;
        for (const auto* control : recorder.controlsIn(panel)) {
            // Hidden controls are left out, since they may share a place with a shown one without
            // covering it on screen.
            if (control->visible()) {
                shown.push_back(control);
            }
        }
        // Without a minimum count an empty panel would pass the checks below with nothing
        // compared.
        ASSERT_GT(shown.size(), 5U) << panel->name();
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const auto* a = shown[i];
            EXPECT_GE(a->left(), 0) << a->name();
            EXPECT_LE(a->left() + a->width(), panel->width()) << a->name() << " inside";
            EXPECT_LE(a->top() + a->height(), panel->height()) << a->name() << " inside";
            // Starting at i + 1 compares each pair once and keeps a control from being compared
            // with itself.
            for (std::size_t j = i + 1; j < shown.size(); ++j) {
                const auto* b = shown[j];
                // Two rectangles are apart when one ends at or before the start of the other,
                // across or down. Touching edges count as apart: a control at left 0 with width
                // 100 does not overlap one at left 100.
                const bool apart =
                    a->left() + a->width() <= b->left() || b->left() + b->width() <= a->left() ||
                    a->top() + a->height() <= b->top() || b->top() + b->height() <= a->top();
                EXPECT_TRUE(apart) << a->name() << " over " << b->name();
            }
        }
    }
}

TEST_F(ExerciseRecorderTest, ShowsTheIntakeBalancerAndRatings) {
    // Eight days from a week ago to today get 2000 calories each, so the balance is eight times
    // the gap between 2000 and the target. Today's row alone has a rating here; the earlier ones
    // hold Null.
    for (int day = -7; day <= 0; ++day) {
        shell::gProfilesDb.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, Calories, GlycemicRating) VALUES (?, ?, "
            "2000, ?)",
            {userId, today(day), day == 0 ? basic::Variant("3") : basic::Variant()});
    }
    // The extra rows of today carry 0 calories, so they vary the ratings without moving the
    // calorie balance. One rating is text that is no number and the other is negative.
    shell::gProfilesDb.execute(
        "INSERT INTO UserRecorder (UserID, ConDate, Calories, GlycemicRating) VALUES (?, ?, 0, "
        "'Not Rated'), (?, ?, 0, '-5')",
        {userId, today(), userId, today()});
    // With the existing targets set to 0, the total of 12 expected below has to come from the
    // February row, although the March row is newer: its target is NULL and is passed over.
    shell::gProfilesDb.execute("UPDATE UserProfile SET PRTarget = 0");
    shell::gProfilesDb.execute(
        "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR, PRTarget) "
        "VALUES (?, '2026-02-01', 2000, 150, 120, 12), (?, '2026-03-01', 2000, 150, 120, NULL)",
        {userId, userId});
    auto& recorder = openRecorder();
    EXPECT_EQ(recorder.lblPoints.caption(), "2");
    EXPECT_EQ(recorder.lblPointsTotal.caption(), "12");
    struct Case {
        double target;
        std::string balance, word;
        ui::Color colour;
    };
    // A target of 1800 gives 8 * 200 = 1600 eaten over the target, a debit in red; 2100 gives 8 *
    // 100 = 800 left over, a credit in green. The figure is shown without a sign, so the word
    // carries the direction. A balance of 0 reads as a credit but keeps the red colour.
    for (const auto& c : std::vector<Case>{{1800, "1600", "Debit:", ui::rgb(255, 0, 0)},
                                           {2100, "800", "Credit:", ui::rgb(0, 192, 0)},
                                           {2000, "0", "Credit:", ui::rgb(255, 0, 0)}}) {
        auto& cursor = *shell::gUserProfile2Rs;
        // The target is changed through the shared profile cursor, in the order edit, set, update.
        // The screen shows the new balance only after subInitialize has run again.
        cursor.edit();
        cursor.setField("TargetCal", c.target);
        cursor.update();
        recorder.subInitialize();
        EXPECT_EQ(recorder.lblCalorieBank.caption(), c.balance) << c.target;
        EXPECT_EQ(recorder.Label18.caption(), c.word) << c.target;
        EXPECT_EQ(recorder.lblCalorieBank.foreColor(), c.colour) << c.target;
    }
}

TEST_F(ExerciseRecorderTest, ProfileWithRowsLoadsTheNewestRow) {
    addLogRow(today(-3), "Test Run", 900, 200, "00:20:00", 40);
    addLogRow(today(-1), "Test Run", 900, 250, "01:10:00");
    addLogRow(today(), "Test Run", 900, 120, "00:15:00", 10);
    // The row inserted last is moved to two days ago, so insertion order and date order differ.
    // The newest row by date is then yesterday's, with 250 calories and 01:10:00, and a recorder
    // that took the last inserted row would show 00:15:00.
    shell::gProfilesDb.execute("UPDATE UserExerLog SET ExerDate = ? WHERE Calories = 120",
                               {today(-2)});
    auto& recorder = openRecorder();
    EXPECT_EQ(recorder.txtDuration.text(), "01:10:00");
    EXPECT_EQ(recorder.sscExercises.text(), "Test Run");
    // The type is checked first because the next line dereferences it.
    ASSERT_TRUE(recorder.currentType());
    EXPECT_EQ(recorder.currentType()->number, 900);
    EXPECT_EQ(recorder.txtHeartRate.text(), "120");  // the profile's target heart rate
    EXPECT_EQ(recorder.txtCaloriesBurned.text(), "");
    EXPECT_EQ(recorder.txtTrgtDuration.text(), "0");  // written before TargetDuration
    EXPECT_EQ(recorder.txtDistance.text(), "2 mi");
    // Yesterday's row was logged with 250 calories, and that figure comes back as the target for
    // the next entry, while the burned calories stay blank until they are calculated.
    EXPECT_EQ(recorder.txtTrgtCals.text(), "250");
    EXPECT_EQ(recorder.txtSets.text(), "3");
    EXPECT_FALSE(recorder.calculated());
}

// Recording needs the calculated flag first and a duration above zero second. The steps build on
// one another: each leaves the entry in the state the next one starts from, so their order
// matters.
TEST_F(ExerciseRecorderTest, RecordRefusesInOrderAndStoresTheEntry) {
    auto& recorder = openRecorder();
    choose(recorder, "Test Run");
    struct Step {
        std::function<void()> change;
        std::string message;
    };
    const std::vector<Step> steps{
        {[] {}, "Enter Calories Burned or click Calculate before saving"},
        {[&] {
             // The entry opens at 00:45:00. Three minute steps down leave 00:42:00, and the hour
             // step then stops at zero. Calculate is pressed so that the flag check passes and the
             // duration check is the one that refuses.
             for (int i = 0; i < 3; ++i) {
                 recorder.spnMinutes.userSpin(false);
             }
             recorder.spnHours.userSpin(false);  // 00:00:00
             host.click(recorder.cmdCalculate);
         },
         "You must enter a duration greater then zero"},
        {[&] {
             recorder.spnMinutes.userSpin(true);  // 00:01:00: the edit clears the flag
         },
         "Enter Calories Burned or click Calculate before saving"},
    };
    for (const auto& step : steps) {
        step.change();
        host.expectMessage(step.message);
        host.click(recorder.cmdRecordExercise);
        host.verify();
        // A refusal must write nothing, so the log is still empty after each step.
        EXPECT_EQ(logCount(), 0);
    }
    // The last step left 00:01:00; 44 more minutes bring it back to 00:45:00, for which Test Run
    // at weight 150 burns 339.
    for (int i = 0; i < 44; ++i) {
        recorder.spnMinutes.userSpin(true);
    }
    recorder.txtDistance.setText("");
    host.click(recorder.cmdCalculate);
    EXPECT_EQ(recorder.txtCaloriesBurned.text(), "339");
    host.click(recorder.cmdRecordExercise);
    EXPECT_EQ(logCount(), 1);
    // A successful save clears the flag, so a second click on Record needs a new calculation and
    // cannot store the same figure again.
    EXPECT_FALSE(recorder.calculated());
    EXPECT_EQ(recorder.txtCaloriesToday.text(), "339");
    auto row = shell::gProfilesDb.openRecordset("SELECT * FROM UserExerLog");
    // An empty distance is stored as one blank, not as an empty string or Null.
    EXPECT_EQ(row["Distance"].toText(), " ");
    EXPECT_EQ(row["Duration"].toText(), "00:45:00");
    EXPECT_EQ(row["ExerciseID"].toInteger(), 900);
    EXPECT_EQ(row["Calories"].toInteger(), 339);
    EXPECT_TRUE(row["Repetitions"].isNumber());
    EXPECT_EQ(recorder.grdExercise.rowCount(), 1);
}

// A calculated figure belongs to one exercise and one duration. Any of the four changes below must
// drop it, or the log would take calories worked out for something else.
TEST_F(ExerciseRecorderTest, ChangingTheExerciseClearsTheCalculation) {
    // Rows newest first: Test Walk 01:30, Test Run 00:30.  The recorder opens
    // with the newest row's duration.
    addLogRow(today(-1), "Test Walk", 902, 300, "01:30:00");
    addLogRow(today(-2), "Test Run", 900, 226, "00:30:00");
    // The calories are what a new calculation gives after the change. Test Walk for 01:30:00 is
    // 200 * 1.5 = 300; Test Run for 00:30:00 is 452.5 / 2 = 226.25, stored as 226. Both differ
    // from the 678 shown before the change, so a stale figure would be noticed.
    const struct {
        const char* change;
        std::function<void(trackers::frmExercise2&)> make;
        std::string exercise;
        std::int64_t calories;
    } cases[] = {
        {"another exercise chosen", [&](auto& r) { choose(r, "Test Walk"); }, "Test Walk", 300},
        {"duration spun down", [](auto& r) { r.spnHours.userSpin(false); }, "Test Run", 226},
        {"row of another exercise picked", [](auto& r) { r.grdExercise.userSelectRow(0); },
         "Test Walk", 300},
        {"row of another duration picked", [](auto& r) { r.grdExercise.userSelectRow(1); },
         "Test Run", 226},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        auto& recorder = openRecorder();
        // The screen opens on Test Walk, the newest row, so Test Run is chosen first; the duration
        // of 01:30:00 stays. 452.5 * 1.5 is 678.75, shown as 678.
        choose(recorder, "Test Run");
        host.click(recorder.cmdCalculate);
        ASSERT_EQ(recorder.txtCaloriesBurned.text(), "678");  // Test Run for 01:30:00
        c.make(recorder);
        EXPECT_FALSE(recorder.calculated());
        EXPECT_EQ(recorder.txtCaloriesBurned.text(), "0");
        // The first click on Record is refused because the flag is down; after Calculate the
        // second one goes through.
        host.expectMessage("Enter Calories Burned or click Calculate before saving");
        host.click(recorder.cmdRecordExercise);
        host.verify();
        host.click(recorder.cmdCalculate);
        host.click(recorder.cmdRecordExercise);
        // The two prepared rows are dated before today, so a row with today's date is the one just
        // recorded.
        auto stored = shell::gProfilesDb.openRecordset(
            "SELECT ExerciseName, Calories FROM UserExerLog WHERE ExerDate = ?",
            db::RecordsetType::Snapshot, {today()});
        ASSERT_FALSE(stored.eof());
        EXPECT_EQ(stored["ExerciseName"].toText(), c.exercise);
        EXPECT_EQ(stored["Calories"].toInteger(), c.calories);
        // Today's row is removed and the screen unloaded so that the next case opens on the Test
        // Walk row again. Left in place, the recorded row would be the newest and supply its own
        // exercise and duration.
        shell::gProfilesDb.execute("DELETE FROM UserExerLog WHERE ExerDate = ?", {today()});
        recorder.unload();
    }
}

// Choosing a starred exercise brings up a notice but does not count as a calculation. Record still
// refuses until Calculate has run, and then a figure of 0 is accepted: the flag decides, not the
// amount.
TEST_F(ExerciseRecorderTest, UnratedExerciseIsRecordedWithNoCalories) {
    auto& recorder = openRecorder();
    host.expectMessageStartingWith("Exercises with an * in front of them");
    choose(recorder, "*Test Yoga");
    host.verify();
    host.expectMessage("Enter Calories Burned or click Calculate before saving");
    host.click(recorder.cmdRecordExercise);
    host.verify();
    EXPECT_EQ(logCount(), 0);
    host.click(recorder.cmdCalculate);
    host.click(recorder.cmdRecordExercise);
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT Calories FROM UserExerLog").toInteger(), 0);
}

// The total starts at 30000 + 2000 = 32000, just under the signed 16-bit limit of 32767, and the
// second recording takes it beyond.
TEST_F(ExerciseRecorderTest, DayTotalGoesPastSixteenBits) {
    addLogRow(today(), "Test Run", 900, 30000);
    addLogRow(today(), "Test Run", 900, 2000);
    auto& recorder = openRecorder();
    EXPECT_EQ(recorder.txtCaloriesToday.text(), "32000");
    choose(recorder, "Test Run");
    host.click(recorder.cmdCalculate);
    host.click(recorder.cmdRecordExercise);
    EXPECT_EQ(recorder.txtCaloriesToday.text(), "32226");  // 00:30:00 of the newest row
    recorder.txtDistance.setText("5 km");
    // Twenty hour steps on top of 00:30:00 give 20:30:00, and 452.5 * 20.5 is 9276.25, stored as
    // 9276. The day total becomes 32226 + 9276 = 41502.
    for (int i = 0; i < 20; ++i) {
        recorder.spnHours.userSpin(true);
    }
    host.click(recorder.cmdCalculate);
    host.click(recorder.cmdRecordExercise);
    EXPECT_EQ(recorder.txtDuration.text(), "20:30:00");
    EXPECT_EQ(recorder.txtCaloriesToday.text(), std::to_string(32226 + 9276));
}

// When the write fails, the total must not include the row that was not stored, and the flag must
// stay up so that the user can press Record again without recalculating.
TEST_F(ExerciseRecorderTest, FailedInsertKeepsLogTotalAndFlag) {
    addLogRow(today(), "Test Run", 900, 100);
    auto& recorder = openRecorder();
    host.click(recorder.cmdCalculate);
    {
        // The fault lives for this block only, so the checks after it run against a database that
        // works normally.
        db::ScopedWriteFault fault(1);
        host.expectMessageStartingWith("Error 3051");
        host.click(recorder.cmdRecordExercise);
        host.verify();
    }
    EXPECT_EQ(logCount(), 1);
    EXPECT_EQ(recorder.txtCaloriesToday.text(), "100");
    EXPECT_TRUE(recorder.calculated());
}

TEST_F(ExerciseRecorderTest, NumberChecksPutZeroBack) {
    auto& recorder = openRecorder();
    // The box pointers refer to controls of the open recorder, so the recorder has to stay loaded
    // while the table is used.
    struct Case {
        ui::TextBox* box;
        std::string typed;
        std::string message;
    };
    for (const auto& c : std::vector<Case>{
             {&recorder.txtTrgtDuration, "",
              "Target Duration entry must be a positive whole number"},
             {&recorder.txtTrgtDuration, "-5",
              "Target Duration entry must be a positive whole number"},
             {&recorder.txtHeartRate, "fast", "Heart Rate entry must be a positive whole number"},
             {&recorder.txtReps, "", "Repetitions entry must be a positive whole number"}}) {
        // The message is queued before the text is set because the check runs inside setText. An
        // empty entry is refused just like a negative or a non-numeric one.
        host.expectMessage(c.message);
        c.box->setText(c.typed);
        host.verify();
        EXPECT_EQ(c.box->text(), "0");
    }
    recorder.txtTrgtDuration.setText("12.5");
    EXPECT_EQ(recorder.txtTrgtDuration.text(), "12.5");
    // The program ends with the changed entry: it asks first.
    host.expectMessage("Would you like to save the changes to the exercise entry?", ui::Answer::No);
}

// The deletion mixes a row of today with one of last week. Only the calories of today's row may
// come off the total; taking off the 400 as well would bring it below zero.
TEST_F(ExerciseRecorderTest, DeleteLowersTheDayTotalByEachRowsOwnCalories) {
    addLogRow(today(), "Test Run", 900, 100);
    addLogRow(today(), "Test Run", 900, 150);
    addLogRow(today(-7), "Test Run", 900, 400);
    auto& recorder = openRecorder();
    ASSERT_EQ(recorder.txtCaloriesToday.text(), "250");
    auto& grid = recorder.grdExercise;
    // With nothing selected the delete ends in a message and changes no row.
    host.expectMessage("No entry was selected for deletion.");
    host.chooseMenu(menu("mnuDeleteSelectedExercise"));
    host.verify();
    // Rows are newest first: the two of today, then last week's.
    grid.userSelectRow(0);
    // The second argument adds the row to the selection instead of replacing it.
    grid.userSelectRow(2, true);
    host.chooseMenu(menu("mnuDeleteSelectedExercise"));
    EXPECT_EQ(logCount(), 1);
    // The two rows of today share a date, so the test does not assume which of them came first in
    // the grid. It reads the surviving row and expects the total to equal that row's calories, 100
    // or 150.
    const auto left = shell::gProfilesDb.scalar("SELECT Calories FROM UserExerLog").toInteger();
    EXPECT_EQ(recorder.txtCaloriesToday.text(), std::to_string(left));  // the other row of today
    EXPECT_TRUE(grid.selBookmarks().empty());
}

// A failure at any write of the delete leaves the file, the grid, its
// selection and the bound rows as they were; the same delete then works.
TEST_F(ExerciseRecorderTest, FailedDeleteKeepsEveryRowAndTheTotalAndCanBeTriedAgain) {
    addLogRow(today(), "Test Run", 900, 100);
    addLogRow(today(), "Test Run", 900, 150);
    auto& recorder = openRecorder();
    auto& grid = recorder.grdExercise;
    grid.userSelectRow(0);
    grid.userSelectRow(1, true);
    // Failing at the third write matters most: both rows are already deleted by then, and the
    // failed commit has to bring them back.
    for (int failing : {1, 2, 3}) {  // each row's delete, then the commit
        SCOPED_TRACE(failing);
        {
            db::ScopedWriteFault fault(failing);
            // The routine is run by name, so the error reaches the test as an exception and can be
            // checked directly.
            EXPECT_THROW(mainwindow::mainRoutines().run("frmExercise2.subDeleteRecord"),
                         basic::Error);
            // This proves that the delete really got as far as the chosen write; otherwise the
            // checks below would pass without testing a failure there.
            EXPECT_TRUE(fault.fired());
        }
        EXPECT_EQ(logCount(), 2);
        EXPECT_EQ(grid.rowCount(), 2);
        EXPECT_EQ(recorder.datUserExercise.recordset().recordCount(), 2);
        EXPECT_EQ(grid.selBookmarks().size(), 2U);
        EXPECT_EQ(recorder.txtCaloriesToday.text(), "250");
    }
    // The rows are not selected again: the retry works from the selection that the failed attempts
    // left in place.
    mainwindow::mainRoutines().run("frmExercise2.subDeleteRecord");
    EXPECT_EQ(logCount(), 0);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(recorder.txtCaloriesToday.text(), "0");
}

TEST_F(ExerciseRecorderTest, RowSelectionFillsTheEntryForToday) {
    addLogRow(today(-7), "Test Run", 900, 400, "00:50:00", 25);
    auto& recorder = openRecorder();
    // The date is moved away from today first, so the check after the selection shows that picking
    // a row sets it to today, not to the row's own date and not to the date entered before.
    recorder.ssdExerDate.setDate(basic::today().addDays(-3));
    recorder.grdExercise.userSelectRow(0);
    EXPECT_EQ(recorder.ssdExerDate.date(), basic::today());
    EXPECT_EQ(recorder.txtDuration.text(), "00:50:00");
    EXPECT_EQ(recorder.txtTrgtDuration.text(), "25");
    EXPECT_TRUE(recorder.chkWarmUp.isChecked());
    EXPECT_FALSE(recorder.chkCoolDown.isChecked());
    host.click(recorder.cmdCalculate);
    host.click(recorder.cmdRecordExercise);
    // The prepared row is a week old, so today's date as the latest one shows that the new entry
    // was saved under today.
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT MAX(ExerDate) FROM UserExerLog").toText(), today());
}

// The unreadable row is the newest, so it is met twice: on opening and when it is picked in the
// grid. Each time the error is shown and the duration box keeps what it had, 00:45:00 at first and
// 00:50:00 later.
TEST_F(ExerciseRecorderTest, UnreadableStoredDurationsAreReportedNotReplaced) {
    for (const char* stored : {"4294967296:00:00", "1:2:3", " 1: +2:-0"}) {
        shell::gProfilesDb.execute("DELETE FROM UserExerLog");
        addLogRow(today(-7), "Test Run", 900, 400, "00:50:00");
        addLogRow(today(), "Test Run", 900, 100, stored);
        host.expectMessage("Error 13 Type mismatch in subInitialize");
        auto& recorder = openRecorder();
        host.verify();
        EXPECT_EQ(recorder.txtDuration.text(), "00:45:00") << stored;
        // Row 1 is the older, readable one. It puts a value other than the default in the box, so
        // the last check can tell a kept duration from one reset to 00:45:00.
        recorder.grdExercise.userSelectRow(1);
        ASSERT_EQ(recorder.txtDuration.text(), "00:50:00") << stored;
        host.expectMessage("Error 13 Type mismatch in grdExercise");
        recorder.grdExercise.userSelectRow(0);
        host.verify();
        EXPECT_EQ(recorder.txtDuration.text(), "00:50:00") << stored;
        recorder.unload();
    }
}

// Called directly, the cursor routine throws; opening the screen turns the missing row into a
// single message and still loads. The figures taken from the profile stay blank, while the heart
// rate falls back to 125.
TEST_F(ExerciseRecorderTest, ProfileWithoutAProfileRowIsToldOnceAndShowsNoFigures) {
    shell::gProfilesDb.execute("DELETE FROM UserProfile WHERE UserID = ?", {userId});
    EXPECT_THROW(shell::Module3::subPointProfileCursor(), basic::Error);
    host.expectMessage("Error 3021 No current record. in subInitialize");
    auto& recorder = openRecorder();
    host.verify();
    EXPECT_EQ(recorder.lblCalorieBank.caption(), "");
    EXPECT_EQ(recorder.lblCurrentWeight.caption(), "");
    EXPECT_EQ(recorder.txtHeartRate.text(), "125");
}

TEST_F(ExerciseRecorderTest, RightButtonPopsUpOnlyTheExerciseItem) {
    auto& recorder = openRecorder();
    host.mouseDown(recorder.grdExercise, ui::mouse::Left);
    EXPECT_TRUE(host.popups().empty());
    // The popup keeps this menu name on the exercise grid too; which item the user can pick is
    // decided by the items' visibility, checked below.
    host.expectPopup("mnuDeleteSelectedFood", "");
    host.mouseDown(recorder.grdExercise, ui::mouse::Right);
    host.verify();
    EXPECT_TRUE(menu("mnuDeleteExercise").visible());
    EXPECT_FALSE(menu("mnuDeleteMedicalStatistic").visible());
    EXPECT_FALSE(menu("mnuDeleteThisFood").visible());
}

TEST_F(ExerciseRecorderTest, ExerciseTypesAreAddedOnceAndDeletedByNumber) {
    auto& recorder = openRecorder();
    // The highest number is read before anything is added, because a new type is expected to get
    // the next one.
    const auto highest =
        shell::gProfilesDb.scalar("SELECT MAX(ExerciseNumber) FROM Exercises").toInteger();
    // Names are compared without regard to case, and the message shows the name as stored, not as
    // typed.
    host.expectInput("test RUN");
    host.expectMessage("\"Test Run\" is already in the list of exercises.");
    host.chooseMenu(menu("mnuAddNewExercise"));
    host.verify();
    host.expectInput("Rowing").expectInput("");
    host.click(recorder.cmdAddExercise);
    EXPECT_EQ(shell::gProfilesDb
                  .scalar("SELECT ExerciseNumber FROM Exercises WHERE ExerciseName = 'Rowing'")
                  .toInteger(),
              highest + 1);
    // Two types of one name from an older list: the one chosen is deleted.
    shell::gProfilesDb.execute(
        "INSERT INTO Exercises (ExerciseNumber, ExerciseName, BaseCalories, Delta) VALUES "
        "(950, 'Twin', 100, 0), (951, 'Twin', 200, 0)");
    // The rows were inserted behind the screen's back, so the list has to be read again before it
    // can offer them.
    recorder.subInitialize();
    int second = -1;
    for (int i = 0; i < recorder.sscExercises.listCount(); ++i) {
        // Both entries show the name Twin; the number kept as item data is the only thing that
        // tells them apart. A delete by name would remove both and leave nothing for the check for
        // 950.
        if (recorder.sscExercises.itemData(i) == 951) {
            second = i;
        }
    }
    ASSERT_GE(second, 0);
    host.choose(recorder.sscExercises, second);
    EXPECT_EQ(recorder.currentType()->number, 951);
    host.click(recorder.cmdDelete);
    EXPECT_EQ(shell::gProfilesDb
                  .scalar("SELECT ExerciseNumber FROM Exercises WHERE "
                          "ExerciseName = 'Twin'")
                  .toInteger(),
              950);
    EXPECT_EQ(recorder.sscExercises.text(), "Select Exercise");
    EXPECT_FALSE(recorder.currentType());
}

// Delete removes the exercise type the list shows, however it came to be
// shown: chosen in the list, or named by a log row picked by its selector
// (while the list's own choice is another type).  No question is asked; the
// list is read again and shows "Select Exercise".  With "Select Exercise"
// shown, or the name of a log row whose type is gone, nothing happens.
TEST_F(ExerciseRecorderTest, DeleteRemovesTheTypeTheListShows) {
    enum class Shown { Chosen, LogRow, AfterADelete };
    struct Case {
        const char* name;
        Shown how;
        const char* logRowName;  // the log row picked for Shown::LogRow
        const char* deleted;     // nullptr: nothing is deleted
    };
    const Case cases[] = {
        {"chosen in the list", Shown::Chosen, nullptr, "Test Walk"},
        {"a log row picked by its selector", Shown::LogRow, "Test Walk", "Test Walk"},
        {"Select Exercise shown", Shown::AfterADelete, nullptr, nullptr},
        {"a log row of a type no longer there", Shown::LogRow, "Old Swim", nullptr},
    };
    // The first log row names an existing type. The second has number 999, for which no type is
    // prepared, so picking it shows a name that Delete cannot match.
    addLogRow(today(-1), "Test Walk", 902, 200);
    addLogRow(today(-2), "Old Swim", 999, 300);
    const auto typeCount = [] {
        return shell::gProfilesDb.scalar("SELECT COUNT(*) FROM Exercises").toInteger();
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Earlier cases delete Test Walk or Test Run, so both are put back before each opening; a
        // type that is still there is left alone.
        shell::gProfilesDb.execute(
            "INSERT OR IGNORE INTO Exercises (ExerciseNumber, ExerciseName, BaseCalories, Delta) "
            "VALUES (900, 'Test Run', 300, 2.5), (902, 'Test Walk', 200, 0)");
        auto& recorder = openRecorder();
        // Test Run becomes the list's own choice. In the log row cases this is the type that a
        // delete based on the choice, not on the shown name, would remove by mistake.
        choose(recorder, "Test Run");
        if (c.how == Shown::Chosen) {
            choose(recorder, "Test Walk");
        } else if (c.how == Shown::LogRow) {
            for (int row = 0; row < recorder.grdExercise.rowCount(); ++row) {
                if (recorder.grdExercise.rowField(row, "ExerciseName").toText() == c.logRowName)
                    recorder.grdExercise.userSelectRow(row);
            }
            ASSERT_EQ(recorder.sscExercises.text(), c.logRowName);
        } else {
            // This first delete removes Test Run and only sets the scene. The counts are taken
            // after it, so the click under test has to leave them unchanged.
            host.click(recorder.cmdDelete);
            ASSERT_EQ(recorder.sscExercises.text(), "Select Exercise");
        }
        // Type count, list length and shown text are taken just before the click, so both outcomes
        // can be measured against them.
        const auto before = typeCount();
        const auto listed = recorder.sscExercises.listCount();
        const std::string shown = recorder.sscExercises.text();
        host.click(recorder.cmdDelete);
        host.verify();
        EXPECT_EQ(typeCount(), before - (c.deleted ? 1 : 0));
        if (c.deleted) {
            EXPECT_EQ(
                shell::gProfilesDb
                    .scalar("SELECT COUNT(*) FROM Exercises WHERE ExerciseName = ?", {c.deleted})
                    .toInteger(),
                0);
            EXPECT_EQ(recorder.sscExercises.listCount(), listed - 1) << "the list is read again";
            EXPECT_EQ(recorder.sscExercises.text(), "Select Exercise");
            EXPECT_FALSE(recorder.currentType());
        } else {
            EXPECT_EQ(recorder.sscExercises.listCount(), listed);
            EXPECT_EQ(recorder.sscExercises.text(), shown);
        }
        recorder.unload();
    }
}

}  // namespace
}  // namespace tavora::testsupport

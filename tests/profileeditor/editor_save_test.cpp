/*
 * Runs the profile editor from a stored profile to its saved rows, and checks what a save leaves
 * in Users, UserProfile, UserNutrLvl and Measurements and in the shell's shared state. A test
 * stores a profile, opens the editor on it, changes boxes as a user would, calls saveAndExit and
 * reads the tables back with SQL. isLoaded tells the outcome: false once a save went through, true
 * when it was refused or failed. A message has to be expected on host before the action that
 * raises it. The tests share gProfilesDb, gUserID and gSampleProfile, so the order of steps inside
 * a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "editor_fixture.h"
#include "platform/db/fault_injection.h"
#include "profileeditor/editor_texts.h"
#include "shell/module3.h"
#include "shell/shared_state.h"

namespace tavora::profileeditor::testing {
namespace {

// Turns a yyyy-mm-dd literal into a date, "2026-03-05" into 2026, 3 and 5, so that one literal can
// serve the date box, the query and the failure text.
basic::Date dayOf(const char* iso) {
    int year = 0, month = 0, day = 0;
    std::sscanf(iso, "%d-%d-%d", &year, &month, &day);
    return basic::Date::fromYmd(year, month, day);
}

class EditorSaveTest : public EditorFixture {
  protected:
    // The table and field names are joined into the SQL because identifiers can't be bound as
    // parameters; the user and the day are bound.
    std::int64_t rowsOn(const std::string& table, const std::string& dateField, std::int32_t id,
                        const char* day) {
        return count(
            "SELECT COUNT(*) FROM " + table + " WHERE UserID = ? AND " + dateField + " = ?",
            {id, dayOf(day)});
    }
    // Looks a target row up by user and code without a date. That is enough only while a user has
    // a single row per code, which the first test below checks by counting them.
    double level(std::int32_t id, int code, const char* field) {
        return value(std::string("SELECT ") + field +
                         " FROM UserNutrLvl WHERE UserID = ? AND NutrCode = ?",
                     {id, code})
            .toDouble();
    }
};

// Stored on 2026-01-02, the profile is then saved for 5 March twice and 6 March once. The second
// save on the 5th must reuse that day's row, so each of the three dates ends with one row in both
// dated tables.
TEST_F(EditorSaveTest, OneRowPerDayRewrittenOnTheSameDateAndAddedForANewOne) {
    const auto id = storeProfile();
    for (const char* day : {"2026-03-05", "2026-03-05", "2026-03-06"}) {
        auto* editor = openEditor(id);
        ASSERT_NE(editor, nullptr);
        editor->dtRecordDate.setDate(dayOf(day));
        editor->txtFirstname.setText(std::string("Ann ") + day);
        saveAndExit(*editor);
        // The form object is still read after it has closed, so unloading must not be taken to
        // mean that the pointer is gone.
        EXPECT_FALSE(editor->isLoaded()) << day;
    }
    for (const auto& [table, field] :
         {std::pair{"UserProfile", "ProfDate"}, std::pair{"Measurements", "MeasureDate"}}) {
        EXPECT_EQ(rowsOn(table, field, id, "2026-01-02"), 1) << table;
        EXPECT_EQ(rowsOn(table, field, id, "2026-03-05"), 1) << table;
        EXPECT_EQ(rowsOn(table, field, id, "2026-03-06"), 1) << table;
    }
    // Users has no row per day: the name of the last save replaces the earlier ones.
    EXPECT_EQ(value("SELECT FirstName FROM Users WHERE UserID = ?", {id}).toTextOrEmpty(),
              "Ann 2026-03-06");
    // The 18 are the eight calorie rows, the eight additional nutrients and codes 292 and 293 that
    // stored_case.cpp inserts. Three saves that each added rows would give 72.
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserNutrLvl WHERE UserID = ?", {id}), 18)
        << "target rows are rewritten, never added";
}

TEST_F(EditorSaveTest, RowsMatchThePickedDayWhateverTheTimeAndAnUnreadableDateNever) {
    const auto id = storeProfile();
    // Moves the only UserProfile row to the day the editor saves on, with a time of day. A match
    // on the full text would miss it and add a second row.
    shell::gProfilesDb.execute(
        "UPDATE UserProfile SET ProfDate = '2026-03-05 08:15:00' WHERE UserID = ?", {id});
    // A date that can't be read matches no day, so the save has to add a Measurements row and
    // leave this one as it is: two rows afterwards, one of them still 'soon'.
    shell::gProfilesDb.execute("UPDATE Measurements SET MeasureDate = 'soon' WHERE UserID = ?",
                               {id});
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    saveAndExit(*editor);
    ASSERT_FALSE(editor->isLoaded());
    EXPECT_EQ(count("SELECT COUNT(*) FROM UserProfile WHERE UserID = ?", {id}), 1)
        << "the row of the same day taken, its time of day aside";
    EXPECT_EQ(count("SELECT COUNT(*) FROM Measurements WHERE UserID = ?", {id}), 2);
    EXPECT_EQ(count("SELECT COUNT(*) FROM Measurements WHERE MeasureDate = 'soon'"), 1);
}

// The fibre amount and bars, and what each half row receives.
struct FiberCase {
    // Kept as text because it is typed into the box; the row of code 291 must then hold the same
    // number, hence the std::stod in the checks.
    const char* amount;
    const char* bars;
    double halfAmount;
    double halfBars;
};

class FiberTest : public EditorSaveTest, public ::testing::WithParamInterface<FiberCase> {};

// Box 3 feeds code 291 in full, while codes 292 and 293 each get half of it, rounded down. An
// amount of 25 gives 12.5 and so 12, 11.5 gives 5.75 and so 5, and 5 bars give 2.5 and so 2.
// Rounding to the nearest would store 6 for the 11.5 case.
TEST_P(FiberTest, HalvesAreRoundedDown) {
    const auto& c = GetParam();
    StoredCase custom;
    custom.dietType = "C";
    custom.program = 0;
    const auto id = storeProfile(custom);
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    editor->txtRDI[3].setText(c.amount);
    editor->txtRDIBars[3].setText(c.bars);
    saveAndExit(*editor);
    ASSERT_FALSE(editor->isLoaded());
    EXPECT_EQ(level(id, 291, "InputValue"), std::stod(c.amount));
    EXPECT_EQ(level(id, 291, "NutrLvl"), std::stod(c.bars));
    for (int code : {292, 293}) {
        EXPECT_EQ(level(id, code, "InputValue"), c.halfAmount) << code;
        EXPECT_EQ(level(id, code, "NutrLvl"), c.halfBars) << code;
    }
}

INSTANTIATE_TEST_SUITE_P(Amounts, FiberTest,
                         ::testing::Values(FiberCase{"25", "5", 12, 2},
                                           FiberCase{"11.5", "5", 5, 2},
                                           FiberCase{"14", "0", 7, 0}));

// With 650 calories of a 2100 target the stored percent is about 30.952, not 31. Measure box 9
// fills two columns, Waist and Abdomen, so both must read 34.
TEST_F(EditorSaveTest, PercentIsCaloriesOverTheTargetUnroundedAndTheWaistIsTheAbdomen) {
    const auto id = storeProfile();
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    editor->txtTarget[0].setText("2100");
    editor->txtCal[0].setText("650");
    editor->txtMeasure[9].setText("34");
    saveAndExit(*editor);
    ASSERT_FALSE(editor->isLoaded());
    EXPECT_DOUBLE_EQ(level(id, 204, "Percent"), 650.0 / 2100.0 * 100.0);
    EXPECT_EQ(level(id, 204, "InputValue"), 650);
    const db::Params today{id, basic::Date::fromYmd(2026, 3, 5)};
    EXPECT_EQ(value("SELECT Waist FROM Measurements WHERE UserID = ? AND MeasureDate = ?", today)
                  .toDouble(),
              34);
    EXPECT_EQ(value("SELECT Abdomen FROM Measurements WHERE UserID = ? AND MeasureDate = ?", today)
                  .toDouble(),
              34);
}

// Which program the save stores for the check boxes and the option on.
struct ProgramCase {
    const char* name;
    // When false, the test ticks the custom program box after choosing the option, and the custom
    // choice must win over that option.
    bool defaults;
    int option;
    const char* type;
    int program;
};

class ProgramSaveTest : public EditorSaveTest, public ::testing::WithParamInterface<ProgramCase> {};

// A default program is stored as type D with the option's index plus one, so option 1 gives 2 and
// option 4 gives 5; custom is type C with program 0. Opening the profile again checks the way
// back: the stored number must select the same option, or none for custom.
TEST_P(ProgramSaveTest, StoresTheOneNumbering) {
    const auto& c = GetParam();
    const auto id = storeProfile();
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    clickItem(*editor, frmEditProfile::ItemNutritionDefaults);
    host.click(editor->optDiet[c.option]);
    clickItem(*editor, frmEditProfile::ItemNutritionChoice);
    if (!c.defaults) {
        host.click(editor->chkCustomProgram);
    }
    saveAndExit(*editor);
    ASSERT_FALSE(editor->isLoaded());
    const db::Params today{id, basic::Date::fromYmd(2026, 3, 5)};
    EXPECT_EQ(value("SELECT DietType FROM UserProfile WHERE UserID = ? AND ProfDate = ?", today)
                  .toTextOrEmpty(),
              c.type);
    EXPECT_EQ(value("SELECT DietProgram FROM UserProfile WHERE UserID = ? AND ProfDate = ?", today)
                  .toInteger(),
              c.program);
    auto* again = openEditor(id);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->dietOption(), c.defaults ? std::optional<int>(c.option) : std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Programs, ProgramSaveTest,
                         ::testing::Values(ProgramCase{"defaults_30_40_30", true, 1, "D", 2},
                                           ProgramCase{"defaults_diabetic", true, 4, "D", 5},
                                           ProgramCase{"custom", false, 1, "C", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Boxes refused at the save: the first bad box's message, its page in front,
// nothing written.
struct RefusedCase {
    const char* name;
    std::function<void(frmEditProfile&)> change;
    std::string message;
    const char* page;
    std::string changeMessage = {};  // shown by the box's own check
};

class RefusedSaveTest : public EditorSaveTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedSaveTest, NothingIsWrittenAndTheBoxIsShown) {
    const auto& c = GetParam();
    const auto id = storeProfile();
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    // Taken after the editor has opened, so the comparison at the end covers only the change and
    // the refused save.
    const auto before = snapshot();
    if (!c.changeMessage.empty()) {
        // Some boxes object as soon as they change, so that message has to be expected before the
        // change. The verify after it settles this first message before the save's own is
        // expected; for the age case the same text must appear both times.
        host.expectMessage(c.changeMessage);
    }
    c.change(*editor);
    host.verify();
    host.expectMessage(c.message);
    saveAndExit(*editor);
    host.verify();
    EXPECT_TRUE(editor->isLoaded());
    EXPECT_EQ(editor->currentPage()->name(), c.page) << c.name;
    EXPECT_EQ(snapshot(), before) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Boxes, RefusedSaveTest,
    ::testing::Values(
        RefusedCase{"age over 120", [](frmEditProfile& e) { e.txtAge.setText("121"); },
                    "Age cannot exceed 120", "pctID", "Age cannot exceed 120"},
        RefusedCase{"weight letters under remain",
                    [](frmEditProfile& e) {
                        // Option 2 is the choice to remain at the same weight. It is ticked before
                        // the text is typed, so the current weight in box 0 is the one at fault,
                        // not the ideal weight in box 1.
                        e.chkWeightOption[2].setValue(true);
                        e.txtWeight[0].setText("heavy");
                    },
                    "Enter weight using decimals only.  For example, 120 1/2 lbs. would be "
                    "entered as 120.5 and .5 would be entered as 0.5.",
                    "pctWeight"},
        RefusedCase{"current weight below 20 lbs",
                    [](frmEditProfile& e) {
                        e.chkWeightOption[2].setValue(true);
                        // Just under the lower limit of 20; the ideal weight case below goes just
                        // over the upper one with 1500.5.
                        e.txtWeight[0].setText("19.9");
                    },
                    "Enter a weight from 20 to 1,500 lbs.", "pctWeight"},
        RefusedCase{"ideal weight above 1500 lbs",
                    [](frmEditProfile& e) {
                        e.chkWeightOption[1].setValue(true);
                        e.txtWeight[1].setText("1500.5");
                    },
                    "Enter a weight from 20 to 1,500 lbs.", "pctWeight"},
        RefusedCase{"absurd current weight",
                    [](frmEditProfile& e) {
                        e.chkWeightOption[2].setValue(true);
                        // This reads as a number, so it must get the range message and not the one
                        // about decimals.
                        e.txtWeight[0].setText("1e30");
                    },
                    "Enter a weight from 20 to 1,500 lbs.", "pctWeight"}),
    [](const auto& info) { return caseName(info.param.name); });

TEST_F(EditorSaveTest, AFailedWriteAnywhereLeavesTheDatabaseAsItWasAndTheEditorOpen) {
    const auto id = storeProfile();
    // Taken once before the loop, so all failing rounds are held against the same state, and a
    // leftover from one round would show in the next.
    const auto before = snapshot();
    // Users, UserProfile, eighteen target rows and Measurements, then the
    // commit.
    constexpr int kWrites = 22;
    // Fails each write in turn: rounds 1 to 21 hit a statement and round 22 the commit. Round 23
    // asks for a write that never comes, so the save succeeds, which proves that 22 is the full
    // count. A new write in the save needs kWrites raised.
    for (int nth = 1; nth <= kWrites + 1; ++nth) {
        auto* editor = openEditor(id);
        ASSERT_NE(editor, nullptr);
        // The two changes land in different tables, Users and Measurements, so a save undone only
        // in part would show in the snapshot.
        editor->txtFirstname.setText("Changed");
        editor->txtMeasure[9].setText("31");
        // Created after the editor has opened and its boxes are filled, so the count covers the
        // save's writes alone.
        db::ScopedWriteFault fault(nth);
        if (nth > kWrites) {
            saveAndExit(*editor);
            EXPECT_FALSE(fault.fired());
            EXPECT_FALSE(editor->isLoaded());
            EXPECT_NE(snapshot(), before);
            break;
        }
        host.expectMessage(
            "The profile could not be saved, and nothing of it was changed.  Error 3051: "
            "Injected write failure: " +
            std::string(nth < kWrites ? "statement" : "commit"));
        saveAndExit(*editor);
        host.verify();
        EXPECT_TRUE(fault.fired()) << nth;
        EXPECT_TRUE(editor->isLoaded()) << "write " << nth;
        EXPECT_EQ(editor->txtFirstname.text(), "Changed") << "what was typed stays, write " << nth;
        EXPECT_EQ(snapshot(), before) << "write " << nth;
        // The editor stays open after a failed save. Discarding its changes here lets the next
        // round open it afresh from the stored rows.
        host.expectMessage(kCancelChanges, ui::Answer::Yes);
        clickItem(*editor, frmEditProfile::ItemCancel);
    }
}

// Opens the same sample three times: cancelled under the review flag, saved without it, and saved
// with it. Only the last may change the current user, and the cancel must clear the flag, or the
// second save would count as a review.
TEST_F(EditorSaveTest, ASavedSampleProfileBecomesCurrentAndACancelledOneNever) {
    const auto current = storeProfile({.first = "Bo", .last = "Ray"});
    shell::gUserID = static_cast<std::int16_t>(current);
    shell::Module3::subLoadProfile2();
    const auto sample = storeProfile({.first = "Sam", .last = "Ple"});

    shell::gSampleProfile = true;
    auto* cancelled = openEditor(sample);
    ASSERT_NE(cancelled, nullptr);
    host.expectMessage(kCancelChanges, ui::Answer::Yes);
    clickItem(*cancelled, frmEditProfile::ItemCancel);
    EXPECT_FALSE(shell::gSampleProfile);

    auto* other = openEditor(sample);
    ASSERT_NE(other, nullptr);
    saveAndExit(*other);
    EXPECT_EQ(shell::gUserID, current) << "a cancelled review never makes a later save current";
    EXPECT_EQ(mainForm.caption(), "Tavora - Bo Ray");

    shell::gSampleProfile = true;
    auto* reviewed = openEditor(sample);
    ASSERT_NE(reviewed, nullptr);
    // Differs from what is stored, so finding 1800 in gTargetCal afterwards shows that the profile
    // was loaded from the saved rows.
    reviewed->txtTarget[0].setText("1800");
    // The first tool after a sign-in: the navigator, not part of this test's program.
    host.expectMessage(
        "Tavora could not open the Intake Tracker Navigator: that part of the program is "
        "missing.");
    saveAndExit(*reviewed);
    EXPECT_EQ(shell::gUserID, sample);
    EXPECT_FALSE(shell::gSampleProfile);
    EXPECT_EQ(shell::gUserName, "Sam Ple");
    EXPECT_EQ(mainForm.caption(), "Tavora - Sam Ple");
    EXPECT_EQ(shell::gTargetCal().toDouble(), 1800) << "the whole current profile is read again";
    EXPECT_EQ(shell::gWeightGoal, 170);
}

// A reviewed sample becomes the user's own profile when it is saved, and
// stays a sample when the review is cancelled.
TEST_F(EditorSaveTest, SavingAReviewedSampleMakesItTheUsersOwnAndCancellingNever) {
    struct Case {
        bool saved;
        std::int64_t flagAfter;
    };
    // The cancelled case has to run first, while gUserID is still 0; after the saved case it holds
    // that sample's number. The Sample column goes from -1 to 0 only on the save.
    for (const auto& c : {Case{false, -1}, Case{true, 0}}) {
        SCOPED_TRACE(c.saved ? "saved" : "cancelled");
        const auto sample = storeProfile({.first = "Sam", .last = "Ple"});
        shell::gProfilesDb.execute("UPDATE Users SET Sample = -1 WHERE UserID = ?", {sample});
        shell::gSampleProfile = true;
        auto* editor = openEditor(sample);
        ASSERT_NE(editor, nullptr);
        if (c.saved) {
            host.expectMessage(
                "Tavora could not open the Intake Tracker Navigator: that part of the program is "
                "missing.");
            saveAndExit(*editor);
        } else {
            host.expectMessage(kCancelChanges, ui::Answer::Yes);
            clickItem(*editor, frmEditProfile::ItemCancel);
        }
        host.verify();
        EXPECT_EQ(value("SELECT Sample FROM Users WHERE UserID = ?", {sample}).toInteger(),
                  c.flagAfter);
        EXPECT_EQ(shell::gUserID, c.saved ? sample : 0);
    }
}

// The profile being edited is already the current one, so saving it must refresh the caption and
// gTargetBF without the review flag and without another load by the test.
TEST_F(EditorSaveTest, EditingTheCurrentProfileShowsAtOnceInTheSharedState) {
    const auto id = storeProfile();
    shell::gUserID = static_cast<std::int16_t>(id);
    shell::Module3::subLoadProfile2();
    auto* editor = openEditor(id);
    ASSERT_NE(editor, nullptr);
    editor->txtLastname.setText("Long");
    editor->txtTargetBF.setText("18");
    saveAndExit(*editor);
    EXPECT_EQ(mainForm.caption(), "Tavora - Ann Long");
    EXPECT_EQ(shell::gTargetBF, 18);
}

}  // namespace
}  // namespace tavora::profileeditor::testing

// Text typed into a screen and not saved yet, when the screen closes without
// the user asking for it there: its close box, another screen opened from the
// main window's menus, another profile loaded, the program's end.  Each screen
// asks (and saves on Yes, keeps everything on Cancel) or saves as it goes.
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "fooddb/frm_add_food.h"
#include "fooddb/screens.h"
#include "nutrients/screens.h"
#include "platform/basic/clock.h"
#include "platform/basic/date_text.h"
#include "platform/db/fault_injection.h"
#include "profileeditor/frm_edit_profile.h"
#include "profileeditor/screens.h"
#include "profileeditor/stored_case.h"
#include "progress/frm_diary.h"
#include "progress/frm_journal.h"
#include "progress/progress_records.h"
#include "recipes/frm_recipe.h"
#include "recipes/screens.h"
#include "shell/frm_get_profile.h"
#include "trackers/exercise_fixture.h"
#include "trackers/frm_med_check.h"

namespace tavora::testsupport {
namespace {

// How a screen is brought to its end. UnsavedTextFixture::close() carries a value out and
// closeHappened() looks for its effect, so a new value needs a case in both switches. Without one,
// close() does nothing and closeHappened() answers false.
enum class Close { CloseBox, MenuSwitch, ProfileSwitch, Exit };

// One case of UnsavedTextTest. The rows below fill it by position, so the field order matters:
// swapping the two bools at the end would still compile and change what a row expects.
struct Row {
    const char* name;
    // Form name used to open the screen, to look it up afterwards and to pick the read-back in the
    // test. A name without a branch there counts as not stored.
    const char* screen;
    // Opens the screen and makes the edit as the user would.
    std::function<void(ui::Form&)> edit;
    Close close;
    // A "{today}" inside the text is replaced by the current short date when the test runs.
    const char* question;  // nullptr: nothing is asked
    // Used only when there is a question; rows with nullptr carry a No that is never given.
    ui::Answer answer;
    bool stored;        // the typed text is stored afterwards
    // Independent of stored: JournalProfileSwitchCancel expects false and true, the profile
    // changing while the text stays unsaved.
    bool closeHappens;  // the other screen, profile or end came about
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Row.
// Failures then show the case name instead of the raw bytes of the struct.
void PrintTo(const Row& row, std::ostream* os) {
    *os << row.name;
}

// Common ground of both suites: a second profile to switch to, one reading and one recipe to edit,
// and the open, close and check steps that the tests run in that order.
class UnsavedTextFixture : public ExerciseRecorderTest {
  protected:
    // The base SetUp comes first because the steps after it work on data, userId and the shell's
    // databases.
    void SetUp() override {
        ExerciseRecorderTest::SetUp();
        nutrients::addScreens(shell::screens());
        fooddb::addScreens(shell::screens());
        recipes::addScreens(shell::screens());
        profileeditor::addScreens(shell::screens());
        const auto bin = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        // copy_file throws when the source is missing or the target already exists, so the build's
        // bin folder must hold both files and the program folder must not have them yet.
        for (const char* file : {"Textfiles/table.txt", "Graphics/hand32.cur"}) {
            std::filesystem::copy_file(bin / file, data.programFolder / file);
        }
        bob = data.addProfile("Bob", "Jones");
        data.addProfileRow(bob, "2026-01-01", 2200, 180, 160, 140, 20);
        // The file name carries the profile id: an id of 2 would give MedCheck2.db.
        makeMedicalFile(data.dataFolder / ("MedCheck" + std::to_string(bob) + ".db"));
        // typeReading() changes this 90 to 101.5, and the test reads the value back without a
        // WHERE clause. A second reading here would make that check ambiguous.
        addReading("Blood Glucose", today(), "08:00:00", {90});
        // The single recipe of the tests, also read back without a WHERE clause. It starts as
        // 'Mix.', so finding "Simmer an hour." proves that a save took place.
        shell::gRecipesDb.execute(
            "INSERT INTO Recipe (RecipeName, RecipeDesc, Servings, Preparation, ProfileID) "
            "VALUES ('Stew', 'd', 2, 'Mix.', ?)",
            {userId});
    }

    ui::Form& open(const char* screen) {
        // Compared as std::string because == on two const char* would compare addresses, not text.
        if (std::string(screen) == "frmJournal") {
            shell::gJournalPaneObservations = true;
        }
        // The editor works on a freshly stored profile, not on userId. Its id goes into the
        // shell's global before the form is loaded, and is kept in edited so that the test can
        // read the same row back.
        if (std::string(screen) == "frmEditProfile") {
            edited = profileeditor::testing::storeProfile(shell::gProfilesDb);
            shell::gEditProfileID = edited;
            auto& editor = shell::screens().load(screen);
            editor.show();  // modeless here: the test stands in for the modal loop
            return editor;
        }
        return shell::screens().show(screen);
    }

    // Any message that closing brings up appears during this call, so the test queues its answers
    // beforehand. Only CloseBox uses screen; the other ways go through the main window or the
    // profile chooser. The main form must be loaded in every case.
    void close(Close how, ui::Form& screen) {
        auto& main = *ui::forms().find<mainwindow::frmZLTMain>();
        switch (how) {
            case Close::CloseBox:
                host.closeWindow(screen);
                break;
            case Close::MenuSwitch:
                host.chooseMenu(*main.menu("mnuGoToGraphing"));
                break;
            case Close::ProfileSwitch: {
                shell::frmGetProfile::showChooser();
                auto& chooser = ui::forms().get<shell::frmGetProfile>();
                // Bob is found by the id stored with the list item, so neither the order of the
                // list nor the way names are shown matters.
                for (int i = 0; i < chooser.cboNames.listCount(); ++i) {
                    if (chooser.cboNames.itemData(i) == bob) {
                        host.choose(chooser.cboNames, i);
                    }
                }
                host.click(chooser.cmdLoad);
                break;
            }
            case Close::Exit:
                host.chooseMenu(*main.menu("mnuExit"));
                break;
        }
    }

    // Each way is judged by its own result and not by the old screen being gone: a menu switch by
    // the graph form being loaded, a profile switch by the current user id, the exit by the main
    // window having vanished. Only CloseBox looks at screen.
    bool closeHappened(Close how, const char* screen) const {
        switch (how) {
            case Close::CloseBox:
                return !ui::forms().isLoaded(screen);
            case Close::MenuSwitch:
                return ui::forms().isLoaded("frmGraphPic");
            case Close::ProfileSwitch:
                return shell::gUserID == bob;
            case Close::Exit:
                return ui::forms().mdiMain() == nullptr;
        }
        return false;
    }

    std::int32_t bob = 0;
    // Stays 0 unless open() was asked for frmEditProfile.
    std::int32_t edited = 0;  // the profile the editor shows
};

class UnsavedTextTest : public UnsavedTextFixture, public ::testing::WithParamInterface<Row> {};

// What each screen's edit leaves in the database, read back.
std::string storedObservation() {
    // loadObservations() is given a date but no user, which is why the caller sets gUserID first.
    // Having no page for today yields an empty text, which never equals the typed one.
    const auto page = progress::loadObservations(basic::today());
    return page ? page->texts[0] : "";
}

// Takes the user explicitly, so unlike storedObservation() it needs no change of gUserID after a
// profile switch.
std::string storedJournal(std::int32_t user) {
    return shell::gProfilesDb
        .scalar("SELECT Journal FROM Journal WHERE UserID = ?", {static_cast<int>(user)})
        .toTextOrEmpty();
}

// Opens and edits the screen, queues the expected question, closes, and then judges by what the
// database holds and not by what the screen shows.
TEST_P(UnsavedTextTest, IsAskedForOrSavedBeforeTheScreenCloses) {
    const Row& row = GetParam();
    // The profile the text was typed under; after a profile switch gUserID is Bob's.
    const std::int32_t ann = userId;
    auto& screen = open(row.screen);
    row.edit(screen);
    std::string question = row.question != nullptr ? row.question : "";
    // The rows hold fixed text, so the date can only be filled in here. 7 is the length of
    // "{today}".
    if (const auto at = question.find("{today}"); at != std::string::npos) {
        question.replace(at, 7, basic::shortDate(basic::today()));
    }
    if (!question.empty()) {
        host.expectMessage(question, row.answer);
    }

    close(row.close, screen);

    // Has to come before the expectations queued at the end of the test, which are for messages
    // that have not been shown yet.
    host.verify();
    EXPECT_EQ(closeHappened(row.close, row.screen), row.closeHappens);
    // The form may be unloaded by now, so the branches go by the name in the row and leave screen
    // alone.
    const std::string name = row.screen;
    // The typed text is stored, or it is still there to be saved.
    bool stored = false;
    if (name == "frmJournal") {
        // Puts the typing user back for storedObservation(). It must follow the closeHappened()
        // check above, which reads the same global to detect a profile switch.
        shell::gUserID = static_cast<std::int16_t>(ann);
        stored = storedObservation() == "Slept well";
    } else if (name == "frmDiary") {
        stored = storedJournal(ann) == "Typed notes";
    } else if (name == "frmRecipe") {
        stored = shell::gRecipesDb.scalar("SELECT Preparation FROM Recipe").toText() ==
                 "Simmer an hour.";
    } else if (name == "frmAdd_Food") {
        // Exactly one row is wanted, so a food saved twice fails as well as one not saved.
        stored = shell::gProfilesDb
                     .scalar("SELECT count(*) FROM NewFoodDes WHERE FoodName = 'Trail Mix'")
                     .toInteger() == 1;
    } else if (name == "frmEditProfile") {
        stored =
            shell::gProfilesDb
                .scalar("SELECT FirstName FROM Users WHERE UserID = ?", {static_cast<int>(edited)})
                .toText() == "Annie";
    } else if (name == "frmMedCheck") {
        // The table name contains a space and needs the quotes. 101.5 has an exact binary form, so
        // comparing with == holds.
        stored = openMedical().scalar("SELECT Value FROM \"Blood Glucose\"").toDouble() == 101.5;
    } else if (name == "frmExercise2") {
        stored =
            shell::gProfilesDb.scalar("SELECT count(*) FROM UserExerLog WHERE Distance = '5 km'")
                .toInteger() == 1;
    }
    EXPECT_EQ(stored, row.stored);
    // Only here is screen used again, since a close that was refused must have left the form
    // loaded.
    if (!row.closeHappens) {
        EXPECT_TRUE(screen.isLoaded()) << "the screen stays with its text";
        // The program ends later with the text still unsaved: it asks again.
        host.expectMessage(question, ui::Answer::No);
    }
    // Covers JournalProfileSwitchCancel, where closeHappens is true and the block above is skipped
    // although the diary can still be open with unsaved notes. The question at the program's end
    // is worded differently from the one at the switch.
    if (ui::forms().isLoaded("frmDiary")) {
        host.expectMessage("Would you like to save your journal/notes entries before exiting?",
                           ui::Answer::No);
    }
}

// These texts are what the host is told to expect, so new wording in a screen has to be repeated
// here.
const char* const kChecker = "Would you like to save the changes to the progress checker?";
const char* const kExercise = "Would you like to save the changes to the exercise entry?";
const char* const kFood = "Would you like to save the changes to this food?";
const char* const kProfile = "Would you like to save the changes to this profile?";

// The cast to a reference throws std::bad_cast on another form, so a row that pairs a screen with
// the wrong edit fails at once. The typed literal must match the one the test looks for; the same
// goes for the edits below.
void typeObservation(ui::Form& form) {
    dynamic_cast<progress::frmJournal&>(form).txtWell.setText("Slept well");
}

void typeNotes(ui::Form& form) {
    auto& diary = dynamic_cast<progress::frmDiary&>(form);
    diary.txtJournal.setText("Typed notes");
}

void typePreparation(ui::Form& form) {
    dynamic_cast<recipes::frmRecipe&>(form).txtRecipePreparation.setText("Simmer an hour.");
}

// Only the name is looked up afterwards; the other fields complete the entry.
void typeFood(ui::Form& form) {
    auto& wizard = dynamic_cast<fooddb::frmAdd_Food&>(form);
    wizard.txtFoodName.setText("Trail Mix");
    wizard.txtServing_Sz.setText("1 cup");
    wizard.txtWeight_gm.setText("40");
    wizard.txtCalories.setText("190");
}

void typeFirstName(ui::Form& form) {
    dynamic_cast<profileeditor::frmEditProfile&>(form).txtFirstname.setText("Annie");
}

// The start date is set before loading so that the fixture's reading of today falls in the range
// and lands in row 0. The column is found by name, which keeps the edit independent of the column
// order.
void typeReading(ui::Form& form) {
    auto& tracker = dynamic_cast<trackers::frmMedCheck&>(form);
    tracker.ssdStartDate.setDate(basic::Date::fromYmd(2026, 1, 1));
    tracker.cmdLoadData_Click();
    tracker.SSDBGrid1.userEditCell(0, tracker.SSDBGrid1.columnNamed("Value"), "101.5");
}

// The exercise is picked and calculated first and the distance typed last, so the distance is the
// edit still pending when the screen closes. "Test Run" has to exist among the fixture's
// exercises.
void typeDistance(ui::Form& form) {
    auto& recorder = dynamic_cast<trackers::frmExercise2&>(form);
    recorder.sscExercises.userSelect(recorder.sscExercises.findItem("Test Run"));
    recorder.cmdCalculate_Click();
    recorder.txtDistance.setText("5 km");
}

// The two bools at the end of a row follow a pattern: Yes gives true, true; No to a question gives
// false, true; Cancel gives false, false, except for JournalProfileSwitchCancel. Rows without a
// question expect the text to be saved silently. The names become test names, so they must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryScreenWithTypedText, UnsavedTextTest,
    ::testing::Values(Row{"ProgressCheckerMenuSwitchYes", "frmJournal", typeObservation,
                          Close::MenuSwitch, kChecker, ui::Answer::Yes, true, true},
                      Row{"ProgressCheckerMenuSwitchCancel", "frmJournal", typeObservation,
                          Close::MenuSwitch, kChecker, ui::Answer::Cancel, false, false},
                      Row{"ProgressCheckerProfileSwitchCancel", "frmJournal", typeObservation,
                          Close::ProfileSwitch, kChecker, ui::Answer::Cancel, false, false},
                      Row{"ProgressCheckerExitYes", "frmJournal", typeObservation, Close::Exit,
                          kChecker, ui::Answer::Yes, true, true},
                      Row{"JournalExitYes", "frmDiary", typeNotes, Close::Exit,
                          "Would you like to save your journal/notes entries before exiting?",
                          ui::Answer::Yes, true, true},
                      Row{"JournalProfileSwitchCancel", "frmDiary", typeNotes, Close::ProfileSwitch,
                          "Would you like to save the changes to the journal entry of {today}?",
                          ui::Answer::Cancel, false, true},
                      Row{"RecipeBuilderMenuSwitch", "frmRecipe", typePreparation,
                          Close::MenuSwitch, nullptr, ui::Answer::No, true, true},
                      Row{"RecipeBuilderExit", "frmRecipe", typePreparation, Close::Exit, nullptr,
                          ui::Answer::No, true, true},
                      Row{"AddFoodWizardMenuSwitchYes", "frmAdd_Food", typeFood, Close::MenuSwitch,
                          kFood, ui::Answer::Yes, true, true},
                      Row{"AddFoodWizardCloseBoxYes", "frmAdd_Food", typeFood, Close::CloseBox,
                          kFood, ui::Answer::Yes, true, true},
                      Row{"AddFoodWizardCloseBoxCancel", "frmAdd_Food", typeFood, Close::CloseBox,
                          kFood, ui::Answer::Cancel, false, false},
                      Row{"AddFoodWizardExitCancel", "frmAdd_Food", typeFood, Close::Exit, kFood,
                          ui::Answer::Cancel, false, false},
                      Row{"ProfileEditorCloseBoxYes", "frmEditProfile", typeFirstName,
                          Close::CloseBox, kProfile, ui::Answer::Yes, true, true},
                      Row{"ProfileEditorCloseBoxNo", "frmEditProfile", typeFirstName,
                          Close::CloseBox, kProfile, ui::Answer::No, false, true},
                      Row{"ProfileEditorExitCancel", "frmEditProfile", typeFirstName, Close::Exit,
                          kProfile, ui::Answer::Cancel, false, false},
                      Row{"ProfileEditorExitNo", "frmEditProfile", typeFirstName, Close::Exit,
                          kProfile, ui::Answer::No, false, true},
                      Row{"MedicalGridMenuSwitch", "frmMedCheck", typeReading, Close::MenuSwitch,
                          nullptr, ui::Answer::No, true, true},
                      Row{"ExerciseRecorderMenuSwitchCancel", "frmExercise2", typeDistance,
                          Close::MenuSwitch, kExercise, ui::Answer::Cancel, false, false},
                      Row{"ExerciseRecorderProfileSwitchYes", "frmExercise2", typeDistance,
                          Close::ProfileSwitch, kExercise, ui::Answer::Yes, true, true},
                      Row{"ExerciseRecorderExitNo", "frmExercise2", typeDistance, Close::Exit,
                          kExercise, ui::Answer::No, false, true}),
    [](const auto& info) { return std::string(info.param.name); });

// The recipe file refusing the preparation typed into the builder while
// something else closes the builder: the error is shown, then the question.
// Yes tries again, and when that fails too the error and the question come
// back; No drops the text and the close goes on; Cancel keeps the builder.
struct FailedPreparationSave {
    const char* name;
    Close close;
    bool failsOnce;  // only the first write fails; else the file takes none
    // One answer for each error shown, in order: {Yes, No} means the first save fails, Yes
    // retries, the retry fails, and No gives the text up.
    std::vector<ui::Answer> answers;
    bool stored;
    bool closeHappens;
};

void PrintTo(const FailedPreparationSave& row, std::ostream* os) {
    *os << row.name;
}

class FailedPreparationSaveTest : public UnsavedTextFixture,
                                  public ::testing::WithParamInterface<FailedPreparationSave> {};

// Makes the recipe database refuse the save, closes the builder, and compares the order of the
// messages as well as the outcome. Then it allows writes again and, where the builder stayed open,
// checks that its text can still be saved.
TEST_P(FailedPreparationSaveTest, AsksAgainAfterTheErrorAndNeverKeepsTheProgram) {
    const auto& row = GetParam();
    const std::string question =
        "Would you like to save the changes to the preparation instructions?";
    auto& builder = open("frmRecipe");
    typePreparation(builder);
    // Held in an optional so that the fault outlives the if block and can be ended at a chosen
    // point with reset().
    std::optional<db::ScopedWriteFault> fault;
    if (row.failsOnce) {
        // Armed only after the builder is open and edited, so that the first write it meets is the
        // save under test.
        fault.emplace(1, 3027);
    } else {
        // SQLite then refuses every write on this connection but still answers reads. It lasts
        // until it is switched off, so a retry fails too.
        shell::gRecipesDb.execute("PRAGMA query_only = ON");
    }
    std::string expected;  // E: an error shown, Q: the question
    // For each answer the error is queued before its question, as they are shown. {Yes, No} gives
    // "EQEQ". Only the start of the error is matched; the rest of its text is left open.
    for (const auto answer : row.answers) {
        host.expectMessageStartingWith("Error ");
        host.expectMessage(question, answer);
        expected += "EQ";
    }
    close(row.close, builder);
    host.verify();
    std::string shown;
    // Turns the messages shown into the same letters. Any other message becomes "?", so an
    // unforeseen one breaks the comparison instead of passing unnoticed.
    for (const auto& text : host.messageTexts()) {
        shown += text == question ? "Q" : text.starts_with("Error ") ? "E" : "?";
    }
    EXPECT_EQ(shown, expected);
    // Writes are allowed again before the closing steps below, which rely on a save that succeeds.
    shell::gRecipesDb.execute("PRAGMA query_only = OFF");
    fault.reset();
    // A lambda because the text is read anew on each call, before and after the second close.
    const auto storedText = [] {
        return shell::gRecipesDb.scalar("SELECT Preparation FROM Recipe").toText();
    };
    EXPECT_EQ(storedText() == "Simmer an hour.", row.stored) << storedText();
    EXPECT_EQ(closeHappened(row.close, "frmRecipe"), row.closeHappens);
    if (!row.closeHappens) {
        EXPECT_TRUE(builder.isLoaded()) << "the builder stays with its text";
        // Looks at the text box, not the database: after Cancel the typed text exists only there.
        EXPECT_EQ(dynamic_cast<recipes::frmRecipe&>(builder).txtRecipePreparation.text(),
                  "Simmer an hour.");
        // Once the file takes writes again, the end of the program stores it.
        close(Close::Exit, builder);
        // No question was queued for this second close, because with writes working the builder
        // saves without asking, as in the RecipeBuilderExit row.
        EXPECT_TRUE(closeHappened(Close::Exit, "frmRecipe"));
        EXPECT_EQ(storedText(), "Simmer an hour.");
    }
}

// In ExitFailsTwiceThenNo the messages are "EQEQ", the recipe keeps 'Mix.' and the program ends.
// With Cancel as the second answer the messages are the same, but the program and the builder
// stay.
INSTANTIATE_TEST_SUITE_P(
    RecipeFileRefusesWrites, FailedPreparationSaveTest,
    ::testing::Values(
        FailedPreparationSave{
            "ExitRetrySucceeds", Close::Exit, true, {ui::Answer::Yes}, true, true},
        FailedPreparationSave{"ExitFailsTwiceThenNo",
                              Close::Exit,
                              false,
                              {ui::Answer::Yes, ui::Answer::No},
                              false,
                              true},
        FailedPreparationSave{
            "MenuSwitchRetrySucceeds", Close::MenuSwitch, true, {ui::Answer::Yes}, true, true},
        FailedPreparationSave{
            "MenuSwitchNo", Close::MenuSwitch, false, {ui::Answer::No}, false, true},
        FailedPreparationSave{
            "MenuSwitchCancel", Close::MenuSwitch, false, {ui::Answer::Cancel}, false, false},
        FailedPreparationSave{"ExitFailsTwiceThenCancel",
                              Close::Exit,
                              false,
                              {ui::Answer::Yes, ui::Answer::Cancel},
                              false,
                              false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavora::testsupport

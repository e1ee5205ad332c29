/*
 * Drives the new-profile wizard to its last page, clicks Finish and checks what is left in the
 * user database, the medical files and the shell's current profile. A save either stores all its
 * rows, puts the medical file in place and makes the profile current, or leaves all of that as it
 * was. The failure tests force this by failing one write after another, by locking the file from a
 * second connection and by giving input or program files that Finish refuses. Expected messages
 * are registered before the action that raises them, and verify() checks them afterwards.
 */
#include <gtest/gtest.h>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/db/fault_injection.h"
#include "profiles/new_profile_save.h"
#include "shell/medical_files.h"
#include "shell/password_hash.h"
#include "support/process_folder.h"
#include "wizard_driver.h"
#include "wizard_fixture.h"

namespace tavora::profiles {
namespace {

using testing::WizardEntries;
using testing::WizardFixture;

class NewProfileSaveTest : public WizardFixture {
  protected:
    // Reads a column without naming a row, so it suits tables holding a single profile. The where
    // text is appended as it stands and must begin with a space.
    basic::Variant field(const std::string& table, const std::string& column,
                         const std::string& where = "") {
        return shell::gProfilesDb.scalar("SELECT " + column + " FROM " + table + where);
    }
    // Selects by nutrient code alone, so the table may hold the rows of one profile only.
    double level(std::int32_t code, const std::string& column) {
        return shell::gProfilesDb
            .scalar("SELECT " + column + " FROM UserNutrLvl WHERE NutrCode = ?", {code})
            .toDouble();
    }
};

TEST_F(NewProfileSaveTest, FinishStoresOneProfileWithItsRowsAndMedicalFileAndMakesItCurrent) {
    struct Case {
        WeightOption option;
        std::string rate;
        std::optional<int> program;
        std::string password;
        double storedRate;
        std::string dietType;
        int dietProgram;
    };
    // A loss is stored as a negative rate, a gain as a positive one and staying as 0. Without a
    // program the diet type is C with program 0; with one it is D and the stored number is one
    // above the choice, so 1 is stored as 2 and 4 as 5. The quote in the password checks that it
    // does not upset the save.
    const Case cases[] = {
        {WeightOption::Lose, "1.5", std::nullopt, "", -1.5, "C", 0},
        {WeightOption::Gain, "2", 1, "Pw'1", 2, "D", 2},
        {WeightOption::Remain, "", 4, "", 0, "D", 5},
    };
    for (const auto& c : cases) {
        // The counts below expect the rows of one profile, so what the previous case stored has to
        // go first.
        shell::gProfilesDb.execute(
            "DELETE FROM Users; DELETE FROM UserProfile; DELETE FROM UserNutrLvl; "
            "DELETE FROM Measurements");
        WizardEntries entries;
        entries.option = c.option;
        entries.rate = c.rate;
        entries.ideal = c.option == WeightOption::Gain ? "190" : "150";
        entries.program = c.program;
        entries.password = c.password;
        testing::walkToFinishPage(host, wizard(), entries);
        host.click(wizard().cmdFinish[0]);

        // The id is read back from the table, as the database assigns it; the current profile, the
        // nutrient rows and the medical file name must all agree with it.
        const auto id = field("Users", "UserID").toInteger();
        EXPECT_EQ(shell::gUserID, id);
        EXPECT_EQ(rowsOf("Users"), 1);
        EXPECT_EQ(rowsOf("UserProfile"), 1);
        EXPECT_EQ(rowsOf("UserNutrLvl"), 18);
        EXPECT_EQ(rowsOf("Measurements"), 1);
        EXPECT_EQ(
            shell::gProfilesDb.scalar("SELECT COUNT(*) FROM UserNutrLvl WHERE UserID = ?", {id})
                .toInteger(),
            18);
        EXPECT_EQ(field("Users", "Gender").toTextOrEmpty(), "F");
        EXPECT_EQ(field("UserProfile", "WeightRate").toDouble(), c.storedRate);
        EXPECT_EQ(field("UserProfile", "DietType").toTextOrEmpty(), c.dietType);
        EXPECT_EQ(field("UserProfile", "DietProgram").toInteger(), c.dietProgram);
        EXPECT_EQ(field("UserProfile", "ActivityLvl").toInteger(), 14);
        EXPECT_EQ(field("UserProfile", "TargetBF").toDouble(), 0) << "an empty box stores 0";
        EXPECT_EQ(field("Measurements", "Waist").toDouble(), 30);
        EXPECT_EQ(field("Measurements", "Abdomen").toDouble(), 30);
        EXPECT_EQ(field("Measurements", "Buttocks").toDouble(), 0);
        const std::string password = field("Users", "Password").toTextOrEmpty();
        if (c.password.empty()) {
            EXPECT_EQ(password, "");
        } else {
            EXPECT_TRUE(shell::isPasswordHash(password)) << "never the password itself";
            EXPECT_EQ(shell::checkPassword(password, c.password), shell::PasswordCheck::Right);
        }
        // Fibre keeps its whole target; each half is rounded down on its own.
        EXPECT_EQ(level(291, "InputValue"), 11.5);
        // Half of 11.5 is 5.75, rounded down to 5, so the two halves together give 10 and not the
        // whole target.
        EXPECT_EQ(level(292, "InputValue"), 5);
        EXPECT_EQ(level(293, "NutrLvl"), std::floor(level(291, "NutrLvl") / 2));
        // The percentage is not independent: it has to equal the fat row's InputValue as a share
        // of the stored calorie target.
        EXPECT_DOUBLE_EQ(level(204, "Percent"), 100 * level(204, "InputValue") /
                                                    field("UserProfile", "TargetCal").toDouble());
        EXPECT_TRUE(std::filesystem::exists(
            shell::medCheckPath(data.folder(), static_cast<std::int32_t>(id))));
        // The copy is first made under the .new name and renamed into place, so a leftover here
        // would mean the last step did not happen.
        EXPECT_FALSE(
            std::filesystem::exists(data.folder() / ("MedCheck" + std::to_string(id) + ".db.new")));
        EXPECT_EQ(mainForm.caption(), "Tavora - Ann Lee");
    }
}

TEST_F(NewProfileSaveTest, AWriteFailureAnywhereLeavesNothingAndThePreviousProfileCurrent) {
    // This profile brings one Users and one UserProfile row but no nutrient or measurement rows,
    // which is why the counts after each failure are 1, 1, 0 and 0.
    const auto bo = signInExistingProfile();
    // Writes 1 to 21 are the rows, 22 the copy of the template, 23 the
    // commit and 24 the rename into place after it.
    constexpr int kWrites = 24;
    // The 21 row statements are one for Users, one for UserProfile, 18 for the nutrients and one
    // for Measurements. At 24 the rows are already committed when the rename fails, yet they must
    // be gone as well, so the save has to take them back.
    for (int nth = 1; nth <= kWrites; ++nth) {
        testing::walkToFinishPage(host, wizard(), WizardEntries{});
        // Armed after the walk through the pages, so the count starts with the writes of Finish.
        // The fault is dropped at the end of each pass.
        db::ScopedWriteFault fault(nth);
        const std::string what = nth <= 21   ? "statement"
                                 : nth == 22 ? "copy of the medical template"
                                 : nth == 23 ? "commit"
                                             : "medical database into place";
        host.expectMessage("Error # 3051  Injected write failure: " + what);
        host.click(wizard().cmdFinish[0]);
        host.verify();
        // Without this check a pass whose write was never reached could look like a handled
        // failure.
        EXPECT_TRUE(fault.fired()) << nth;
        EXPECT_EQ(rowsOf("Users"), 1) << nth;
        EXPECT_EQ(rowsOf("UserProfile"), 1) << nth;
        EXPECT_EQ(rowsOf("UserNutrLvl"), 0) << nth;
        EXPECT_EQ(rowsOf("Measurements"), 0) << nth;
        EXPECT_EQ(medicalFiles(), 0) << nth;
        EXPECT_EQ(shell::gUserID, bo) << nth;
        EXPECT_EQ(mainForm.caption(), "Tavora - Bo Ray") << nth;
        ASSERT_TRUE(ui::forms().isLoaded("frmNewProfile")) << "the wizard stays for another try";
        // Closes the wizard so that the next pass starts with a freshly loaded one.
        wizard().unload();
    }
    testing::walkToFinishPage(host, wizard(), WizardEntries{});
    // Proves that 24 is the full count: a fault set for the 25th write must not fire and the save
    // goes through. A write added to the save makes this fail until kWrites and the names above
    // follow.
    db::ScopedWriteFault beyondTheLastWrite(kWrites + 1);
    host.click(wizard().cmdFinish[0]);
    EXPECT_FALSE(beyondTheLastWrite.fired());
    EXPECT_EQ(rowsOf("Users"), 2);
    EXPECT_EQ(medicalFiles(), 1);
    EXPECT_NE(shell::gUserID, bo);
}

// Another connection reading the user database keeps the commit from
// writing the file: the failure is told once, the file is free again at
// once, the wizard stays with what was typed, and Finish again stores it.
TEST_F(NewProfileSaveTest, ACommitRefusedWhileTheFileIsReadIsToldOnceAndFinishAgainStores) {
    const auto bo = signInExistingProfile();
    testing::walkToFinishPage(host, wizard(), WizardEntries{});
    auto reader = db::Database::open(data.profilesPath());
    // The transaction stays open after the SELECT, so the read keeps its hold on the file until
    // the COMMIT below.
    reader.execute("BEGIN; SELECT COUNT(*) FROM Users");
    host.expectMessageStartingWith("Error # 3045  ");
    host.click(wizard().cmdFinish[0]);
    host.verify();
    // Ends the read before the checks, so that anything still holding the file afterwards comes
    // from the failed save.
    reader.execute("COMMIT");
    EXPECT_EQ(host.messages().size(), 1U);
    ASSERT_TRUE(ui::forms().isLoaded("frmNewProfile"));
    EXPECT_EQ(wizard().txtFirstname.text(), "Ann");
    EXPECT_EQ(shell::gUserID, bo);
    EXPECT_EQ(medicalFiles(), 0);
    // An update from the other connection succeeds only if the failed save has let go of the file.
    EXPECT_NO_THROW(reader.execute("UPDATE Users SET LastName = 'Roy' WHERE UserID = ?", {bo}))
        << "the file is free for other connections";
    EXPECT_EQ(reader.scalar("SELECT COUNT(*) FROM UserNutrLvl").toInteger(), 0);

    // The second click uses the same wizard without typing anything again, so the entries must
    // have survived the refusal.
    host.click(wizard().cmdFinish[0]);
    host.verify();
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
    EXPECT_NE(shell::gUserID, bo);
    // A fresh connection sees what was really committed to the file, not just what the saving
    // connection holds.
    auto stored = db::Database::open(data.profilesPath());
    EXPECT_EQ(stored
                  .scalar("SELECT COUNT(*) FROM Users WHERE UserID = ?",
                          {static_cast<int>(shell::gUserID)})
                  .toInteger(),
              1);
    EXPECT_EQ(stored.scalar("SELECT COUNT(*) FROM UserNutrLvl").toInteger(), 18);
    EXPECT_EQ(medicalFiles(), 1);
}

TEST_F(NewProfileSaveTest, AnIdBeyondWhatAProfileCanBeOpenedWithIsRefused) {
    // The row is deleted again, but the next id is still 32768: ids go on from the highest one
    // ever given, not from the highest one present. An empty table therefore does not bring the
    // numbering back into range.
    shell::gProfilesDb.execute(
        "INSERT INTO Users (UserID, FirstName, LastName) VALUES (32767, 'Last', 'One')");
    shell::gProfilesDb.execute("DELETE FROM Users");
    testing::walkToFinishPage(host, wizard(), WizardEntries{});
    host.expectMessage(
        "Error # 6  The new profile's id 32768 is beyond the largest id a profile can be opened "
        "with, 32767.");
    host.click(wizard().cmdFinish[0]);
    host.verify();
    EXPECT_EQ(rowsOf("Users"), 0);
    EXPECT_EQ(rowsOf("UserNutrLvl"), 0);
    EXPECT_EQ(medicalFiles(), 0);
    // Nobody was signed in before, so the current id has to stay 0 and not take a cut-down form of
    // 32768.
    EXPECT_EQ(shell::gUserID, 0);
}

TEST_F(NewProfileSaveTest, AFieldThatIsNotANumberIsRefusedBeforeTheSave) {
    auto& w = wizard();
    testing::walkToFinishPage(host, w, WizardEntries{});
    // The first message comes from setText itself, which redraws the bars at once, so it must be
    // expected before the text is set. The second comes from Finish.
    host.expectMessage("Error # 13Type mismatch");  // the bars cannot follow such a target
    w.txtTarget[0].setText("12a");                  // the target box takes any text
    host.expectMessage("The box \"Daily calorie target\" must hold a number.  Nothing was saved.");
    host.click(w.cmdFinish[0]);
    host.verify();
    EXPECT_EQ(rowsOf("Users"), 0);
    EXPECT_EQ(medicalFiles(), 0);
    EXPECT_EQ(shell::gUserID, 0);
}

// A program folder without the hand pointer costs the wizard only the
// pointer.  Without the body-fat tables the loading ends at its box (the
// chart and its defaults stay unfilled) and Finish refuses, naming the error
// that ended the loading.
TEST_F(NewProfileSaveTest, AMissingPointerCostsOnlyThePointerAndMissingTablesRefuseFinish) {
    struct Case {
        const char* folder;
        std::vector<const char*> missing;
        bool pointer;  // the pointer is there
        bool tables;   // the tables are there
    };
    const Case cases[] = {
        {"program without pointer", {"Graphics/hand32.cur"}, false, true},
        {"program without tables", {"Textfiles/table.txt"}, true, false},
        {"program without both", {"Graphics/hand32.cur", "Textfiles/table.txt"}, false, false},
    };
    const auto build = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        // Each case gets its own copy of the program folder with the named files taken out, so the
        // build folder stays untouched. The folder must be set before notFound is called, which
        // reads it to build the path.
        shell::gProgramFolder = testsupport::scratchFolder(c.folder);
        for (const char* sub : {"Textfiles", "Graphics"}) {
            std::filesystem::copy(build / sub, shell::gProgramFolder / sub,
                                  std::filesystem::copy_options::recursive);
        }
        for (const char* file : c.missing) {
            std::filesystem::remove(shell::gProgramFolder / file);
        }
        const auto notFound = [](const char* file) {
            return "File not found: " + (shell::gProgramFolder / file).string();
        };
        // Both messages are raised while the form loads, so they must be expected before the first
        // call of wizard() below.
        if (!c.pointer) {
            host.expectMessage("Error # 53" + notFound("Graphics/hand32.cur") + " in Form_Load");
        }
        const std::string tablesError = "Error 53 " + notFound("Textfiles/table.txt");
        if (!c.tables) {
            host.expectMessage(tablesError + " in frmNewProfile Load event");
        }
        auto& w = wizard();
        host.verify();
        // The total is filled after the tables are read, so it stays empty exactly in the cases
        // without tables.
        EXPECT_EQ(w.txtTotalPercent.text().empty(), !c.tables) << "the chart filled";
        if (c.tables) {
            testing::walkToFinishPage(host, w, WizardEntries{});
        } else {
            // Finish repeats the error text kept from loading, so the same tablesError is used in
            // both expected messages.
            host.expectMessage("The body-fat tables could not be read from \"" +
                               (shell::gProgramFolder / "Textfiles/table.txt").string() + "\" (" +
                               tablesError +
                               "), so the profile cannot be made.  Nothing was saved.");
            // Without the tables the pages are not walked through; the last page is shown directly
            // so that Finish can be clicked.
            w.showPage(w.pctStartMiniTour);
        }
        host.click(w.cmdFinish[0]);
        host.verify();
        EXPECT_EQ(ui::forms().isLoaded("frmNewProfile"), !c.tables);
        EXPECT_EQ(rowsOf("Users"), c.tables ? 1 : 0);
        // A successful Finish has closed the form already; after a refusal it is still open and
        // must be closed, or the next case would not load it again with its own folder.
        if (w.isLoaded()) {
            w.unload();
        }
        // Clears the stored user and the current id so that the next case again counts from
        // nothing.
        shell::gProfilesDb.execute("DELETE FROM Users");
        shell::gUserID = 0;
    }
}

// Finish makes the new profile current without touching the main window's
// menus.
TEST_F(NewProfileSaveTest, FinishTouchesNoMenuItem) {
    auto& print = *mainForm.menu("mnuPrintProfile");
    print.onClick = [] {};
    testing::walkToFinishPage(host, wizard(), WizardEntries{});
    host.click(wizard().cmdFinish[0]);
    EXPECT_NE(shell::gUserID, 0);
    // The item is still disabled although a profile is now current, so code that relies on Finish
    // must not expect the print command to be ready.
    EXPECT_FALSE(print.enabled());
}

}  // namespace
}  // namespace tavora::profiles

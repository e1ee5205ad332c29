#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/screens.h"
#include "platform/db/database.h"
#include "platform/db/food_link.h"
#include "platform/db/maintenance.h"
#include "platform/db/repair/repair.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "profiles/sample_profiles.h"
#include "shell/bas_main.h"
#include "shell/frm_delete_password.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/frm_mini_tour.h"
#include "shell/instance_lock.h"
#include "shell/nutrient_table.h"
#include "shell/password_hash.h"
#include "shell/schema/data_folder.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/file_damage.h"
#include "support/stand_in_screens.h"
#include "support/startup_folders.h"

namespace tavora {
namespace {

using shell::basMain::Main;
using shell::basMain::StartupOutcome;

std::string lowCostHash(const std::string& password) {
    // The salt is fixed, so one password gives the same hash in each run.
    const std::uint8_t salt[] = {9, 8, 7, 6, 5, 4, 3, 2};
    return shell::hashPassword(password, salt, 1000);
}

class StartupTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        standIns.add({"frmNewProfile", "frmIntakeTrackerNavigator", "frmMiniTour",
                      "frmPersonalProfileNavigator"});
    }
    void TearDown() override { testsupport::resetProgramState(); }

    // Uses the same folders at each call, so a second start finds what the first one left.
    shell::basMain::StartupResult start() { return Main(data.folders()); }
    // Dereferences the lookup, so it may be called only while the main window is loaded.
    ui::Form& mainWindow() { return *ui::forms().find("frmZLTMain"); }
    std::string mainCaption() { return mainWindow().caption(); }

    ui::testing::ScriptedHost host;
    testsupport::StartupFolders data;
    testsupport::StandInScreens standIns;
};

TEST_F(StartupTest, FirstRunOpensTheNewProfileWizardModally) {
    // No profile is stored and no default is named: that, with ShowIntro on, makes the first run.
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=True\n");
    // Closes the wizard without making a profile, which is why the user id is still 0 at the end.
    host.expectModal("frmNewProfile", [](ui::Form& wizard) { wizard.unload(); });

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_TRUE(shell::gFirstRun);
    EXPECT_TRUE(mainWindow().menu("mnuShowIntro")->checked());
    EXPECT_TRUE(mainWindow().visible());
    EXPECT_EQ(shell::gUserID, 0);
}

TEST_F(StartupTest, FirstRunWithoutTheWizardStopsThereAndSaysWhatIsMissing) {
    shell::screens().clear();
    mainwindow::addScreens(shell::screens());
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=true\n");
    host.expectMessage(
        "Tavora could not open the new-profile wizard: that part of the program is missing.  "
        "Start-up stops here.");

    const auto result = start();
    EXPECT_EQ(result.outcome, StartupOutcome::ScreenMissing);
    EXPECT_EQ(result.missingScreen, "frmNewProfile");
    // The wizard is asked for after the main window has been loaded, and that window stays when
    // start-up stops.
    EXPECT_TRUE(ui::forms().isLoaded("frmZLTMain"));
}

TEST_F(StartupTest, NoDefaultProfileOpensTheChooser) {
    data.addProfile("Ann", "Smith");
    // A UserID of 0 names no default profile.
    data.writeIniForProfile("0");

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    auto* chooser = ui::forms().find<shell::frmGetProfile>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_TRUE(chooser->visible());
    // The stored profile is offered in the list but not signed in: the user id stays 0 and the
    // caption is bare.
    EXPECT_EQ(chooser->cboNames.listCount(), 1);
    EXPECT_EQ(shell::gUserID, 0);
    EXPECT_EQ(mainCaption(), "Tavora");
}

// A data folder as the installer lays it out carries the sample profiles
// only: start-up neither counts them nor opens one by default, so the
// wizard opens as on a folder without profiles.  The default profile is
// none, or the id of a sample.
class NewInstallStartupTest : public StartupTest, public ::testing::WithParamInterface<bool> {};

TEST_P(NewInstallStartupTest, SampleProfilesAreNeitherCountedNorOpenedByDefault) {
    // The fixture has already made a profiles file. It has to go, because the installer does not
    // overwrite a file that exists.
    std::filesystem::remove(data.profilesPath());
    schema::installDataFolder(data.dataFolder, data.foodPath(), [this](db::Database& profiles) {
        profiles::addSampleProfiles(
            profiles, data.dataFolder,
            std::filesystem::path(TAVORA_SOURCE_DIR) / "resources" / "Textfiles" / "table.txt");
    });
    std::int64_t sampleId = 0;
    {
        // The block closes this connection before start-up opens the same file.
        auto profiles = db::Database::open(data.profilesPath());
        // Sample profiles carry -1 in this column, the user's own carry 0.
        ASSERT_EQ(profiles.scalar("SELECT count(*) FROM Users WHERE Sample = -1").toInteger(), 3);
        sampleId = profiles.scalar("SELECT min(UserID) FROM Users").toInteger();
    }
    // The suite runs once with each value: true names a sample as the default profile, false names
    // none. Both must end in the wizard.
    data.writeIniForProfile(GetParam() ? std::to_string(sampleId) : "0");

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_EQ(shell::gUserID, 0);
    EXPECT_EQ(mainCaption(), "Tavora");
    EXPECT_TRUE(standIns.shown("frmNewProfile"));
    auto* chooser = ui::forms().find<shell::frmGetProfile>();
    // Either the chooser was never loaded or it is not on screen; both are right here.
    EXPECT_TRUE(chooser == nullptr || !chooser->visible());
}

INSTANTIATE_TEST_SUITE_P(DefaultProfile, NewInstallStartupTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "ASample" : "None"; });

TEST_F(StartupTest, DefaultProfileIdWithoutARowOpensTheChooserWithNoProfile) {
    data.addProfile("Ann", "Smith");
    // No stored profile has the id 42. Start-up must fall back to the chooser and must not keep an
    // id that has no row.
    data.writeIniForProfile("42");

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_EQ(shell::gUserID, 0);
    EXPECT_TRUE(ui::forms().find<shell::frmGetProfile>()->visible());
}

TEST_F(StartupTest, DefaultProfileWithoutPasswordIsLoadedAtOnce) {
    const auto id = data.addProfile("Ann", "Smith");
    // The newer row is stored first, so the one in use has to be picked by its date: 1800 calories
    // from March 2026, not the 2100 stored after it.
    data.addProfileRow(id, "2026-03-01", 1800, 150, 130, 140, 22.5);
    data.addProfileRow(id, "2025-12-01", 2100, 160, 125, 141, 24);
    data.addTarget(id, 208, 9);
    // No bar is set up for code 999, so this target must not disturb the others.
    data.addTarget(id, 999, 4);
    data.writeIniForProfile(std::to_string(id));
    // The bars are filled before start-up as if left from an earlier profile. Bar 1 has a stored
    // target and gets 9; bar 2 has none, so its old 5 must become 0.
    shell::gNutrBars[1].NutrCode = 208;
    shell::gNutrBars[2].NutrCode = 204;
    shell::gNutrBars[2].TargetBars = 5;

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_EQ(shell::gUserID, id);
    EXPECT_EQ(shell::gUserName, "Ann Smith");
    EXPECT_EQ(mainCaption(), "Tavora - Ann Smith");
    EXPECT_EQ(shell::gNutrBars[1].TargetBars, 9);
    EXPECT_EQ(shell::gNutrBars[2].TargetBars, 0) << "no target may stay from before";
    EXPECT_EQ(shell::gTargetCal().toDouble(), 1800) << "the newest row counts";
    EXPECT_EQ(shell::gWeight().toDouble(), 150);
    EXPECT_EQ(shell::gWeightGoal, 140);
    EXPECT_EQ(shell::gTargetBF, 22) << "halves round to the even neighbour";
    EXPECT_FALSE(mainWindow().menu("mnuPrintProfile")->enabled())
        << "loading a profile enables the report only where its command is built";
    EXPECT_TRUE(standIns.shown("frmIntakeTrackerNavigator"));
    EXPECT_EQ(shell::gScreenMode, "FR");
}

TEST_F(StartupTest, WelcomeScreenOpensWhenTheSettingsAskForIt) {
    const auto id = data.addProfile("Ann", "Smith");
    // The flag is written as true here, as TRUE in the next test and as True elsewhere: its case
    // does not matter.
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=FALSE\n[UserID]\nUserID=" +
                  std::to_string(id) + "\n[Mini]\nShowMiniDialog=true\n");
    data.addProfileRow(id, "2026-01-01", 2000, 180, 120, 170, 20);

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_TRUE(standIns.shown("frmMiniTour"));
    // The welcome screen comes up in place of the navigator that a default profile otherwise
    // opens.
    EXPECT_FALSE(standIns.shown("frmIntakeTrackerNavigator"));
    EXPECT_TRUE(mainWindow().menu("mnuShowMiniTour")->checked());
}

TEST_F(StartupTest, WelcomeScreenAtStartUpIsOpenedMaximised) {
    mainwindow::addScreens(shell::screens());  // the real welcome screen, not the stand-in
    const auto id = data.addProfile("Ann", "Smith");
    data.writeIni("[Popup]\nProfPopup=7\n[Intro]\nShowIntro=FALSE\n[UserID]\nUserID=" +
                  std::to_string(id) + "\n[Mini]\nShowMiniDialog=TRUE\n");
    data.addProfileRow(id, "2026-01-01", 2000, 180, 120, 170, 20);

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    auto* welcome = ui::forms().find<shell::frmMiniTour>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(welcome->visible());
    EXPECT_EQ(welcome->windowState(), ui::WindowState::Maximized);
    EXPECT_FALSE(standIns.shown("frmIntakeTrackerNavigator"));
}

TEST_F(StartupTest, DefaultProfileWithPasswordSignsInOnlyWithTheExactPassword) {
    const auto id = data.addProfile("Bo", "Lee", lowCostHash("Se'cret"));
    data.addProfileRow(id, "2026-01-01", 2000, 180, 120, 170, 20);
    data.writeIniForProfile(std::to_string(id));
    // Retry sends the user back to the prompt for the second attempt in the script below.
    host.expectMessage("The password you typed is incorrect.", ui::Answer::Retry);
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<shell::frmGetPassword&>(form);
        EXPECT_EQ(prompt.caption(), "Password Required for Bo Lee");
        // Differs from the stored password only in the case of its first letter, so the comparison
        // has to be exact.
        host.type(prompt.txtPassword, "se'cret");
        host.pressEscape(prompt);  // Esc checks the password like OK
        EXPECT_TRUE(prompt.isLoaded()) << "a wrong password keeps the prompt open";
        // Nothing of the profile may be loaded while the password has not been accepted.
        EXPECT_EQ(shell::gUserName, "");
        // Emptied first, so that the second attempt holds the right password and nothing of the
        // wrong one.
        prompt.txtPassword.setText("");
        host.type(prompt.txtPassword, "Se'cret");
        host.click(prompt.cmdOK);
    });

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_TRUE(shell::gPasswordAccepted);
    EXPECT_EQ(shell::gUserID, id);
    EXPECT_EQ(shell::gUserName, "Bo Lee");
    EXPECT_EQ(shell::gTargetCal().toDouble(), 2000);
    EXPECT_EQ(mainCaption(), "Tavora - Bo Lee");
    EXPECT_TRUE(standIns.shown("frmIntakeTrackerNavigator"));
}

TEST_F(StartupTest, CancelledPasswordLeavesNoProfileAndShowsTheChooser) {
    const auto id = data.addProfile("Bo", "Lee", lowCostHash("pw"));
    data.writeIniForProfile(std::to_string(id));
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        // Cancelling gives up the profile, not the program: start-up still ends in Running and
        // goes on as if no default were named.
        host.click(static_cast<shell::frmGetPassword&>(form).cmdCancel);
    });

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_FALSE(shell::gPasswordAccepted);
    EXPECT_EQ(shell::gUserID, 0);
    EXPECT_EQ(shell::gUserName, "");
    EXPECT_EQ(mainCaption(), "Tavora");
    EXPECT_TRUE(ui::forms().find<shell::frmGetProfile>()->visible());
}

TEST_F(StartupTest, RemovedPasswordOpensTheDefaultProfileAsTheRightPasswordWould) {
    const auto id = data.addProfile("Bo", "Lee", lowCostHash("pw"));
    data.addProfileRow(id, "2026-01-01", 2000, 180, 120, 170, 20);
    data.writeIniForProfile(std::to_string(id));
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<shell::frmGetPassword&>(form);
        // Queued before the click below, because the removal form opens and closes inside that
        // click. Queued any later, it would find no script.
        host.expectModal("frmDeletePassword", [this](ui::Form& removalForm) {
            auto& removal = static_cast<shell::frmDeletePassword&>(removalForm);
            host.type(removal.txtPassword, "pw");
            host.type(removal.txtConfirmPassword, "pw");
            host.click(removal.cmdOK);
        });
        host.click(prompt.cmdDeletePassword);
    });

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_EQ(shell::gUserID, id);
    // The password was never typed into the prompt itself, so this shows that removing it counts
    // as signing in.
    EXPECT_EQ(shell::gTargetCal().toDouble(), 2000) << "start-up loaded the profile";
    EXPECT_EQ(mainCaption(), "Tavora - Bo Lee");
    EXPECT_TRUE(standIns.shown("frmIntakeTrackerNavigator"));
    // The stored password is gone as well, so the next start has nothing to ask for.
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT Password FROM Users WHERE UserID = ?", {id})
                  .toTextOrEmpty(),
              "");
}

TEST_F(StartupTest, PlainTextPasswordOfOlderDataIsHashedAtTheFirstSignIn) {
    // The third argument is stored as it is given: plain text here, where the other tests pass a
    // hash.
    const auto id = data.addProfile("Bo", "Lee", "old-pw");
    data.addProfileRow(id, "2026-01-01", 2000, 180, 120, 170, 20);
    data.writeIniForProfile(std::to_string(id));
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<shell::frmGetPassword&>(form);
        host.type(prompt.txtPassword, "old-pw");
        host.click(prompt.cmdOK);
    });

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_EQ(shell::gUserID, id);
    const std::string stored =
        shell::gProfilesDb.scalar("SELECT Password FROM Users WHERE UserID = ?", {id}).toText();
    // The sign-in has replaced the stored text by a hash, and the same password still matches it.
    EXPECT_TRUE(shell::isPasswordHash(stored));
    EXPECT_EQ(shell::checkPassword(stored, "old-pw"), shell::PasswordCheck::Right);
}

TEST_F(StartupTest, UnreadableDefaultProfileTakesTheErrorPathAndKeepsTheMainWindow) {
    // "abc" cannot be read as a number and raises error 13, a type mismatch, once the main window
    // is there.
    data.writeIniForProfile("abc");
    host.expectMessage("Err:\t 13\r\nText:\tType mismatch");
    host.expectMessage("1 - MAIN\r\n");
    host.expectMessage("2   I am in the error routine -- ");

    // The outcome is StoppedOnError and not Ended, because a main window exists and is kept. The
    // same error before any window ends the program, as the popup-days cases show.
    EXPECT_EQ(start().outcome, StartupOutcome::StoppedOnError);
    const auto& shown = host.messages();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].box.title, "Tavora - Error");
    EXPECT_EQ(shown[1].box.title, "Stack Dump [tavora]");
    EXPECT_TRUE(mainWindow().visible() || mainWindow().isLoaded());
    EXPECT_EQ(shell::gUserID, 0);
}

TEST_F(StartupTest, MissingPopupDaysEndTheProgramThroughTheFatalDialog) {
    // There is no [Popup] section at all, which is reported in the same way as an empty ProfPopup
    // value.
    data.writeIni("[Intro]\nShowIntro=False\n[UserID]\nUserID=0\n");
    host.expectMessage("Err:\t 9002\r\nText:\tNo popup days specified in " +
                       data.iniPath().string());
    host.expectMessage("Exiting Program");

    EXPECT_EQ(start().outcome, StartupOutcome::Ended);
    const auto& shown = host.messages();
    // The fatal path shows two boxes, the error and the farewell. The three boxes of the ordinary
    // error path must not appear.
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].box.title, "Tavora - Exiting Program");
    EXPECT_FALSE(ui::forms().isLoaded("frmZLTMain"));
}

// [Popup] ProfPopup must hold a 16-bit whole number: an empty value ends the
// program through the fatal dialog, anything else that is no such number
// takes the error path before any window exists.
struct PopupDaysCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    const char* value;
    std::vector<std::string> boxes;  // {} + the ini path: the fatal text
};

// GoogleTest finds this by its name and argument type and prints the case's name in place of its
// raw bytes.
void PrintTo(const PopupDaysCase& popupCase, std::ostream* out) {
    *out << popupCase.name;
}

class StartupPopupDaysTest : public StartupTest,
                             public ::testing::WithParamInterface<PopupDaysCase> {};

TEST_P(StartupPopupDaysTest, UnusableValueEndsStartUp) {
    data.writeIni(std::string("[Popup]\nProfPopup=") + GetParam().value +
                  "\n[Intro]\nShowIntro=False\n[UserID]\nUserID=0\n");
    std::vector<std::string> boxes = GetParam().boxes;
    // The ini path is not known when the list of cases is built, so an empty list stands for the
    // fatal pair, which is put together here.
    if (boxes.empty()) {
        boxes = {"Err:\t 9002\r\nText:\tNo popup days specified in " + data.iniPath().string(),
                 "Exiting Program"};
    }
    for (const auto& box : boxes) {
        host.expectMessage(box);
    }

    EXPECT_EQ(start().outcome, StartupOutcome::Ended);
    // Each box was expected above; comparing the whole list checks their order and that no other
    // box came up.
    EXPECT_EQ(host.messageTexts(), boxes) << "in this order";
    EXPECT_FALSE(ui::forms().isLoaded("frmZLTMain"));
}

// The three ways to fail: an empty value gives error 9002, "abc" gives 13, and 40000 gives 6,
// because the largest signed 16-bit number is 32767.
INSTANTIATE_TEST_SUITE_P(
    Values, StartupPopupDaysTest,
    ::testing::Values(PopupDaysCase{"Empty", "", {}},
                      PopupDaysCase{"NotANumber",
                                    "abc",
                                    {"Err:\t 13\r\nText:\tType mismatch", "1 - MAIN\r\n",
                                     "2   I am in the error routine -- "}},
                      PopupDaysCase{"TooLarge",
                                    "40000",
                                    {"Err:\t 6\r\nText:\tOverflow", "1 - MAIN\r\n",
                                     "2   I am in the error routine -- "}}),
    [](const ::testing::TestParamInfo<PopupDaysCase>& info) { return info.param.name; });

TEST_F(StartupTest, MissingDataFolderIsReportedByItsPath) {
    std::filesystem::remove_all(data.dataFolder);
    host.expectMessage("Err:\t 76\r\nText:\tThe data folder '" + data.dataFolder.string() +
                       "' does not exist; the installer creates it.");
    host.expectMessage("1 - MAIN\r\n");
    host.expectMessage("2   I am in the error routine -- ");

    EXPECT_EQ(start().outcome, StartupOutcome::Ended);
    // The folder is checked before any form is loaded, the splash included.
    EXPECT_TRUE(ui::forms().loaded().empty());
}

TEST_F(StartupTest, MissingDatabaseIsReportedByItsPath) {
    // The other databases stay in place, so the message has to name the one that is gone.
    std::filesystem::remove(data.recipesPath());
    host.expectMessage("Err:\t 3024\r\nText:\tCould not find file '" + data.recipesPath().string() +
                       "'.");
    host.expectMessage("1 - MAIN\r\n");
    host.expectMessage("2   I am in the error routine -- ");

    EXPECT_EQ(start().outcome, StartupOutcome::Ended);
}

TEST_F(StartupTest, DamagedUserDatabaseIsRepairedAndStartUpGoesOn) {
    const auto id = data.addProfile("Ann", "Smith");
    data.addTarget(id, 208, 6);
    // Damages the file after its rows are stored, so that the repair has something to keep.
    data.damageProfilesFreeList();
    data.writeIniForProfile("0");

    EXPECT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_TRUE(ui::forms().find<shell::frmGetProfile>()->visible());
    // SQLite checks the whole file and answers with the single word ok when it finds nothing
    // wrong.
    EXPECT_EQ(shell::gProfilesDb.scalar("PRAGMA integrity_check").toText(), "ok");
    // The target level stored above came through the repair with its value.
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT NutrLvl FROM UserNutrLvl WHERE UserID = ?", {id})
                  .toDouble(),
              6);
    for (const auto& entry : std::filesystem::directory_iterator(data.dataFolder)) {
        EXPECT_NE(entry.path().extension(), ".tmp") << "no temporary copy stays behind";
    }
}

std::string bytesOf(const std::filesystem::path& path) {
    // Binary mode keeps line ends as they are, so two results can be compared byte for byte. A
    // file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A file of which nothing can be read is made afresh from the program's
// schema, the damaged original kept beside it, and one box says so: the
// program starts, and starts again.
TEST_F(StartupTest, AFileOfWhichNothingCanBeReadIsMadeAfreshAndStartUpGoesOn) {
    const std::string garbage = "this is no database at all";
    // Overwrites the recipes file with text, so there is no database header or page left to
    // recover from.
    std::ofstream(data.recipesPath(), std::ios::binary | std::ios::trunc) << garbage;
    data.writeIniForProfile("0");
    // Only the start of the text is known before the run, because the name of the kept file is
    // made up during it.
    host.expectMessageStartingWith("'" + data.recipesPath().string() +
                                   "' was damaged and none of its rows could be read");

    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    std::filesystem::path kept;
    // Finds the kept file by the beginning of its name; what follows "damaged-" is chosen by the
    // program.
    for (const auto& entry : std::filesystem::directory_iterator(data.dataFolder))
        if (entry.path().filename().string().starts_with("Recipes.db.damaged-"))
            kept = entry.path();
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(bytesOf(kept), garbage);
    // With the kept file's name at hand, the full text can be compared, and a second box would
    // show up as well.
    EXPECT_EQ(host.messageTexts(),
              std::vector<std::string>{
                  "'" + data.recipesPath().string() +
                  "' was damaged and none of its rows could be read: a new, empty file has "
                  "been made in its place.\r\nThe damaged file is kept as '" +
                  kept.string() + "'."});
    ASSERT_EQ(host.messages().size(), 1u);
    EXPECT_EQ(host.messages()[0].box.icon, ui::Icon::Exclamation);
    auto recipes = db::Database::open(data.recipesPath());
    EXPECT_EQ(recipes.scalar("PRAGMA integrity_check").toText(), "ok");
}

// A page size the pages gainsay is taken from the pages at start-up: every
// row is kept and nothing needs saying.
TEST_F(StartupTest, AGarbledPageSizeIsMendedAndStartUpGoesOn) {
    const auto id = data.addProfile("Ann", "Smith");
    data.addTarget(id, 208, 6);
    data.writeIniForProfile("0");
    {
        // Opened for reading and writing, the file keeps its other bytes; for writing alone it
        // would be emptied. The block closes it before start-up.
        std::fstream file(data.profilesPath(), std::ios::in | std::ios::out | std::ios::binary);
        // Bytes 16 and 17 of an SQLite file hold the page size, high byte first. "QQ" reads as 81
        // * 256 + 81 = 20817, which is not a power of two and so cannot be a page size.
        file.seekp(16);
        file.write("QQ", 2);
    }

    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_TRUE(host.messages().empty());
    EXPECT_EQ(shell::gProfilesDb.scalar("PRAGMA integrity_check").toText(), "ok");
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT NutrLvl FROM UserNutrLvl WHERE UserID = ?", {id})
                  .toDouble(),
              6);
}

// A header field the pages and the list of tables gainsay (a schema
// version of 0, which would make the tables again, or above the program's;
// a schema format SQLite does not know) is mended at start-up: the program
// starts on its rows, and starts again.
struct HeaderField {
    const char* what;
    // Counted in bytes from the start of the file.
    std::streamoff at;
    // A string with its own length, since the values contain zero bytes.
    std::string bytes;
};

class GainsaidHeaderStartupTest : public StartupTest,
                                  public ::testing::WithParamInterface<HeaderField> {};

TEST_P(GainsaidHeaderStartupTest, IsMendedAndStartUpGoesOn) {
    const auto& [what, at, bytes] = GetParam();
    const auto id = data.addProfile("Ann", "Smith");
    data.addTarget(id, 208, 6);
    data.writeIniForProfile("0");
    {
        std::fstream file(data.profilesPath(), std::ios::in | std::ios::out | std::ios::binary);
        file.seekp(at);
        file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }
    // The loop variable hides the fixture's start(), hence this->start() below. The second round
    // shows that the mended file needs no further help.
    for (int start = 0; start < 2; ++start) {
        ASSERT_EQ(this->start().outcome, StartupOutcome::Running) << what;
        EXPECT_EQ(shell::gProfilesDb.scalar("PRAGMA integrity_check").toText(), "ok") << what;
        EXPECT_EQ(
            shell::gProfilesDb.scalar("SELECT NutrLvl FROM UserNutrLvl WHERE UserID = ?", {id})
                .toDouble(),
            6)
            << what;
        // The program ends, and starts again on the file it left.
        TearDown();
        // Resets the program state and registers the screens again. The data folder is a member
        // and is left alone, so the second start finds the same files and the same id.
        SetUp();
    }
}

// Offset 60 holds the user version and offset 44 the schema format, each as four bytes with the
// high byte first. The format string is given its length of 4, because it would otherwise end at
// its first zero byte and come out empty.
INSTANTIATE_TEST_SUITE_P(Fields, GainsaidHeaderStartupTest,
                         ::testing::Values(HeaderField{"user version 0", 60, std::string(4, '\0')},
                                           HeaderField{"user version all ones", 60,
                                                       std::string(4, '\xff')},
                                           HeaderField{"schema format 5", 44,
                                                       std::string("\0\0\0\5", 4)}));

// Enough rows to spread the table and its index over many pages, so that one ruined page costs
// some of them and not all.
constexpr int kIntakeRows = 3000;

void addIntakeRows(const std::filesystem::path& profiles) {
    auto db = db::Database::open(profiles);
    // One transaction for the whole loop: with a commit for each row SQLite would have to write
    // out the file thousands of times.
    auto tx = db.transaction();
    for (int row = 0; row < kIntakeRows; ++row) {
        // Dates run through 300 days and food codes through ten values. Row 305 gets the offset
        // "+5 days", which is 2026-01-06, and the code 1005; each date is used by ten rows.
        db.execute(
            "INSERT INTO UserRecorder (UserID, ConDate, FoodCode, Servings) VALUES (1, "
            "date('2026-01-01', ?), ?, 1)",
            {'+' + std::to_string(row % 300) + " days", 1000 + row % 10});
    }
    tx.commit();
}

constexpr int kMainFoods = 2000;

void addMainFoods(const std::filesystem::path& food) {
    auto db = db::Database::open(food);
    auto tx = db.transaction();
    for (int code = 1; code <= kMainFoods; ++code) {
        // Scatters the names, so that the name index is not in code order: code 1 gives "Food
        // 7919" and code 2 gives 15838 - 10007, "Food 5831". 10007 is prime, so no two of the 2000
        // codes share a name.
        db.execute("INSERT INTO HopDes (FoodCode, FoodName, Calories) VALUES (?, ?, 100)",
                   {code, "Food " + std::to_string(code * 7919 % 10007)});
    }
    tx.commit();
}

struct StartupDamageCase {
    const char* name;
    const char* file;  // in the data folder
    testsupport::FileDamage damage;
    // The table or index whose page is damaged; empty where the kind of damage needs no name.
    const char* object;
    bool rowsLost;  // one box tells of the lost intake rows
};

class StartupDamageTest : public StartupTest,
                          public ::testing::WithParamInterface<StartupDamageCase> {};

// Damage the quick check finds at the test-open is repaired and start-up
// goes on; lost rows are told once, naming the file, the table and the count.
TEST_P(StartupDamageTest, DamagedFileIsRepairedAndStartUpGoesOn) {
    data.addProfile("Ann", "Smith");
    // Both databases are filled in each case, so the row counts at the end can be checked
    // whichever file was damaged.
    addIntakeRows(data.profilesPath());
    addMainFoods(data.foodPath());
    data.writeIniForProfile("0");
    const auto path = data.dataFolder / GetParam().file;
    // Comes after the rows are in place and before start-up, which first meets the damage when it
    // opens the file.
    testsupport::damageFile(path, GetParam().damage, GetParam().object);

    if (GetParam().rowsLost) {
        host.expectMessageStartingWith("'" + path.string() + "' was damaged and has been repaired");
    }
    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_TRUE(ui::forms().find<shell::frmGetProfile>()->visible());
    // Counted after the repair, since how many rows are lost depends on what the damaged page
    // held.
    const auto intake = shell::gProfilesDb.scalar("SELECT count(*) FROM UserRecorder").toInteger();
    if (GetParam().rowsLost) {
        ASSERT_EQ(host.messages().size(), 1u);
        const auto& box = host.messages()[0].box;
        EXPECT_EQ(box.icon, ui::Icon::Exclamation);
        EXPECT_TRUE(
            box.text.starts_with("'" + path.string() + "' was damaged and has been repaired"))
            << box.text;
        // The box has to give the true loss: if 2900 rows are left, it reads "UserRecorder: 100 of
        // 3000 rows".
        EXPECT_NE(box.text.find("UserRecorder: " + std::to_string(kIntakeRows - intake) + " of " +
                                std::to_string(kIntakeRows) + " rows"),
                  std::string::npos)
            << box.text;
        EXPECT_NE(box.text.find(path.string() + ".damaged-"), std::string::npos) << box.text;
    } else {
        // Where no row was lost the repair is silent, and the full count shows that the silence is
        // justified.
        EXPECT_TRUE(host.messages().empty());
        EXPECT_EQ(intake, kIntakeRows);
    }
    EXPECT_EQ(shell::gFoodDb.scalar("SELECT count(*) FROM HopDes").toInteger(), kMainFoods);
}

// Only the table page costs rows. An index can be built again from its table, and the damaged
// counter page holds no intake rows, so those cases expect no box.
INSTANTIATE_TEST_SUITE_P(
    Files, StartupDamageTest,
    ::testing::Values(StartupDamageCase{"IntakeIndex", "Profiles.db",
                                        testsupport::FileDamage::IndexPage, "UserRecorder_Food",
                                        false},
                      StartupDamageCase{"IntakeTable", "Profiles.db",
                                        testsupport::FileDamage::TablePage, "UserRecorder", true},
                      StartupDamageCase{"ProfileCounter", "Profiles.db",
                                        testsupport::FileDamage::SequencePage, "", false},
                      StartupDamageCase{"FoodIndex", "ZLT10000.db",
                                        testsupport::FileDamage::IndexPage, "HopDes_FoodName",
                                        false}),
    [](const ::testing::TestParamInfo<StartupDamageCase>& info) { return info.param.name; });

TEST_F(StartupTest, FoodDatabaseBeyondARebuildIsMovedAsideAndTheUsersDataKept) {
    // Taken before start-up, to show at the end that neither of the user's files was touched.
    const std::string profiles = bytesOf(data.profilesPath());
    const std::string recipes = bytesOf(data.recipesPath());
    addMainFoods(data.foodPath());
    testsupport::damageFile(data.foodPath(), testsupport::FileDamage::TablePage, "HopDes");
    // Taken after the damage, because it is the damaged file that has to turn up unchanged under
    // its new name.
    const std::string food = bytesOf(data.foodPath());
    host.expectMessageStartingWith("Err:\t 3049\r\nText:\t");
    host.expectMessage("Exiting Program");

    EXPECT_EQ(start().outcome, StartupOutcome::Ended);
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].box.title, "Tavora - Exiting Program");
    const std::string& text = host.messages()[0].box.text;
    EXPECT_TRUE(text.starts_with("Err:\t 3049\r\nText:\t")) << text;
    EXPECT_NE(text.find("'" + data.foodPath().string() + "'"), std::string::npos) << text;
    EXPECT_TRUE(
        text.ends_with("your own data is untouched.  Lay out a fresh copy of it with the "
                       "data-folder installer, tavora-setup-data (it never overwrites a "
                       "file), then start Tavora again."))
        << text;
    EXPECT_FALSE(std::filesystem::exists(data.foodPath()));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(data.dataFolder)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("ZLT10000.db.damaged-")) {
            ++aside;
            // The user has to be told where the old file went, so the text names its full path.
            EXPECT_NE(text.find(entry.path().string()), std::string::npos) << text;
            EXPECT_EQ(bytesOf(entry.path()), food);
        }
    }
    // Exactly one file is set aside, and the check above at 1222 showed that the old name is free
    // for a fresh copy.
    EXPECT_EQ(aside, 1);
    // Equal bytes also mean that start-up ended before its upgrade, which would have added columns
    // to the profiles file.
    EXPECT_EQ(bytesOf(data.profilesPath()), profiles);
    EXPECT_EQ(bytesOf(data.recipesPath()), recipes);
}

// What an interrupted repair left is removed once this copy holds the lock,
// and left alone while another copy runs.
TEST_F(StartupTest, LeftoversOfAnInterruptedRepairGoOnlyUnderTheLock) {
    const std::vector<std::string> leftovers{"03121409.tmp", "03121409.tmp-journal",
                                             "12141745.compact.tmp"};
    for (const auto& name : leftovers) {
        std::ofstream(data.dataFolder / name) << "half a copy";
    }
    // Ends in .tmp as well, but its name is not of the kind a repair makes, so it has to survive
    // both starts.
    std::ofstream(data.dataFolder / "notes.tmp") << "the user's";
    {
        // A lock held by the test plays the other running copy. It is released at the end of the
        // block, which clears the way for the second start.
        shell::InstanceLock running(data.dataFolder / "tavora.lock");
        ASSERT_EQ(start().outcome, StartupOutcome::AlreadyRunning);
        for (const auto& name : leftovers) {
            EXPECT_TRUE(std::filesystem::exists(data.dataFolder / name)) << name;
        }
    }
    // No reset is needed in between: the start before it ended at the lock, before any form was
    // loaded.
    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    for (const auto& name : leftovers) {
        EXPECT_FALSE(std::filesystem::exists(data.dataFolder / name)) << name;
    }
    EXPECT_TRUE(std::filesystem::exists(data.dataFolder / "notes.tmp"));
}

// A profile save or deletion cut short (the program killed, the power
// gone) leaves a medical file under a passing name; start-up, holding the
// lock, puts it in place or removes it by whether the profile's rows are
// stored, and never takes the place of a file that is there.
TEST_F(StartupTest, MedicalFilesLeftByACutShortSaveOrDeletionAreSettledUnderTheLock) {
    // Stores a profile and gives its id as text, ready to be put into a file name.
    const auto stored = [&](const char* first) {
        return std::to_string(data.addProfile(first, "Lee"));
    };
    struct Case {
        std::string id;
        std::string suffix;
        std::string inPlace;  // the medical file there before, "" for none
        std::string after;    // the medical file afterwards, "" for none
        // Whether the file under the passing name is still there after start-up.
        bool leftKept;
    };
    // 901 and 902 belong to no stored profile. For Bo, whose rows are stored, "left" moves from
    // the .new name to the medical file; for 902 it is deleted. Only for Dee do both files stay,
    // since neither can be given up.
    const std::vector<Case> cases{
        {stored("Ann"), ".deleting", "", "left", false},   // deletion not committed
        {"901", ".deleting", "", "", false},               // deletion committed
        {stored("Bo"), ".new", "", "left", false},         // new profile committed
        {"902", ".new", "", "", false},                    // new profile not committed
        {stored("Cy"), ".new", "own", "own", false},       // a stray copy beside the file
        {stored("Dee"), ".deleting", "own", "own", true},  // both may hold readings
    };
    const auto file = [&](const std::string& name) { return data.dataFolder / name; };
    const auto content = [&](const std::string& name) {
        std::ifstream in(file(name));
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Close to the names that get settled, but with no plain number as id: "7a" and "Template" do
    // not count, so these files must be left alone.
    const std::vector<std::string> others{"MedCheckTemplate.db.new", "notes.deleting",
                                          "MedCheck7a.db.new"};
    for (const auto& c : cases) {
        std::ofstream(file("MedCheck" + c.id + ".db" + c.suffix)) << "left";
        if (!c.inPlace.empty()) {
            std::ofstream(file("MedCheck" + c.id + ".db")) << c.inPlace;
        }
    }
    for (const auto& name : others) {
        std::ofstream(file(name)) << "the user's";
    }
    {
        shell::InstanceLock running(data.dataFolder / "tavora.lock");
        ASSERT_EQ(start().outcome, StartupOutcome::AlreadyRunning);
        for (const auto& c : cases) {
            // While another copy holds the lock, a passing file may belong to a save that is still
            // going on.
            EXPECT_EQ(content("MedCheck" + c.id + ".db" + c.suffix), "left") << c.id;
        }
    }
    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    for (const auto& c : cases) {
        const std::string medCheck = "MedCheck" + c.id + ".db";
        SCOPED_TRACE(medCheck + c.suffix);
        // An empty after means that no medical file may exist, so existence is checked first and
        // the content only where a file is expected.
        EXPECT_EQ(std::filesystem::exists(file(medCheck)), !c.after.empty());
        if (!c.after.empty()) {
            EXPECT_EQ(content(medCheck), c.after);
        }
        EXPECT_EQ(std::filesystem::exists(file(medCheck + c.suffix)), c.leftKept);
    }
    for (const auto& name : others) {
        EXPECT_EQ(content(name), "the user's") << name;
    }
}

TEST_F(StartupTest, LockFileThatCannotBeOpenedEndsStartUpBeforeAnyData) {
    const auto lockFile = data.dataFolder / "tavora.lock";
    shell::InstanceLock first(lockFile);
    ASSERT_TRUE(first.held());
    // The first copy keeps its lock; the name now leads to something no
    // copy can open (as a lock file of another user would be for it).
    std::filesystem::rename(lockFile, data.dataFolder / "tavora.lock.old");
    // A directory under the lock file's name cannot be opened as a file, so start-up can neither
    // take the lock nor find it held.
    std::filesystem::create_directory(lockFile);
    // Bait for work that must not happen without the lock: a repair would change this file's
    // bytes, and a clean-up would delete the .tmp file written below.
    testsupport::damageFile(data.profilesPath(), testsupport::FileDamage::FreeList);
    const std::string profiles = bytesOf(data.profilesPath());
    std::ofstream(data.dataFolder / "03121409.tmp") << "the first copy's repair";
    host.expectMessageStartingWith("Err:\t 75\r\nText:\tThe lock file '" + lockFile.string() +
                                   "' cannot be opened or locked");
    host.expectMessage("Exiting Program");

    // The outcome is Ended and not AlreadyRunning: nothing shows that another copy runs, so the
    // user is told, where a second copy would end silently.
    EXPECT_EQ(start().outcome, StartupOutcome::Ended);
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[0].box.title, "Tavora - Exiting Program");
    EXPECT_NE(host.messages()[0].box.text.find("'" + lockFile.string() + "'"), std::string::npos)
        << host.messages()[0].box.text;
    EXPECT_EQ(host.messages()[1].box.text, "Exiting Program");
    EXPECT_FALSE(ui::forms().isLoaded("frmZLTMain"));
    EXPECT_EQ(bytesOf(data.profilesPath()), profiles) << "no repair ran";
    EXPECT_TRUE(std::filesystem::exists(data.dataFolder / "03121409.tmp"));
    // The failed attempt has not cost the first copy its lock.
    EXPECT_TRUE(first.held());
}

TEST_F(StartupTest, FoodTablesFollowTheDataFolderWhenItMoves) {
    data.addProfile("Ann", "Smith");
    // This first run links both user databases to the food file at the old place, which gives the
    // second run a link to correct.
    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    // Ends the first run before its folder is renamed; the second run then starts with new
    // screens.
    testsupport::resetProgramState();
    mainwindow::addScreens(shell::screens());
    const auto moved = data.root / "elsewhere";
    // The whole data root moves, so the old path in the links no longer leads anywhere.
    std::filesystem::rename(data.dataRoot, moved);

    ASSERT_EQ(Main({data.programFolder, moved}).outcome, StartupOutcome::Running);
    const auto newFood = shell::basMain::dataFolderOf(moved) / "ZLT10000.db";
    EXPECT_EQ(db::linkedFoodPath(shell::gProfilesDb), newFood);
    EXPECT_EQ(db::linkedFoodPath(shell::gRecipesDb), newFood);
    // The path alone would not show that the link works. This query reads through it, and an
    // integer result shows that the table was reached.
    EXPECT_EQ(shell::gProfilesDb.scalar("SELECT count(*) FROM NutDes").kind(),
              basic::Variant::Kind::Integer);
}

TEST_F(StartupTest, UpgradeAddsTheMissingColumnsOnceAndNotTwice) {
    data.addProfile("Ann", "Smith");
    {
        auto before = db::Database::open(data.profilesPath());
        // Makes sure that the file really is of the older form; otherwise the upgrade would have
        // nothing to add and the test would prove nothing.
        ASSERT_FALSE(before.columnExists("UserProfile", "PRTarget"));
        ASSERT_FALSE(before.columnExists("UserExerLog", "TargetDuration"));
    }
    // The second round runs the upgrade on a file that already has the columns, and must neither
    // fail nor add them again.
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(start().outcome, StartupOutcome::Running) << "run " << run;
        testsupport::resetProgramState();
        mainwindow::addScreens(shell::screens());
    }
    auto after = db::Database::open(data.profilesPath());
    // Counted and not just looked up, so that a column added twice would show as 2.
    int prTarget = 0;
    for (const auto& field : after.fields("UserProfile")) {
        prTarget += field.name == "PRTarget" ? 1 : 0;
    }
    EXPECT_EQ(prTarget, 1);
    EXPECT_TRUE(after.columnExists("UserExerLog", "TargetDuration"));
    // The column is new to this file, and its rows must not come out as samples, which carry -1
    // and are left out when start-up counts profiles.
    EXPECT_EQ(after.scalar("SELECT Sample FROM Users WHERE FirstName = 'Ann'").toInteger(), 0)
        << "the profiles of an older file are the user's own";
}

TEST_F(StartupTest, SecondCopyEndsAtOnceAndSilently) {
    shell::InstanceLock running(data.dataFolder / "tavora.lock");
    ASSERT_TRUE(running.held());

    EXPECT_EQ(start().outcome, StartupOutcome::AlreadyRunning);
    // Silent means no box at all, and no form was loaded, not even the splash.
    EXPECT_TRUE(host.messages().empty());
    EXPECT_TRUE(ui::forms().loaded().empty());
}

struct BarCase {
    // The whole line of the ini file, key included, so that a missing key can be a case too.
    std::string setting;
    int barMode;
};

TEST_F(StartupTest, BarLevelFollowsTheSetting) {
    data.addProfile("Ann", "Smith");
    // Only the value 4 gives level 1, with the key in either case. 19, 5, an empty value and a
    // missing line all give 2.
    const BarCase cases[] = {{"Bars=4", 1}, {"bars=4", 1}, {"Bars=19", 2},
                             {"Bars=5", 2}, {"Bars=", 2},  {"", 2}};
    for (const auto& c : cases) {
        // Each case needs a fresh program state, or the level and the menus of the case before
        // would still be there.
        testsupport::resetProgramState();
        mainwindow::addScreens(shell::screens());
        data.writeIni("[Popup]\nProfPopup=7\n[bars]\n" + c.setting +
                      "\n[Intro]\nShowIntro=False\n[UserID]\nUserID=0\n");
        ASSERT_EQ(start().outcome, StartupOutcome::Running) << c.setting;
        EXPECT_EQ(shell::gBarMode, c.barMode) << c.setting;
        // Exactly one of the two menu commands is ticked, so they have to follow the level
        // together.
        EXPECT_EQ(mainWindow().menu("mnuMacroNutrients")->checked(), c.barMode == 1) << c.setting;
        EXPECT_EQ(mainWindow().menu("mnuAllNutrients")->checked(), c.barMode == 2) << c.setting;
    }
}

TEST_F(StartupTest, SplashClosesWithTheStartUpSound) {
    ASSERT_EQ(start().outcome, StartupOutcome::Running);
    EXPECT_FALSE(ui::forms().isLoaded("InitSplash"));
    // One sound is played, and its path is built from the program folder handed to Main, not from
    // the data folder.
    ASSERT_EQ(host.soundsPlayed().size(), 1u);
    EXPECT_EQ(host.soundsPlayed()[0], (data.programFolder / "Sound" / "48.wav").string());
}

}  // namespace
}  // namespace tavora

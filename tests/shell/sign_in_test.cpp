#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_ini_file.h"
#include "shell/bas_rec.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/module3.h"
#include "shell/nutrient_table.h"
#include "shell/password_hash.h"
#include "shell/profile_switch.h"
#include "shell/shared_state.h"
#include "support/stand_in_screens.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

std::string lowCostHash(const std::string& password) {
    const std::uint8_t salt[] = {1, 2, 3, 4, 5, 6, 7, 8};
    return hashPassword(password, salt, 1000);
}

const std::string kWarning =
    "Warning: Store your password in a safe place.  If you lose it you will be locked out of "
    "your Personal Profile and records.  There is a $15 charge for our technical support "
    "personnel to recover your password.";

// The databases of a data folder opened as the main window opens them, and a
// main window with the two menu items the sign-in reads and writes.
class SignInTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        gIniPath = data.iniPath();
        gFoodDbPath = data.foodPath();
        gProfilesDb = basRec::openLinkedDatabase(data.profilesPath());
        mainForm.addMenu("mnuPrintProfile", "Personal Profile Settings").setEnabled(false);
        mainForm.addMenu("mnuShowMiniTour", "Show Mini Tour at startup");
        mainForm.load();
        gMainForm = &mainForm;
        ann = data.addProfile("Ann", "Smith");
        data.addProfileRow(ann, "2026-02-01", 1900, 150, 130, 140, 25);
        bo = data.addProfile("Bo", "Lee", lowCostHash("Pw'1"));
        data.addProfileRow(bo, "2026-02-01", 2400, 200, 120, 180, 18);
    }
    void TearDown() override {
        testsupport::resetProgramState();
        if (mainForm.isLoaded()) {
            mainForm.unload();
        }
    }

    frmGetProfile& openChooser() {
        frmGetProfile::showChooser();
        return *ui::forms().find<frmGetProfile>();
    }
    void choose(frmGetProfile& chooser, const std::string& name) {
        host.choose(chooser.cboNames, name);
    }
    void signInAnn() {
        host.expectMessage(
            "The screen frmIntakeTrackerNavigator is not available in this "
            "version of Tavora yet.");
        auto& chooser = openChooser();
        choose(chooser, "Ann Smith");
        host.click(chooser.cmdLoad);
        ASSERT_EQ(gUserID, ann);
    }
    std::string storedPassword(std::int32_t id) {
        return gProfilesDb.scalar("SELECT Password FROM Users WHERE UserID = ?", {id})
            .toTextOrEmpty();
    }

    ui::testing::ScriptedHost host;
    testsupport::StartupFolders data;
    ui::Form mainForm{"frmZLTMain", ui::FormKind::MdiMain};
    std::int32_t ann = 0;
    std::int32_t bo = 0;
};

TEST_F(SignInTest, ChooserListsEveryProfileAndLoadsTheChosenOne) {
    auto& chooser = openChooser();
    ASSERT_EQ(chooser.cboNames.listCount(), 2);
    EXPECT_EQ(chooser.cboNames.listIndex(), 0);
    EXPECT_FALSE(chooser.chkPromptPassword.visible());
    EXPECT_FALSE(chooser.txtPassword.visible());
    EXPECT_TRUE(chooser.pctNewProfile.visible());

    signInAnn();
    EXPECT_EQ(gUserName, "Ann Smith");
    EXPECT_EQ(mainForm.caption(), "Tavora - Ann Smith");
    EXPECT_TRUE(mainForm.menu("mnuPrintProfile")->enabled());
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
    EXPECT_EQ(basIniFile::readKey("UserID", "UserID"), "0") << "no default was asked for";
}

TEST_F(SignInTest, WrongPasswordThenCancelKeepsThePreviousProfile) {
    signInAnn();
    auto& chooser = openChooser();
    choose(chooser, "Bo Lee");
    host.expectMessage("The password you typed is incorrect.", ui::Answer::Cancel);
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<frmGetPassword&>(form);
        host.type(prompt.txtPassword, "pw'1");
        host.click(prompt.cmdOK);
    });
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, ann);
    EXPECT_EQ(gUserName, "Ann Smith");
    EXPECT_EQ(gTargetCal().toDouble(), 1900);
    EXPECT_EQ(mainForm.caption(), "Tavora - Ann Smith");
    EXPECT_TRUE(chooser.visible()) << "the chooser stays for another choice";
}

TEST_F(SignInTest, RightPasswordLoadsTheProfile) {
    auto& chooser = openChooser();
    choose(chooser, "Bo Lee");
    host.expectMessage(
        "The screen frmIntakeTrackerNavigator is not available in this version of Tavora yet.");
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<frmGetPassword&>(form);
        host.type(prompt.txtPassword, "Pw'1");
        host.pressEnter(prompt);
    });
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, bo);
    EXPECT_EQ(gUserName, "Bo Lee");
    EXPECT_EQ(gTargetCal().toDouble(), 2400);
}

TEST_F(SignInTest, DifferentNewPasswordsChangeNothing) {
    const std::string iniBefore = basIniFile::readKey("UserID", "UserID");
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.chkMakeDefaultProfile);
    EXPECT_TRUE(chooser.chkPromptPassword.visible());
    EXPECT_FALSE(chooser.pctNewProfile.visible());
    host.click(chooser.chkPromptPassword);
    host.type(chooser.txtPassword, "one");
    host.type(chooser.txtConfirmPassword, "two");
    host.expectMessage("The passwords you typed do not match.  Please try again.");
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, 0) << "the chosen profile is not current before its load";
    EXPECT_EQ(basIniFile::readKey("UserID", "UserID"), iniBefore);
    EXPECT_EQ(storedPassword(ann), "");
    EXPECT_TRUE(chooser.visible());
    EXPECT_EQ(chooser.txtPassword.selText(), "one");
}

TEST_F(SignInTest, EqualNewPasswordsSetTheDefaultAndAHashedPassword) {
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.chkMakeDefaultProfile);
    host.click(chooser.chkPromptPassword);
    host.type(chooser.txtPassword, "it's me");
    host.type(chooser.txtConfirmPassword, "it's me");
    host.expectMessage(kWarning);
    host.expectMessage(
        "The screen frmIntakeTrackerNavigator is not available in this version of Tavora yet.");
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, ann);
    EXPECT_EQ(basIniFile::readKey("UserID", "UserID"), std::to_string(ann));
    const std::string stored = storedPassword(ann);
    EXPECT_TRUE(isPasswordHash(stored));
    EXPECT_EQ(stored.find("it's me"), std::string::npos);
    EXPECT_EQ(checkPassword(stored, "it's me"), PasswordCheck::Right);
}

TEST_F(SignInTest, HiddenPasswordOptionDoesNotAct) {
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.chkMakeDefaultProfile);
    host.click(chooser.chkPromptPassword);
    host.type(chooser.txtPassword, "a");
    host.type(chooser.txtConfirmPassword, "b");
    host.click(chooser.chkMakeDefaultProfile);  // unchecked again: the option hides
    EXPECT_FALSE(chooser.chkPromptPassword.visible());
    host.expectMessage(
        "The screen frmIntakeTrackerNavigator is not available in this version of Tavora yet.");
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, ann);
    EXPECT_EQ(storedPassword(ann), "");
}

TEST_F(SignInTest, CancelKeepsACurrentProfile) {
    signInAnn();
    auto& chooser = openChooser();
    host.click(chooser.cmdCancel);
    EXPECT_EQ(gUserID, ann);
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
}

TEST_F(SignInTest, CancelWithNoProfileOpensTheProfilesNavigator) {
    auto& chooser = openChooser();
    host.expectMessage(
        "The screen frmPersonalProfileNavigator is not available in this version of Tavora yet.");
    host.click(chooser.cmdCancel);
    EXPECT_EQ(gUserID, 0);
}

TEST_F(SignInTest, NoProfileAtAllOpensTheWizardInsteadOfTheChooser) {
    gProfilesDb.execute("DELETE FROM Users");
    host.expectMessage("The screen frmNewProfile is not available in this version of Tavora yet.");
    frmGetProfile::showChooser();
    auto* chooser = ui::forms().find<frmGetProfile>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->visible());

    // Once a profile exists the chooser reads the list afresh.
    data.addProfile("Cy", "New");
    frmGetProfile::showChooser();
    chooser = ui::forms().find<frmGetProfile>();
    EXPECT_TRUE(chooser->visible());
    EXPECT_EQ(chooser->cboNames.listCount(), 1);
}

TEST_F(SignInTest, UnreadableProfileListIsReportedByTheListRoutine) {
    gProfilesDb.execute("ALTER TABLE Users RENAME TO UsersElsewhere");
    std::string engineText;
    int engineNumber = 0;
    try {
        gProfilesDb.openRecordset("SELECT * FROM Users", db::RecordsetType::Snapshot);
    } catch (const basic::Error& error) {
        engineNumber = error.number();
        engineText = error.description();
    }
    ASSERT_NE(engineNumber, 0);
    const std::string report = "Error # " + std::to_string(engineNumber) + engineText;
    host.expectMessage(report);
    host.expectMessage("The screen frmNewProfile is not available in this version of Tavora yet.");
    frmGetProfile::showChooser();

    ASSERT_FALSE(host.messages().empty());
    EXPECT_EQ(host.messages().front().box.text, report);
    EXPECT_EQ(host.messages().front().box.title, "Error in subGetNames");
    EXPECT_FALSE(ui::forms().find<frmGetProfile>()->visible());
}

TEST_F(SignInTest, OnlyTheFirstOpenToolOfTheListFollowsTheNewProfile) {
    testsupport::StandInScreens tools;
    tools.add({"frmIntakeTrackerNavigator", "frmProgressTrackerNavigator", "frmGraphPic",
               "frmJournal", "frmDiary"});
    int graphReloads = 0;
    int journalReloads = 0;
    setProfileSwitchAction("frmGraphPic", [&graphReloads] { ++graphReloads; });
    setProfileSwitchAction("frmDiary", [&journalReloads] { ++journalReloads; });
    tools["frmDiary"].show();
    tools["frmJournal"].show();
    tools["frmGraphPic"].show();

    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.cmdLoad);
    EXPECT_EQ(graphReloads, 1);
    EXPECT_EQ(journalReloads, 0) << "only the first tool of the list is brought over";
    EXPECT_TRUE(tools.shown("frmJournal"));
    EXPECT_TRUE(tools.shown("frmIntakeTrackerNavigator"));

    tools["frmGraphPic"].unload();
    auto& again = openChooser();
    choose(again, "Ann Smith");
    host.click(again.cmdLoad);
    EXPECT_FALSE(tools["frmJournal"].isLoaded()) << "the progress checker closes";
    EXPECT_TRUE(tools.shown("frmProgressTrackerNavigator"));
    EXPECT_EQ(journalReloads, 0);
    setProfileSwitchAction("frmGraphPic", {});
    setProfileSwitchAction("frmDiary", {});
}

TEST_F(SignInTest, OpenProfilesNavigatorMeansNoFirstToolOpens) {
    testsupport::StandInScreens tools;
    tools.add({"frmIntakeTrackerNavigator", "frmPersonalProfileNavigator", "frmMiniTour"});
    tools["frmPersonalProfileNavigator"].show();
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.cmdLoad);
    EXPECT_EQ(gUserID, ann);
    EXPECT_FALSE(tools.shown("frmIntakeTrackerNavigator"));
    EXPECT_FALSE(tools.shown("frmMiniTour"));
}

TEST_F(SignInTest, LoadingAProfileClearsTargetsItDoesNotSet) {
    gNutrBars[1].NutrCode = 208;
    gNutrBars[2].NutrCode = 204;
    data.addTarget(ann, 208, 9);
    data.addTarget(ann, 204, 4);
    data.addTarget(bo, 208, 12);
    gUserID = static_cast<std::int16_t>(ann);
    Module3::subLoadProfile2();
    ASSERT_EQ(gNutrBars[2].TargetBars, 4);

    gUserID = static_cast<std::int16_t>(bo);
    Module3::subLoadProfile2();
    EXPECT_EQ(gNutrBars[1].TargetBars, 12);
    EXPECT_EQ(gNutrBars[2].TargetBars, 0);
    EXPECT_EQ(gUserName, "Bo Lee");
}

TEST_F(SignInTest, CalorieWeightAndHeartRateReadTheProfileCursorsCurrentRow) {
    data.addProfileRow(ann, "2025-11-01", 2200, 160, 125, 150, 27);
    const auto bare = data.addProfile("No", "Rows");
    struct Case {
        const char* what;
        std::function<void(db::Recordset&)> change;
        std::optional<double> targetCal, weight, targetHR;  // nullopt: Null
    };
    const Case cases[] = {
        {"as loaded: the newest row", [](db::Recordset&) {}, 1900, 150, 130},
        {"the row being edited",
         [](db::Recordset& cursor) {
             cursor.edit();
             cursor.setField("TargetHR", 135);
         },
         1900, 150, 135},
        {"the cursor moved to the older row", [](db::Recordset& cursor) { cursor.movePrevious(); },
         2200, 160, 125},
        {"the cursor moved past the last row", [](db::Recordset& cursor) { cursor.moveNext(); },
         std::nullopt, std::nullopt, std::nullopt},
        {"the cursor re-pointed at a profile without rows",
         [bare](db::Recordset&) {
             gUserID = static_cast<std::int16_t>(bare);
             EXPECT_THROW(Module3::subPointProfileCursor(), basic::Error);
         },
         std::nullopt, std::nullopt, std::nullopt},
        {"the cursor closed", [](db::Recordset& cursor) { cursor.close(); }, std::nullopt,
         std::nullopt, std::nullopt},
        {"the row edited and stored",
         [](db::Recordset& cursor) {
             cursor.edit();
             cursor.setField("TargetCal", 1750);
             cursor.setField("Weight", 148);
             cursor.update();
         },
         1750, 148, 130},
    };
    const auto shown = [](const basic::Variant& value) {
        return value.isNull() ? std::optional<double>() : value.toDouble();
    };
    for (const auto& c : cases) {
        gUserID = static_cast<std::int16_t>(ann);
        Module3::subLoadProfile2();
        c.change(*gUserProfile2Rs);
        EXPECT_EQ(shown(gTargetCal()), c.targetCal) << c.what;
        EXPECT_EQ(shown(gWeight()), c.weight) << c.what;
        EXPECT_EQ(shown(gTargetHR()), c.targetHR) << c.what;
    }
    gUserProfile2Rs.reset();
    EXPECT_TRUE(gTargetCal().isNull()) << "no cursor";
}

TEST_F(SignInTest, ProfileWithoutRowsReportsEachFailingStepAndGoesOn) {
    const auto bare = data.addProfile("No", "Rows");
    gUserID = static_cast<std::int16_t>(bare);
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    Module3::subLoadProfile2();
    EXPECT_EQ(gUserName, "No Rows");
    EXPECT_TRUE(gTargetCal().isNull()) << "no value of another profile stays";
    EXPECT_TRUE(mainForm.menu("mnuPrintProfile")->enabled());
}

}  // namespace
}  // namespace tavora::shell

/*
 * Drives the profile chooser and the password prompt with scripted clicks and typing, then checks
 * what a sign-in leaves in the globals, the main window, the settings file and the Users table.
 * The fixture gives each test a fresh data folder with Ann, who has no password, and Bo, who has
 * one. Expected boxes and modal forms are queued on the host before the click that raises them,
 * because that click runs the whole load. Tests of the load itself set gUserID first and call
 * Module3::subLoadProfile2 directly, then read the targets and the profile cursor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "platform/basic/format.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_ini_file.h"
#include "shell/bas_rec.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/frm_mini_tour.h"
#include "shell/module3.h"
#include "shell/nutrient_table.h"
#include "shell/password_hash.h"
#include "shell/profile_switch.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "sign_in_fixture.h"
#include "support/stand_in_screens.h"
#include "support/startup_folders.h"

namespace tavora::shell {
namespace {

// Adds nothing to the fixture and only gives the tests here a suite name of their own.
class SignInTest : public SignInFixture {};

TEST_F(SignInTest, ChooserListsEveryProfileAndLoadsTheChosenOne) {
    auto& chooser = openChooser();
    ASSERT_EQ(chooser.cboNames.listCount(), 2);
    EXPECT_EQ(chooser.cboNames.listIndex(), 0);
    EXPECT_FALSE(chooser.chkPromptPassword.visible());
    EXPECT_FALSE(chooser.txtPassword.visible());
    EXPECT_TRUE(chooser.pctNewProfile.visible());

    // The load unloads the chooser, so the reference taken above must not be used after this call.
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
    // Queued along with the prompt before the click on Load. Cancel as the answer gives up the
    // sign-in instead of asking for the password again.
    host.expectMessage("The password you typed is incorrect.", ui::Answer::Cancel);
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<frmGetPassword&>(form);
        // Differs from the stored password only in the case of its first letter, so the check must
        // be case-sensitive.
        host.type(prompt.txtPassword, "pw'1");
        host.click(prompt.cmdOK);
    });
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, ann);
    EXPECT_EQ(gUserName, "Ann Smith");
    // The value is read through the profile cursor, so 1900 shows that the cursor still stands on
    // Ann's row. Bo's row would give 2400.
    EXPECT_EQ(gTargetCal().toDouble(), 1900);
    EXPECT_EQ(mainForm.caption(), "Tavora - Ann Smith");
    EXPECT_TRUE(chooser.visible()) << "the chooser stays for another choice";
}

TEST_F(SignInTest, ChosenProfileWhoseUsersRowIsGoneLoadsWithoutAPasswordPrompt) {
    signInAnn();
    auto& chooser = openChooser();
    choose(chooser, "Bo Lee");
    // Deleted after the chooser has filled its list, so Bo can still be chosen. His row of targets
    // stays, which is why 2400 can be read below although his name can't.
    gProfilesDb.execute("DELETE FROM Users WHERE UserID = ?", {bo});
    // The load reports the missing row (the move and the name) and goes on.
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    expectFirstTool();
    host.click(chooser.cmdLoad);
    host.verify();
    EXPECT_EQ(gUserID, bo);
    EXPECT_EQ(gUserName, "Ann Smith") << "kept: there is no name to read";
    EXPECT_EQ(gTargetCal().toDouble(), 2400);
    EXPECT_TRUE(host.modalForms().empty()) << "no password to ask for";
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
}

TEST_F(SignInTest, RightPasswordLoadsTheProfileAndStrengthensItsHash) {
    signInBo();
    EXPECT_EQ(gUserName, "Bo Lee");
    EXPECT_EQ(gTargetCal().toDouble(), 2400);
    const std::string stored = storedPassword(bo);
    // The fixture stored this password with the lowest accepted iteration count. A sign-in is the
    // moment when the plain password is at hand, so the load uses it to store a hash with 600000
    // iterations.
    EXPECT_TRUE(stored.starts_with("$pbkdf2-sha256$600000$")) << "hashed anew at sign-in";
    // Checks that the new hash still accepts the same password, as a faulty replacement would lock
    // the user out.
    EXPECT_EQ(checkPassword(stored, "Pw'1"), PasswordCheck::Right);
}

TEST_F(SignInTest, DifferentNewPasswordsChangeNothing) {
    const std::string iniBefore = basIniFile::readKey("UserID", "UserID");
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    // Ticking the default option brings up the password option and hides the new-profile pane.
    host.click(chooser.chkMakeDefaultProfile);
    EXPECT_TRUE(chooser.chkPromptPassword.visible());
    EXPECT_FALSE(chooser.pctNewProfile.visible());
    host.click(chooser.chkPromptPassword);
    host.type(chooser.txtPassword, "one");
    host.type(chooser.txtConfirmPassword, "two");
    host.expectMessage("The passwords you typed do not match.  Please try again.");
    host.click(chooser.cmdLoad);

    // The passwords are compared before anything is stored, so the mismatch leaves the current
    // user, the default and the password as they were.
    EXPECT_EQ(gUserID, 0) << "the chosen profile is not current before its load";
    EXPECT_EQ(basIniFile::readKey("UserID", "UserID"), iniBefore);
    EXPECT_EQ(storedPassword(ann), "");
    EXPECT_TRUE(chooser.visible());
    // The first password is left selected, so that typing replaces it.
    EXPECT_EQ(chooser.txtPassword.selText(), "one");
}

TEST_F(SignInTest, EqualNewPasswordsSetTheDefaultAndAHashedPassword) {
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.chkMakeDefaultProfile);
    host.click(chooser.chkPromptPassword);
    host.type(chooser.txtPassword, "it's me");
    host.type(chooser.txtConfirmPassword, "it's me");
    // The order counts: the warning comes while the password is being set, and the missing
    // navigator is reported once the profile is loaded.
    host.expectMessage(kWarning);
    host.expectMessage(kNavigatorMissing);
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, ann);
    EXPECT_EQ(basIniFile::readKey("UserID", "UserID"), std::to_string(ann));
    const std::string stored = storedPassword(ann);
    EXPECT_TRUE(isPasswordHash(stored));
    // The typed text must not appear anywhere in the stored value.
    EXPECT_EQ(stored.find("it's me"), std::string::npos);
    EXPECT_EQ(checkPassword(stored, "it's me"), PasswordCheck::Right);
}

TEST_F(SignInTest, HiddenPasswordOptionDoesNotAct) {
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.chkMakeDefaultProfile);
    host.click(chooser.chkPromptPassword);
    // The two entries differ on purpose. If the hidden option still counted, the mismatch box
    // would come up and the load would stop.
    host.type(chooser.txtPassword, "a");
    host.type(chooser.txtConfirmPassword, "b");
    host.click(chooser.chkMakeDefaultProfile);  // unchecked again: the option hides
    EXPECT_FALSE(chooser.chkPromptPassword.visible());
    host.expectMessage(kNavigatorMissing);
    host.click(chooser.cmdLoad);

    EXPECT_EQ(gUserID, ann);
    // Neither of the typed entries may have been stored, although the option was still ticked when
    // it was hidden.
    EXPECT_EQ(storedPassword(ann), "");
}

TEST_F(SignInTest, CancelKeepsACurrentProfile) {
    signInAnn();
    auto& chooser = openChooser();
    // Ann is signed in, so closing the chooser leaves a current profile and no navigator has to
    // open.
    host.click(chooser.cmdCancel);
    EXPECT_EQ(gUserID, ann);
    EXPECT_FALSE(ui::forms().isLoaded("frmGetProfile"));
}

TEST_F(SignInTest, CancelWithNoProfileOpensTheProfilesNavigator) {
    auto& chooser = openChooser();
    host.expectMessage(
        "Tavora could not open the Personal Profile Navigator: that part of the program is "
        "missing.");
    // With gUserID at 0 there is no profile to go back to, so cancelling leads on to the
    // navigator, which here ends in the box about its absence.
    host.click(chooser.cmdCancel);
    EXPECT_EQ(gUserID, 0);
}

TEST_F(SignInTest, NoProfileAtAllOpensTheWizardInsteadOfTheChooser) {
    gProfilesDb.execute("DELETE FROM Users");
    host.expectMessage(
        "Tavora could not open the new-profile wizard: that part of the program is missing.");
    frmGetProfile::showChooser();
    auto* chooser = ui::forms().find<frmGetProfile>();
    // The form is loaded but stays hidden when there is nobody to list, so the test needs both
    // checks.
    ASSERT_NE(chooser, nullptr);
    EXPECT_FALSE(chooser->visible());

    // Once a profile exists the chooser reads the list afresh.
    data.addProfile("Cy", "New");
    frmGetProfile::showChooser();
    // Looked up again after the second call instead of relying on the earlier pointer.
    chooser = ui::forms().find<frmGetProfile>();
    EXPECT_TRUE(chooser->visible());
    EXPECT_EQ(chooser->cboNames.listCount(), 1);
}

// Sample profiles are not the user's: the chooser neither lists nor counts
// them, so a data folder with samples only still opens the wizard.
TEST_F(SignInTest, ChooserListsAndCountsOnlyTheUsersOwnProfiles) {
    // The second case deletes Ann and Bo for good, so it has to run after the one that lists them.
    struct Case {
        const char* name;
        bool ownProfiles;
        std::vector<std::string> listed;  // empty: the wizard instead
    };
    const Case cases[] = {
        {"own profiles and samples", true, {"Ann Smith", "Bo Lee"}},
        {"samples only", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.ownProfiles) {
            gProfilesDb.execute("DELETE FROM Users");
        }
        // Both cases get the same two samples, so only the user's own profiles make the
        // difference.
        addSampleProfile("Sam", "Ple");
        addSampleProfile("Al", "Example");
        if (c.listed.empty()) {
            host.expectMessage(
                "Tavora could not open the new-profile wizard: that part of the program is "
                "missing.");
        }
        frmGetProfile::showChooser();
        host.verify();
        auto* chooser = ui::forms().find<frmGetProfile>();
        ASSERT_NE(chooser, nullptr);
        EXPECT_EQ(chooser->visible(), !c.listed.empty());
        std::vector<std::string> listed;
        for (int i = 0; i < chooser->cboNames.listCount(); ++i) {
            listed.push_back(chooser->cboNames.list(i));
        }
        EXPECT_EQ(listed, c.listed);
        // Unloaded so that the next case starts from a new form and not from the list filled here.
        chooser->unload();
        // Matches the -1 that addSampleProfile writes, so the own profiles stay and the samples
        // don't pile up.
        gProfilesDb.execute("DELETE FROM Users WHERE Sample = -1");
    }
}

TEST_F(SignInTest, UnreadableProfileListIsReportedByTheListRoutine) {
    // With the table renamed, reading the list fails in the engine, which is different from
    // reading an empty list.
    gProfilesDb.execute("ALTER TABLE Users RENAME TO UsersElsewhere");
    std::string engineText;
    int engineNumber = 0;
    // Causes the same failure directly to learn the engine's number and text, so the expected
    // report doesn't depend on their exact wording.
    try {
        gProfilesDb.openRecordset("SELECT * FROM Users", db::RecordsetType::Snapshot);
    } catch (const basic::Error& error) {
        engineNumber = error.number();
        engineText = error.description();
    }
    // Still 0 if nothing was thrown, in which case the report built below would mean nothing.
    ASSERT_NE(engineNumber, 0);
    const std::string report = "Error # " + std::to_string(engineNumber) + engineText;
    host.expectMessage(report);
    // After the report the list counts as empty, so the wizard is tried just as for a folder
    // without profiles.
    host.expectMessage(
        "Tavora could not open the new-profile wizard: that part of the program is missing.");
    frmGetProfile::showChooser();

    ASSERT_FALSE(host.messages().empty());
    // The report must be the first box, before the one about the wizard.
    EXPECT_EQ(host.messages().front().box.text, report);
    EXPECT_EQ(host.messages().front().box.title, "Error in subGetNames");
    EXPECT_FALSE(ui::forms().find<frmGetProfile>()->visible());
}

TEST_F(SignInTest, FirstOpenToolFollowsTheNewProfileAndTheJournalWindowsAlways) {
    testsupport::StandInScreens tools;
    tools.add({"frmIntakeTrackerNavigator", "frmProgressTrackerNavigator", "frmGraphPic",
               "frmJournal", "frmViewJournal", "frmDiary"});
    int graphReloads = 0;
    int journalReloads = 0;
    // The actions are kept by form name and refer to local counters, so they are taken out again
    // at the end of the test.
    setProfileSwitchAction("frmGraphPic", [&graphReloads] { ++graphReloads; });
    setProfileSwitchAction("frmDiary", [&journalReloads] { ++journalReloads; });
    tools["frmDiary"].show();
    tools["frmJournal"].show();
    tools["frmViewJournal"].show();
    tools["frmGraphPic"].show();

    // In the first sign-in the graph window is the open tool that gets the new profile: its action
    // runs once, the entries viewer stays, and the intake navigator opens.
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.cmdLoad);
    EXPECT_EQ(graphReloads, 1);
    EXPECT_TRUE(tools.shown("frmViewJournal")) << "only the first tool of the list is brought over";
    EXPECT_FALSE(tools["frmJournal"].isLoaded()) << "the progress checker closes whatever is open";
    EXPECT_EQ(journalReloads, 1) << "the journal window follows whatever is open";
    EXPECT_TRUE(tools.shown("frmIntakeTrackerNavigator"));

    // With the graph closed, the entries viewer is the next open tool of the list. It is closed
    // rather than reloaded, and the progress navigator opens in its place.
    tools["frmGraphPic"].unload();
    auto& again = openChooser();
    choose(again, "Ann Smith");
    host.click(again.cmdLoad);
    EXPECT_FALSE(tools["frmViewJournal"].isLoaded()) << "the entries viewer closes";
    EXPECT_TRUE(tools.shown("frmProgressTrackerNavigator"));
    // One reload for each of the two sign-ins, whichever tool was handled.
    EXPECT_EQ(journalReloads, 2);
    // Empty actions replace the lambdas, whose captured counters end with this test.
    setProfileSwitchAction("frmGraphPic", {});
    setProfileSwitchAction("frmDiary", {});
}

TEST_F(SignInTest, OpenProfilesNavigatorMeansNoFirstToolOpens) {
    testsupport::StandInScreens tools;
    // All three are present, so a screen that stays shut was not opened, as opposed to being
    // unavailable.
    tools.add({"frmIntakeTrackerNavigator", "frmPersonalProfileNavigator", "frmMiniTour"});
    tools["frmPersonalProfileNavigator"].show();
    auto& chooser = openChooser();
    choose(chooser, "Ann Smith");
    host.click(chooser.cmdLoad);
    EXPECT_EQ(gUserID, ann);
    EXPECT_FALSE(tools.shown("frmIntakeTrackerNavigator"));
    EXPECT_FALSE(tools.shown("frmMiniTour"));
}

TEST_F(SignInTest, SignInOpensTheWelcomeScreenOnlyWhileTheMiniTourIsChecked) {
    // Registers the real welcome screen, since the test looks it up by its type.
    screens().add("frmMiniTour", []() -> ui::Form& { return ui::forms().get<frmMiniTour>(); });
    auto& printItem = mainForm.addMenu("mnuPrintFairCompareBars", "Selected Food Comparison");
    for (const bool checked : {true, false}) {
        SCOPED_TRACE(checked ? "checked" : "unchecked");
        mainForm.menu("mnuShowMiniTour")->setChecked(checked);
        // Set again in each round, because opening the welcome screen turns this item off.
        printItem.setEnabled(true);
        // Without the mini tour the sign-in goes on to the intake navigator, which this test
        // doesn't provide.
        if (!checked) {
            host.expectMessage(
                "Tavora could not open the Intake Tracker Navigator: that part of the program is "
                "missing.");
        }
        auto& chooser = openChooser();
        choose(chooser, "Ann Smith");
        host.click(chooser.cmdLoad);
        host.verify();
        auto* welcome = ui::forms().find<frmMiniTour>();
        // A form that was never loaded counts as not shown, so the null check comes first.
        EXPECT_EQ(welcome != nullptr && welcome->visible(), checked);
        EXPECT_EQ(printItem.enabled(), !checked);
        // Left loaded, the first round's form would be found again in the second, where none may
        // be visible.
        if (welcome != nullptr) {
            welcome->unload();
        }
    }
}

TEST_F(SignInTest, LoadingAProfileClearsTargetsItDoesNotSet) {
    // A target is stored for a nutrient code and lands in the bar that holds this code, so the
    // codes must be set before the load.
    gNutrBars[1].NutrCode = 208;
    gNutrBars[2].NutrCode = 204;
    data.addTarget(ann, 208, 9);
    data.addTarget(ann, 204, 4);
    // Bo has a target for 208 only. His load must set bar 1 to 12 and bring bar 2 from Ann's 4
    // down to 0.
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
    // Older than Ann's row from the fixture, dated 2026-02-01. The load leaves the cursor on the
    // newer row, with this one just before it.
    data.addProfileRow(ann, "2025-11-01", 2200, 160, 125, 150, 27);
    const auto bare = data.addProfile("No", "Rows");
    struct Case {
        const char* what;
        // Runs on the loaded cursor before the three values are read, so each case shows what the
        // reading functions make of that state.
        std::function<void(db::Recordset&)> change;
        // The values as read: a number, "Null", or the error raised.
        std::string targetCal, weight, targetHR;
    };
    const std::string noRow = "Error 3021";
    const Case cases[] = {
        {"as loaded: the newest row", [](db::Recordset&) {}, "1900", "150", "130"},
        {"the row being edited",
         [](db::Recordset& cursor) {
             // Starts an edit without update(), so the pending 135 is what gets read while the
             // table keeps 130. The later cases load the row again and rely on this.
             cursor.edit();
             cursor.setField("TargetHR", 135);
         },
         "1900", "150", "135"},
        {"the cursor moved to the older row", [](db::Recordset& cursor) { cursor.movePrevious(); },
         "2200", "160", "125"},
        {"the cursor moved past the last row", [](db::Recordset& cursor) { cursor.moveNext(); },
         noRow, noRow, noRow},
        {"the cursor re-pointed at a profile without rows",
         [bare](db::Recordset&) {
             // Takes effect only when the cursor is pointed again in the next line. That call
             // throws since the profile has no rows, and the cursor is left without a current row.
             gUserID = static_cast<std::int16_t>(bare);
             EXPECT_THROW(Module3::subPointProfileCursor(), basic::Error);
         },
         noRow, noRow, noRow},
        {"the cursor closed", [](db::Recordset& cursor) { cursor.close(); }, "Null", "Null",
         "Null"},
        {"the row edited and stored",
         [](db::Recordset& cursor) {
             // This case changes the stored row, so it stays last: the cases before it expect 1900
             // and 150.
             cursor.edit();
             cursor.setField("TargetCal", 1750);
             cursor.setField("Weight", 148);
             cursor.update();
         },
         "1750", "148", "130"},
    };
    // Turns the three possible outcomes into text, so one table can hold numbers, nulls and errors
    // side by side.
    const auto shown = [](basic::Variant (*read)()) -> std::string {
        try {
            const auto value = read();
            return value.isNull() ? "Null" : basic::cStr(value.toDouble());
        } catch (const basic::Error& error) {
            return "Error " + std::to_string(error.number());
        }
    };
    for (const auto& c : cases) {
        // Set and loaded anew for each case, because a case may have moved or closed the cursor or
        // changed the current user.
        gUserID = static_cast<std::int16_t>(ann);
        Module3::subLoadProfile2();
        c.change(*gUserProfile2Rs);
        EXPECT_EQ(shown(&gTargetCal), c.targetCal) << c.what;
        EXPECT_EQ(shown(&gWeight), c.weight) << c.what;
        EXPECT_EQ(shown(&gTargetHR), c.targetHR) << c.what;
    }
    // Having no cursor at all reads as null, like a closed one, and not as the missing-row error.
    gUserProfile2Rs.reset();
    EXPECT_TRUE(gTargetCal().isNull()) << "no cursor";
}

TEST_F(SignInTest, ProfileWithoutRowsReportsEachFailingStepAndGoesOn) {
    const auto bare = data.addProfile("No", "Rows");
    gUserID = static_cast<std::int16_t>(bare);
    // Three steps of the load need a profile row, and each reports its own failure before the load
    // goes on. The name comes from the Users row, which exists, so it is still set.
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    host.expectMessage("Error # 3021No current record. in subLoadProfile2");
    Module3::subLoadProfile2();
    EXPECT_EQ(gUserName, "No Rows");
    // No value of another profile stays: reading one fails as the cursor has no row.
    for (const auto read : {&gTargetCal, &gWeight, &gTargetHR}) {
        try {
            read();
            // Reached only if the read did not throw, which would mean that a value came from
            // somewhere other than the empty cursor.
            ADD_FAILURE() << "a value without a row";
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), basic::err::NoCurrentRecord);
        }
    }
    // Shows that the load ran on past the failing steps and enabled the item that the fixture had
    // switched off.
    EXPECT_TRUE(mainForm.menu("mnuPrintProfile")->enabled());
}

}  // namespace
}  // namespace tavora::shell

#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/password_hash.h"
#include "shell/profile_list_form.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::shell {

// A hash that costs little to check, for stored test passwords.
inline std::string lowCostHash(const std::string& password) {
    const std::uint8_t salt[] = {1, 2, 3, 4, 5, 6, 7, 8};
    return hashPassword(password, salt, kMinStoredIterations);
}

inline const std::string kWarning =
    "Warning: Store your password in a safe place.  If you lose it you will be locked out of "
    "your Personal Profile and records.  There is a $15 charge for our technical support "
    "personnel to recover your password.";

inline const std::string kNavigatorMissing =
    "Tavora could not open the Intake Tracker Navigator: that part of the program is missing.";

// The databases of a data folder opened and upgraded as start-up leaves them,
// and a main window with the two menu items the sign-in reads and writes.
// Two profiles: Ann Smith without a password, Bo Lee with the password "Pw'1".
class SignInFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        gIniPath = data.iniPath();
        gFoodDbPath = data.foodPath();
        gDataFolder = data.dataFolder;
        gProfilesDbPath = data.profilesPath();
        gRecipesDbPath = data.recipesPath();
        gProfilesDb = basRec::openLinkedDatabase(gProfilesDbPath);
        gRecipesDb = basRec::openLinkedDatabase(gRecipesDbPath);
        basRec::subUpgradeProfilesDb(gProfilesDb);
        auto& printProfile = mainForm.addMenu("mnuPrintProfile", "Personal Profile Settings");
        printProfile.setEnabled(false);
        printProfile.onClick = [] {};  // the report's command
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
    // The Intake Tracker Navigator follows a sign-in: a box says it is not
    // there yet unless a test put a stand-in for it.
    void expectFirstTool() {
        if (!screens().has("frmIntakeTrackerNavigator")) {
            host.expectMessage(kNavigatorMissing);
        }
    }
    void signInAnn() {
        expectFirstTool();
        auto& chooser = openChooser();
        choose(chooser, "Ann Smith");
        host.click(chooser.cmdLoad);
        ASSERT_EQ(gUserID, ann);
    }
    // Through the chooser and the password prompt.
    void signInBo() {
        auto& chooser = openChooser();
        choose(chooser, "Bo Lee");
        expectFirstTool();
        host.expectModal("frmGetPassword", [this](ui::Form& form) {
            auto& prompt = static_cast<frmGetPassword&>(form);
            host.type(prompt.txtPassword, "Pw'1");
            host.pressEnter(prompt);
        });
        host.click(chooser.cmdLoad);
        ASSERT_EQ(gUserID, bo);
    }
    // Selects the row of the profile with this first name in a profile list.
    void selectProfile(ProfileListForm& form, const std::string& firstName) {
        for (int row = 0; row < form.SSDBGrid1.rowCount(); ++row) {
            if (form.SSDBGrid1.rowField(row, "FirstName").toText() == firstName) {
                form.SSDBGrid1.userSelectRow(row);
                return;
            }
        }
        ADD_FAILURE() << firstName << " is not listed";
    }
    // A sample profile, as a new data folder ships it.
    std::int32_t addSampleProfile(const std::string& first, const std::string& last) {
        gProfilesDb.execute(
            "INSERT INTO Users (FirstName, LastName, Gender, Sample) VALUES (?, ?, 'M', -1)",
            {first, last});
        return static_cast<std::int32_t>(gProfilesDb.lastInsertRowId());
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

}  // namespace tavora::shell

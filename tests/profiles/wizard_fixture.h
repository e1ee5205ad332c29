#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "profiles/frm_new_profile.h"
#include "shell/bas_ini_file.h"
#include "shell/bas_rec.h"
#include "shell/module3.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"

namespace tavora::profiles::testing {

// A data folder as a first run ships it, the program folder of the build
// (table.txt, the documents), the user database open and a main window with
// the menu items the wizard reads and runs.
class WizardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        shell::gDataFolder = data.folder();
        shell::gIniPath = data.settingsPath();
        shell::gFoodDbPath = data.foodPath();
        shell::gProfilesDbPath = data.profilesPath();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        auto& intro = mainForm.addMenu("mnuShowIntro", "Show Introduction at Startup");
        intro.setChecked(true);
        intro.onClick = [&intro] {
            intro.setChecked(!intro.checked());
            shell::basIniFile::writeKey("Intro", "ShowIntro", intro.checked() ? "True" : "False");
        };
        mainForm.addMenu("mnuShowMiniTour", "Show Mini Tour at startup");
        mainForm.addMenu("mnuPrintProfile", "Personal Profile Settings").setEnabled(false);
        mainForm.load();
        mainForm.setCaption("Tavora");
        shell::gMainForm = &mainForm;
    }
    void TearDown() override {
        testsupport::resetProgramState();
        if (mainForm.isLoaded()) {
            mainForm.unload();
        }
    }

    frmNewProfile& wizard() { return ui::forms().get<frmNewProfile>(); }

    // Makes an existing profile current, as a sign-in would.
    std::int32_t signInExistingProfile() {
        shell::gProfilesDb.execute(
            "INSERT INTO Users (FirstName, LastName, Gender) VALUES ('Bo', 'Ray', 'M')");
        const auto id = static_cast<std::int32_t>(shell::gProfilesDb.lastInsertRowId());
        shell::gProfilesDb.execute(
            "INSERT INTO UserProfile (UserID, ProfDate, TargetCal, Weight, TargetHR, WeightGoal, "
            "TargetBF) VALUES (?, '2026-01-02', 2200, 190, 120, 180, 20)",
            {id});
        shell::gUserID = static_cast<std::int16_t>(id);
        shell::Module3::subLoadProfile2();
        mainForm.setCaption("Tavora - Bo Ray");
        return id;
    }

    std::int64_t rowsOf(const std::string& table) {
        return shell::gProfilesDb.scalar("SELECT COUNT(*) FROM " + table).toInteger();
    }
    // Files of the data folder whose name starts with "MedCheck" but are not the template.
    int medicalFiles() {
        int count = 0;
        for (const auto& entry : std::filesystem::directory_iterator(data.folder())) {
            const auto name = entry.path().filename().string();
            count += name.starts_with("MedCheck") && name != "MedCheckTemplate.db";
        }
        return count;
    }

    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;
    ui::Form mainForm{"frmZLTMain", ui::FormKind::MdiMain};
};

}  // namespace tavora::profiles::testing

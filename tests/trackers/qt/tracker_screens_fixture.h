/*
 * Starts a Qt front end for each test with the tracker screens registered, profile 7 signed in
 * through the shared shell globals and a new medical file in the test's data folder. Printing is
 * pointed at a scratch folder, and a dialog observer clicks OK so that no test waits for a person.
 * TearDown resets the same globals and clears the routine table.
 */
#pragma once

// The trackers on the Qt front end, with a profile's medical file.
#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "platform/qt/qt_test_support.h"
#include "platform/ui/forms.h"
#include "progress/screens.h"
#include "shell/schema/database_files.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/process_folder.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "trackers/screens.h"

namespace tavora {

class TrackerScreensTest : public qt::testing::FrontEndTest {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        shell::gProgramFolder = std::filesystem::path(TAVORA_BINARY_DIR) / "bin";
        shell::gDataFolder = data.folder();
        shell::gIniPath = data.settingsPath();
        shell::gUserID = 7;
        shell::gUserName = "Ann Smith";
        mainwindow::addScreens(shell::screens());
        trackers::addScreens(shell::screens());
        progress::addScreens(shell::screens());
        // Pages left by an earlier run would be counted along with the new ones.
        std::filesystem::remove_all(printouts);
        frontEnd.printing().setPrintoutsFolder(printouts);
        frontEnd.host().setDialogObserver(
            [](QDialog& dialog) { qt::testing::clickButton(dialog, "OK"); });
        // The 7 in the file name has to match gUserID above; the tests open the same path.
        auto medical = schema::createDatabaseFile(data.folder() / "MedCheck7.db",
                                                  schema::DatabaseKind::MedCheckTemplate);
        (void)medical;
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
        std::filesystem::remove_all(printouts);
    }

    testsupport::TestDataFolder data;
    std::filesystem::path printouts = testsupport::scratchFolder("trackers_qt");
};

}  // namespace tavora

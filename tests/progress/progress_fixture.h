/*
 * Starts the whole program for each progress test, with two profiles and a scripted host in place
 * of the user. SetUp clears the shared state, registers the screens, writes the profiles and
 * settings and only then runs the startup code, which needs all of them. TearDown clears the same
 * globals, so no test sees what another left behind.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "platform/basic/date.h"
#include "platform/db/database.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "progress/screens.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "trackers/screens.h"

namespace tavora::testsupport {

// Two profiles, the first signed in, with the progress screens reachable
// through the screen openers.
class ProgressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        trackers::addScreens(shell::screens());
        progress::addScreens(shell::screens());
        userId = data.addProfile("Ann", "Smith");
        otherId = data.addProfile("Bob", "Jones");
        data.addProfileRow(userId, "2026-01-01", 2000, 150, 120, 140, 20);
        data.addProfileRow(otherId, "2026-01-01", 2200, 180, 160, 140, 20);
        data.writeIniForProfile(std::to_string(userId));
        // An ASSERT in SetUp keeps the test body from running, so no test goes on without a
        // running main window.
        ASSERT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
    }
    void TearDown() override {
        resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    static db::Database& profiles() { return shell::gProfilesDb; }
    static basic::Date day(int year, int month, int dayOfMonth) {
        return basic::Date::fromYmd(year, month, dayOfMonth);
    }
    static mainwindow::frmZLTMain& mainWindow() {
        return *ui::forms().find<mainwindow::frmZLTMain>();
    }

    // As a member the host exists before SetUp starts the program and is still there when TearDown
    // closes it.
    ui::testing::ScriptedHost host;
    StartupFolders data;
    std::int32_t userId = 0;
    std::int32_t otherId = 0;
};

}  // namespace tavora::testsupport

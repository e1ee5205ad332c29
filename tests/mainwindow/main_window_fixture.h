#pragma once

#include <gtest/gtest.h>

#include <filesystem>

#include "mainwindow/frm_zlt_main.h"
#include "mainwindow/main_menu_commands.h"
#include "mainwindow/main_routines.h"
#include "mainwindow/screens.h"
#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_main.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/stand_in_screens.h"
#include "support/startup_folders.h"

namespace tavora {

using mainwindow::frmZLTMain;

// The journal window as far as the shutdown uses it: its save button.
class JournalStandIn : public ui::Form {
  public:
    // The handler counts clicks in saves, so a test can tell whether the shutdown pressed the
    // button.
    JournalStandIn() : Form("frmDiary", ui::FormKind::TopLevel) {
        cmdSave.onClick = [this] { ++saves; };
    }
    ui::CommandButton& cmdSave = add<ui::CommandButton>("cmdSave");
    int saves = 0;
};

inline const char* const kSansFont =
    "/usr/share/fonts/truetype/liberation/LiberationSans-Regular.ttf";

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        standIns.add({"frmIntakeTrackerNavigator", "frmPersonalProfileNavigator",
                      "frmExerciseTrackerNavigator", "frmFood"});
        // One installed font serves under three names. copy_file throws if the source is missing
        // or the target exists.
        for (auto file : {"ZLTQLN.TTF", "ZLTQLH.TTF", "ZLTQLW.TTF"}) {
            std::filesystem::copy_file(kSansFont, data.programFolder / "fonts" / file);
        }
    }
    void TearDown() override {
        testsupport::resetProgramState();
        mainwindow::mainRoutines().clear();
    }

    frmZLTMain& startSignedOut() {
        data.addProfile("Ann", "Smith");
        // A profile exists, but the ini names id 0, so nobody is signed in.
        data.writeIniForProfile("0");
        EXPECT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        return *ui::forms().find<frmZLTMain>();
    }
    frmZLTMain& startSignedIn() {
        const auto id = data.addProfile("Ann", "Smith");
        data.addProfileRow(id, "2026-01-01", 2000, 150, 120, 140, 20);
        data.writeIniForProfile(std::to_string(id));
        EXPECT_EQ(shell::basMain::Main(data.folders()).outcome,
                  shell::basMain::StartupOutcome::Running);
        return *ui::forms().find<frmZLTMain>();
    }

    ui::testing::ScriptedHost host;
    testsupport::StartupFolders data;
    testsupport::StandInScreens standIns;
};

}  // namespace tavora

/*
 * Runs the whole program start on a first-run data folder, scripting the new profile wizard and
 * then the password prompt. The first start must open the wizard and end signed in; the second
 * must offer the stored profile instead. Program state is reset between the two while the data
 * folder stays, so the second start has to find the profile in that folder. Modal forms are
 * answered by handlers that have to be queued before the step that opens them.
 */
#include <gtest/gtest.h>

#include "mainwindow/main_menu_commands.h"
#include "mainwindow/screens.h"
#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "profiles/frm_new_profile.h"
#include "profiles/screens.h"
#include "shell/bas_ini_file.h"
#include "shell/bas_main.h"
#include "shell/frm_get_password.h"
#include "shell/frm_get_profile.h"
#include "shell/screen_openers.h"
#include "shell/shared_state.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "wizard_driver.h"

namespace tavora::profiles {
namespace {

using shell::basMain::StartupOutcome;

class NewProfileStartupTest : public ::testing::Test {
  protected:
    void SetUp() override { freshStart(); }
    void TearDown() override { testsupport::resetProgramState(); }

    // Also called between two starts in one test, so it registers the screens again after the
    // reset and leaves the data folder alone.
    void freshStart() {
        testsupport::resetProgramState();
        mainwindow::kSplashPauseMilliseconds = 0;
        mainwindow::addScreens(shell::screens());
        addScreens(shell::screens());
    }
    StartupOutcome start() {
        return shell::basMain::Main({std::filesystem::path(TAVORA_BINARY_DIR) / "bin", data.root()})
            .outcome;
    }

    ui::testing::ScriptedHost host;
    testsupport::TestDataFolder data;  // as a first run ships it
};

TEST_F(NewProfileStartupTest, AFirstRunMakesAProfileThatSignsInAtTheNextStart) {
    testing::WizardEntries entries;
    // The apostrophe makes the stored password, and its comparison at the next sign-in, deal with
    // a quote character.
    entries.password = "Pw'1";
    host.expectModal("frmNewProfile", [&](ui::Form& form) {
        auto& wizard = static_cast<frmNewProfile&>(form);
        testing::walkToFinishPage(host, wizard, entries);
        host.click(wizard.cmdFinish[0]);
    });
    ASSERT_EQ(start(), StartupOutcome::Running);
    host.verify();
    ASSERT_NE(shell::gUserID, 0);
    // Copied before the reset, so the id after the second sign-in can be compared with the one
    // from the wizard.
    const auto id = shell::gUserID;
    EXPECT_EQ(ui::forms().find("frmZLTMain")->caption(), "Tavora - Ann Lee");
    EXPECT_EQ(shell::basIniFile::readKey("Intro", "ShowIntro"), "False");

    // The next start no longer opens the wizard: the chooser lists the new
    // profile, which opens with its password.
    freshStart();
    host.expectModal("frmGetPassword", [this](ui::Form& form) {
        auto& prompt = static_cast<shell::frmGetPassword&>(form);
        host.type(prompt.txtPassword, "Pw'1");
        host.click(prompt.cmdOK);
    });
    ASSERT_EQ(start(), StartupOutcome::Running);
    EXPECT_FALSE(ui::forms().isLoaded("frmNewProfile"));
    auto* chooser = ui::forms().find<shell::frmGetProfile>();
    ASSERT_NE(chooser, nullptr);
    host.choose(chooser->cboNames, "Ann Lee");
    host.click(chooser->cmdLoad);
    EXPECT_TRUE(ui::forms().isLoaded("frmMiniTour")) << "the welcome screen follows the sign-in";
    EXPECT_EQ(shell::gUserID, id);
    EXPECT_EQ(shell::gUserName, "Ann Lee");
    EXPECT_EQ(ui::forms().find("frmZLTMain")->caption(), "Tavora - Ann Lee");
}

}  // namespace
}  // namespace tavora::profiles

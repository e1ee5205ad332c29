#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/ui/forms.h"
#include "platform/ui/testing/scripted_host.h"
#include "shell/bas_rec.h"
#include "shell/shared_state.h"
#include "support/loopback_server.h"
#include "support/startup_folders.h"
#include "support/test_data_folder.h"
#include "webaccount/frm_connecting_to_server.h"
#include "webaccount/frm_progress.h"
#include "webaccount/frm_sign_up.h"
#include "webaccount/frm_sync_control.h"
#include "webaccount/sync_account.h"

namespace tavora::webaccount::testing {

inline std::string socketError(const std::string& code) {
    return "There was a problem connecting to the server.  If the problem persists, please "
           "contact Customer Service for support.  Code " +
           code;
}

inline const std::string kNotFound =
    "There was a problem - your record could not be found on the website.  If this problem "
    "persists, please contact customer service for support.";

// A data folder with the user database open, profile 7 current, a
// configuration folder of the test's own (for the protection key), a
// loopback server set as the web-account server.  Requests time out only
// after half a minute, so a busy machine never turns a late reply into a
// timeout; a test of a server that never answers sets a short limit itself.
class WebAccountTest : public ::testing::Test {
  protected:
    static constexpr std::int32_t kUser = 7;

    void SetUp() override {
        testsupport::resetProgramState();
        control().reset();
        configFolder = data.root() / "config";
        if (const char* old = std::getenv("XDG_CONFIG_HOME")) {
            oldConfigFolder = old;
        }
        ::setenv("XDG_CONFIG_HOME", configFolder.c_str(), 1);
        openProfiles();
        control().Inet1.options.timeoutMilliseconds = 30000;
        useServer(server.baseUrl());
    }
    void TearDown() override {
        testsupport::resetProgramState();
        control().reset();
        ::setenv("XDG_CONFIG_HOME", oldConfigFolder.c_str(), 1);
    }

    static frmSyncControl& control() { return frmSyncControl::instance(); }
    static frmProgress& progress() { return ui::forms().get<frmProgress>(); }
    static bool progressShown() {
        auto* window = ui::forms().find<frmProgress>();
        return window != nullptr && window->visible();
    }

    // Opens the user database as the main window does, profile 7 current.
    void openProfiles() {
        shell::gIniPath = data.settingsPath();
        shell::gFoodDbPath = data.foodPath();
        shell::gProfilesDbPath = data.profilesPath();
        shell::gProfilesDb = shell::basRec::openLinkedDatabase(data.profilesPath());
        shell::gUserID = kUser;
    }
    void useServer(const std::string& base) { data.setSetting("WebAccount", "Server", base); }
    void giveAccount(const std::string& name = "ann1", const std::string& password = "pw22",
                     std::int32_t userId = kUser) {
        addSyncAccount(shell::gProfilesDb, userId, name, password);
    }
    std::int64_t syncRows() {
        return shell::gProfilesDb.scalar("SELECT COUNT(*) FROM Sync").toInteger();
    }
    std::string storedPassword() {
        return shell::gProfilesDb.scalar("SELECT SyncPassword FROM Sync").toTextOrEmpty();
    }

    // Answers the sign-up dialog with this name and password (OK).
    void expectSignUpDialog(ui::testing::ScriptedHost& on, const std::string& name,
                            const std::string& password) {
        on.expectModal("frmSignUp", [&on, name, password](ui::Form& form) {
            auto& dialog = static_cast<frmSignUp&>(form);
            on.type(dialog.txtUserName, name);
            on.type(dialog.txtPassword, password);
            on.click(dialog.cmdOK);
        });
    }

    // A download answered with `foods`: the transfer window shows them.
    void downloadFirst(ui::testing::ScriptedHost& on, const std::string& foods = "apple 1 cup") {
        server.reply("/cgi-bin/getdata.pl", "5" + foods);
        control().DownloadData();
        on.verify();
    }

    testsupport::TestDataFolder data;
    testsupport::LoopbackServer server;
    std::filesystem::path configFolder;
    std::string oldConfigFolder;
};

}  // namespace tavora::webaccount::testing

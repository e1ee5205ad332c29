// The sign-up dialog and the transfer window on their own, and the ways into
// the sign-up from the other commands.
#include "mainwindow/main_routines.h"
#include "mainwindow/profile_plan_commands.h"
#include "shell/screen_openers.h"
#include "web_account_fixture.h"
#include "webaccount/screens.h"

namespace tavora::webaccount::testing {
namespace {

using testsupport::LoopbackServer;
using ui::testing::ScriptedHost;

using WebAccountDialogs = WebAccountTest;

// Drives the sign-up dialog and the transfer window through typed keys, clicks and direct state
// changes, then runs whole commands that open them. The first tests need no server reply, as the
// dialog filters keys and checks its boxes by itself. Later ones go through frmSyncControl, which
// opens the dialog when the current profile has no account and otherwise offers or starts a
// download. The forms, the current user and the command tables are shared program state, so
// several tests set a known starting value before they check a change.
TEST_F(WebAccountDialogs, BoxesTakeOnlyLettersAndDigits) {
    struct Case {
        std::string keys;
        std::string text;
    };
    // Refused keys are dropped one at a time and the rest of the typing goes on. In "abc\b\bd" the
    // two Backspaces remove c and b, which leaves "ad"; of 35 letters the first 30 stay.
    const Case cases[] = {
        {"abcXYZ019", "abcXYZ019"},
        {"a b", "ab"},
        {"ann\xC3\xA9", "ann"},  // an accented letter
        {"x.y-z_!@'\"", "xyz"},
        {"abc\b\bd", "ad"},                 // Backspace works
        {std::string("a\x01\x16z"), "az"},  // control characters of shortcuts
        {std::string(35, 'q'), std::string(30, 'q')},
    };
    ScriptedHost host;
    auto& dialog = ui::forms().get<frmSignUp>();
    dialog.show();
    for (const auto& c : cases) {
        for (ui::TextBox* box : {&dialog.txtUserName, &dialog.txtPassword}) {
            SCOPED_TRACE(box->name() + " <- " + c.keys);
            // Text left from the row before would run together with the new keys and use up part
            // of the 30 characters.
            box->setText("");
            host.type(*box, c.keys);
            EXPECT_EQ(box->text(), c.text);
        }
    }
    EXPECT_EQ(dialog.txtPassword.passwordChar(), "*");
    EXPECT_TRUE(frmSignUp::isAlphaNumeric('Z'));
    // 0xE9 is an accented letter in Latin-1, so the test for letters must not reach beyond ASCII.
    EXPECT_FALSE(frmSignUp::isAlphaNumeric(0xE9));
}

TEST_F(WebAccountDialogs, OkWarnsAboutEachEmptyBox) {
    struct Case {
        std::string name;
        std::string password;
        std::string nameWarning;
        std::string passwordWarning;
        bool closes;
    };
    const Case cases[] = {
        {"", "", "Please enter a username", "Please enter a password", false},
        {"ann", "", "", "Please enter a password", false},
        {"", "pw", "Please enter a username", "", false},
        {"ann", "pw", "", "", true},
    };
    ScriptedHost host;
    auto& dialog = ui::forms().get<frmSignUp>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + "/" + c.password);
        dialog.show();
        // Old captions are put in place first, so an expected empty warning proves that OK cleared
        // it and not that it was never set.
        dialog.lblUserNameWarning.setCaption("stale");
        dialog.lblPasswordWarning.setCaption("stale");
        dialog.txtUserName.setText(c.name);
        dialog.txtPassword.setText(c.password);
        // Starts as cancelled, so that only an OK with both boxes filled can turn it off; a
        // rejected OK leaves it on.
        dialog.ClickedCancel = true;
        host.click(dialog.cmdOK);
        EXPECT_EQ(dialog.lblUserNameWarning.caption(), c.nameWarning);
        EXPECT_EQ(dialog.lblPasswordWarning.caption(), c.passwordWarning);
        EXPECT_EQ(dialog.visible(), !c.closes);
        EXPECT_EQ(dialog.ClickedCancel, !c.closes);
    }
}

TEST_F(WebAccountDialogs, EnterIsOkAndEscIsCancel) {
    ScriptedHost host;
    server.reply("/cgi-bin/signup.pl", "3");
    host.expectModal("frmSignUp", [&host](ui::Form& form) {
        auto& dialog = static_cast<frmSignUp&>(form);
        EXPECT_TRUE(dialog.txtUserName.hasFocus());
        EXPECT_EQ(dialog.txtUserName.text(), "");
        host.type(dialog.txtUserName, "ann1");
        // The carriage return is the Enter key, which must work as OK from inside the password
        // box.
        host.type(dialog.txtPassword, "pw22\r");
    });
    host.expectMessage("Your web account has been set up!");
    control().SignUp();
    host.verify();
    EXPECT_EQ(syncRows(), 1);

    // Profile 8 has no account yet, so the sign-up opens its dialog again instead of offering the
    // download.
    shell::gUserID = 8;
    host.expectModal("frmSignUp", [&host](ui::Form& form) {
        auto& dialog = static_cast<frmSignUp&>(form);
        EXPECT_EQ(dialog.txtUserName.text(), "") << "cleared for a new sign-up";
        host.type(dialog.txtUserName, "bo1\x1b");
    });
    control().SignUp();
    host.verify();
    EXPECT_TRUE(ui::forms().get<frmSignUp>().ClickedCancel);
    // Still the one request and the one row of the first sign-up: Esc sent and stored nothing.
    EXPECT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(syncRows(), 1);
}

TEST_F(WebAccountDialogs, MoreInfoOpensItsHelpTopic) {
    ScriptedHost host;
    shell::gHelpFile = "Larkwell.hlp";
    auto& dialog = ui::forms().get<frmSignUp>();
    dialog.show();
    host.click(dialog.cmdMoreInfo);
    ASSERT_EQ(host.helpRequests().size(), 1u);
    EXPECT_EQ(host.helpRequests()[0].contextId, 2572);
}

TEST_F(WebAccountDialogs, StateLineOfTheTransferWindow) {
    struct Case {
        std::string mode;
        bool bold;
        std::string caption;
        bool keepsText;
        bool internalError;
    };
    const std::string connecting = "Connecting to server - please wait...";
    // CONNECTING and DATA_ARRIVED empty the text box, while the two delete states keep the text.
    // State names are case-sensitive, so "connecting" counts as unknown: it brings up the internal
    // error and leaves caption and text alone, yet still turns bold off and shows the window.
    const Case cases[] = {
        {"CONNECTING", true, connecting, false, false},
        {"DELETING", true, connecting, true, false},
        {"DATA_ARRIVED", false, "Connection to server established", false, false},
        {"DELETE_SUCCESSFUL", false, "Data deleted from server", true, false},
        {"connecting", false, "before", true, true},
        {"", false, "before", true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        ScriptedHost host;
        auto& window = progress();
        // Each property starts with a value that some state has to change: hidden, a bold caption,
        // and text in the box.
        window.hide();
        window.lblConnecting.setCaption("before");
        window.lblConnecting.setFontBold(true);
        window.txtScratchPad.setText("apple");
        if (c.internalError) {
            host.expectMessage(
                "Internal Error - Invalid State Selected.  If this problem continues; please "
                "contact Customer Support for assistance.");
        }
        window.SetState(c.mode);
        host.verify();
        EXPECT_EQ(window.lblConnecting.font().bold, c.bold);
        EXPECT_EQ(window.lblConnecting.caption(), c.caption);
        EXPECT_EQ(window.txtScratchPad.text(), c.keepsText ? "apple" : "");
        EXPECT_TRUE(window.visible());
    }
}

TEST_F(WebAccountDialogs, TransferWindowLifeAndItsText) {
    giveAccount();
    ScriptedHost host;
    EXPECT_FALSE(shell::gProgressLoaded);
    struct Case {
        std::string reply;
        std::string shown;
    };
    // The payload is cleaned before it is tested for being empty, so two control characters give
    // the same sentence as no data. Of an escape sequence just the ESC byte goes and "[31m" stays.
    // 70000 letters are cut to 65536.
    const Case cases[] = {
        {"5", "There was no data to download."},
        {"5\x01\x02", "There was no data to download."},
        {"5apple\r\n1 cup\x1b[31m", "apple\r\n1 cup[31m"},
        {"5caf\xC3\xA9 \xFF", "caf\xC3\xA9 \xEF\xBF\xBD"},
        {"5" + std::string(70000, 'a'), std::string(64 * 1024, 'a')},
    };
    for (const auto& c : cases) {
        server.reply("/cgi-bin/getdata.pl", c.reply);
        control().DownloadData();
        const auto& shown = progress().txtScratchPad.text();
        // Compares inside EXPECT_TRUE so that a failure prints the first 60 bytes and the size,
        // not two texts of 64 KB.
        EXPECT_TRUE(shown == c.shown) << shown.substr(0, 60) << " (" << shown.size() << " bytes)";
        EXPECT_TRUE(shell::gProgressLoaded);
    }
    // Done only hides it; the close box unloads it.
    host.click(progress().Done);
    EXPECT_FALSE(progress().visible());
    EXPECT_TRUE(shell::gProgressLoaded);
    host.closeWindow(progress());
    EXPECT_FALSE(shell::gProgressLoaded);
    // Looks the form up with find, which can report that it is gone, where get hands back a
    // reference.
    EXPECT_EQ(ui::forms().find<frmProgress>(), nullptr);
}

TEST_F(WebAccountDialogs, WaysIntoAndOutOfTheSignUp) {
    ScriptedHost host;
    // Without an account, Download Data and View Properties open the sign-up.
    for (auto command : {&frmSyncControl::DownloadData, &frmSyncControl::ViewProperties}) {
        host.expectModal("frmSignUp", [&host](ui::Form& form) { host.pressEscape(form); });
        (control().*command)();
        host.verify();
    }
    EXPECT_TRUE(server.requests().empty());

    // With one, Sign Up offers the download: Cancel does nothing, OK downloads.
    giveAccount();
    const std::string exists =
        "You've already signed up for a web account.  Click OK if you wish to download data.";
    host.expectMessage(exists, ui::Answer::Cancel);
    control().SignUp();
    host.verify();
    EXPECT_TRUE(server.requests().empty());
    // Queued after the Cancel round, which must not have asked the server for anything.
    server.reply("/cgi-bin/getdata.pl", "5apple");
    host.expectMessage(exists, ui::Answer::OK);
    control().SignUp();
    host.verify();
    EXPECT_EQ(progress().txtScratchPad.text(), "apple");
    ASSERT_EQ(host.messages().size(), 2u);
    EXPECT_EQ(host.messages()[1].box.title, "Account Already Exists");
}

TEST_F(WebAccountDialogs, RegisteredForTheMainWindowsCommands) {
    addScreens(shell::screens());
    namespace names = mainwindow::planRoutines;
    auto& routines = mainwindow::mainRoutines();
    for (const char* name : {names::kSignUp, names::kViewProperties, names::kDownloadData}) {
        EXPECT_TRUE(routines.has(name)) << name;
    }
    // The intake screen brings the transfer window to the front through the table.
    EXPECT_TRUE(shell::screens().has("frmProgress"));
    ScriptedHost host;
    giveAccount("ann1", "pw");
    // The password is masked with one asterisk for each character, so "pw" appears as two. The
    // line ends are "\n\r" in that order and must match exactly.
    host.expectMessage("Your details are as follows:\n\r\n\rUsername: ann1\n\r\n\rPassword: **");
    // Runs the command by its name, as registered by addScreens, and not through the control, so
    // the link between the two is tested as well.
    routines.run(names::kViewProperties);
    host.verify();
    // The routine table is not part of the fixture, so the test empties what it filled.
    routines.clear();
}

}  // namespace
}  // namespace tavora::webaccount::testing

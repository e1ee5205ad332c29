// The account's password: protected in the user database, never shown, sent
// only where it is safe; the server address as a setting; the writes to
// Sync as single transactions; the account of the profile that downloaded.
#include <sys/stat.h>

#include <chrono>

#include <fstream>
#include <iterator>

#include "platform/db/fault_injection.h"
#include "platform/sys/data_protection.h"
#include "shell/bas_err_handler.h"
#include "web_account_fixture.h"

namespace tavora::webaccount::testing {
namespace {

using testsupport::LoopbackServer;
using ui::testing::ScriptedHost;

// Reads in binary mode so that the bytes come back exactly as stored. A file that cannot be opened
// gives an empty string.
std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

using WebAccountSafety = WebAccountTest;

TEST_F(WebAccountSafety, PasswordIsProtectedAtRestAndNeverShown) {
    // Eleven characters, matching the eleven stars in the message expected below.
    const std::string password = "Zq9secretPw";
    ScriptedHost host;
    // The scripted replies begin with a status digit and any text follows it: "3" reports a
    // finished sign-up, and "7unknown user" makes the control show "unknown user".
    server.reply("/cgi-bin/signup.pl", "3");
    expectSignUpDialog(host, "ann1", password);
    host.expectMessage("Your web account has been set up!");
    control().SignUp();
    host.expectMessage(
        "Your details are as follows:\n\r\n\rUsername: ann1\n\r\n\rPassword: ***********");
    control().ViewProperties();
    server.reply("/cgi-bin/getdata.pl", "7unknown user");
    host.expectMessage("unknown user");
    control().DownloadData();
    host.verify();

    EXPECT_TRUE(sys::dataProtection::isProtected(storedPassword()));
    // The database is closed before its file is read as plain bytes, so that finished writes are
    // not still held by the open connection.
    shell::gProfilesDb.close();
    EXPECT_EQ(fileBytes(data.profilesPath()).find(password), std::string::npos);
    for (const auto& shown : host.messages()) {
        EXPECT_EQ(shown.box.text.find(password), std::string::npos) << shown.box.text;
    }
    // The names are searched for the password in capitals; the mixed-case spelling would not match
    // a name kept in capitals.
    for (const auto& name : shell::basErrHandler::gProcStack.names()) {
        EXPECT_EQ(name.find("ZQ9SECRETPW"), std::string::npos);
    }
    struct stat info {};
    ASSERT_EQ(::stat((configFolder / "tavora" / "data-protection.key").c_str(), &info), 0);
    // The mask drops the file-type bits of st_mode and leaves the permissions. 0600 lets only the
    // owner read and write the key.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The key belongs in the configuration folder, away from the database it protects, so a copy
    // of the data folder does not carry it along.
    EXPECT_FALSE(std::filesystem::exists(data.folder() / "data-protection.key"));
    // The query keys the server speaks; 30 letters and digits pass unchanged.
    EXPECT_EQ(server.requests().at(1).query, "username=ann1&password=" + password);
}

TEST_F(WebAccountSafety, ThirtyLettersAndDigitsGoIntoTheUrlUnchanged) {
    // The name and the password are exactly 30 characters long. The dialog is given 33 of each,
    // and the three extra ones must not reach the request.
    const std::string name = "abcdefghijklmnopqrstuvwxyzABCD";
    const std::string password = "0123456789ABCDEFGHIJabcdefghij";
    ScriptedHost host;
    server.reply("/cgi-bin/signup.pl", "3");
    expectSignUpDialog(host, name + "XYZ", password + "123");  // the boxes take 30 each
    host.expectMessage("Your web account has been set up!");
    control().SignUp();
    host.verify();
    EXPECT_EQ(server.requests().at(0).target,
              "/cgi-bin/signup.pl?username=" + name + "&password=" + password);
}

TEST_F(WebAccountSafety, AClearLegacyPasswordWorksAndIsStoredProtected) {
    // The row is written directly with a readable password, bypassing the code that would protect
    // it.
    shell::gProfilesDb.execute(
        "INSERT INTO Sync (UserId, SyncUsername, SyncPassword) VALUES (7, 'old1', 'legacyPw')");
    ScriptedHost host;
    server.reply("/cgi-bin/getdata.pl", "5milk");
    control().DownloadData();
    host.verify();
    // The first request already works with the readable password. The same download then replaces
    // it in the table with a protected form that still reads back as "legacyPw".
    EXPECT_EQ(server.requests().at(0).query, "username=old1&password=legacyPw");
    EXPECT_EQ(progress().txtScratchPad.text(), "milk");
    EXPECT_TRUE(sys::dataProtection::isProtected(storedPassword()));
    EXPECT_EQ(readSyncAccount(shell::gProfilesDb, kUser)->password, "legacyPw");
    // The existing row is changed in place; no second one is added.
    EXPECT_EQ(syncRows(), 1);
}

TEST_F(WebAccountSafety, WriteFailuresLeaveSyncAsItWas) {
    {
        ScriptedHost host;
        server.reply("/cgi-bin/signup.pl", "3");
        expectSignUpDialog(host, "ann1", "pw22");
        host.expectMessage(socketError("SU02"));
        // The fault is set up last, just before the call under test, so that preparing the test
        // does not use it up.
        db::ScopedWriteFault fault(1);
        control().SignUp();
        // Shows that a write really failed; without this the checks could pass with no fault at
        // all.
        EXPECT_TRUE(fault.fired());
        host.verify();
        EXPECT_EQ(syncRows(), 0);
    }
    {
        // The row goes in before the second fault exists, so this insert succeeds.
        shell::gProfilesDb.execute(
            "INSERT INTO Sync (UserId, SyncUsername, SyncPassword) VALUES (7, 'old1', 'legacyPw')");
        ScriptedHost host;
        server.reply("/cgi-bin/getdata.pl", "5milk");
        host.expectMessage(
            "The password of this web account is stored unprotected and could not be protected "
            "now; it stays as it was.");
        db::ScopedWriteFault fault(1);
        control().DownloadData();
        EXPECT_TRUE(fault.fired());
        host.verify();
        // The failed write costs only the protection: the old value is intact and the download
        // itself still delivers its text.
        EXPECT_EQ(storedPassword(), "legacyPw");
        EXPECT_EQ(progress().txtScratchPad.text(), "milk");
    }
}

TEST_F(WebAccountSafety, AProtectedPasswordThatDoesNotOpenIsNeverSent) {
    giveAccount();
    // The order matters. The account is stored under the first key, that key is deleted, and
    // protecting another text creates a new one, so the stored password is well formed but can no
    // longer be opened.
    std::filesystem::remove(configFolder / "tavora" / "data-protection.key");
    sys::dataProtection::protect("a new key");
    ScriptedHost host;
    host.expectMessage(socketError("DD01"));
    control().DownloadData();
    host.expectMessage(
        "There was an internal problem.  If the problem persists, please contact Customer "
        "Service for support.  Code VP01");
    control().ViewProperties();
    host.verify();
    // Both calls stop at the password, so nothing reaches the server.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebAccountSafety, TheServerAddressIsASettingAndMustBeSafe) {
    struct Case {
        std::string address;
        std::string message;  // "" when requests go
    };
    const std::string hint =
        "  Set the key Server in the section [WebAccount] of Larkwell.ini to the address of your "
        "web-account server, for example https://accounts.example.org";
    const Case cases[] = {
        {"", "No web-account server is set." + hint},
        {"http://accounts.example.org",
         "The web-account server address \"http://accounts.example.org\" must start with "
         "https://; plain http:// is only for a server on this computer (127.0.0.1 or "
         "localhost), since the password goes with every request."},
        {"ftp://127.0.0.1",
         "The web-account server address \"ftp://127.0.0.1\" must start with https://." + hint},
        {"https://user@127.0.0.1",
         "The web-account server address \"https://user@127.0.0.1\" is not valid." + hint},
        {server.baseUrl() + "/", ""},
    };
    // The account is stored before the loop, so each download gets as far as checking the address.
    giveAccount();
    server.reply("/cgi-bin/getdata.pl", "5x");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        ScriptedHost host;
        useServer(c.address);
        // The server's list of requests grows over the whole test, so each case compares with the
        // count just before it: one more when no message is expected, otherwise the same.
        const auto before = server.requests().size();
        if (!c.message.empty()) {
            host.expectMessage(c.message);
        }
        control().DownloadData();
        host.verify();
        EXPECT_EQ(server.requests().size(), before + (c.message.empty() ? 1 : 0));
    }
    // With no server, the sign-up says so before asking for a name.
    shell::gProfilesDb.execute("DELETE FROM Sync");
    // The Sync table is empty by now, so SignUp is not held up by an existing account. The script
    // contains no dialog, only the message.
    useServer("");
    ScriptedHost host;
    host.expectMessage(cases[0].message);
    control().SignUp();
}

TEST_F(WebAccountSafety, SelfSignedServerOnlyThroughTheCaFileSetting) {
    testsupport::SelfSignedCertificate certificate;
    LoopbackServer secure(&certificate);
    secure.reply("/cgi-bin/getdata.pl", "5over TLS");
    // Allows thirty seconds for a request, as a TLS handshake can be slow on a busy machine.
    control().Inet1.options.timeoutMilliseconds = 30000;
    useServer(secure.baseUrl());
    giveAccount();
    {
        // Without the setting the server's self-signed certificate is not accepted, and the
        // download ends with an error message.
        ScriptedHost host;
        host.expectMessage(socketError("DA01"));
        control().DownloadData();
    }
    // The same control succeeds after this line, so the setting is picked up for the next request
    // without a restart.
    data.setSetting("WebAccount", "CAFile", certificate.certificateFile().string());
    ScriptedHost host;
    control().DownloadData();
    EXPECT_EQ(progress().txtScratchPad.text(), "over TLS");
}

TEST_F(WebAccountSafety, DeleteIsRefusedForAnotherProfile) {
    giveAccount("ann1", "pw22", kUser);
    giveAccount("bo1", "pw33", 8);
    ScriptedHost host;
    downloadFirst(host, "ann's foods");
    // Profile 8 becomes current and looks at its own account.
    shell::gUserID = 8;
    // Viewing the properties also makes profile 8's account the loaded one, which matters for the
    // second refusal below. The four stars stand for "pw33".
    host.expectMessage("Your details are as follows:\n\r\n\rUsername: bo1\n\r\n\rPassword: ****");
    control().ViewProperties();
    const std::string refused =
        "The data in this window was downloaded for another personal profile.  Open that "
        "profile and download its data again to delete it from the server.";
    host.expectMessage(refused);
    // Here the current profile is 8, while the text belongs to 7.
    host.click(progress().Delete);
    // Back to profile 7, whose account is no longer the one loaded.
    shell::gUserID = kUser;
    host.expectMessage(refused);
    // Now the profile and the text agree on 7, but the loaded account is still that of 8. Deleting
    // would go to the wrong account, so it is refused again.
    host.click(progress().Delete);
    host.verify();
    for (const auto& request : server.requests()) {
        EXPECT_NE(request.path, "/cgi-bin/deletedata.pl");
    }
    EXPECT_EQ(progress().txtScratchPad.text(), "ann's foods");
}

TEST_F(WebAccountSafety, DataKeepsTheProfileThatDownloadedItWhateverHappensMeanwhile) {
    giveAccount("ann1", "pw22", kUser);
    giveAccount("bo1", "pw33", 8);
    ScriptedHost host;
    // The delay of 150 milliseconds keeps the download waiting, so that the DoEvents hook gets to
    // run before the reply arrives.
    server.reply("/cgi-bin/getdata.pl",
                 LoopbackServer::Reply{200, "5ann's foods", std::chrono::milliseconds(150)});
    // While the download runs, profile 8 becomes current and shows its account.
    host.expectMessage("Your details are as follows:\n\r\n\rUsername: bo1\n\r\n\rPassword: ****");
    // The hook can run many times during the wait. The flag makes the switch happen once, to match
    // the single message expected.
    bool switched = false;
    host.setDoEventsHook([&] {
        if (!switched) {
            switched = true;
            shell::gUserID = 8;
            control().ViewProperties();
        }
    });
    control().DownloadData();
    // The hook refers to local variables of this test, so it is removed as soon as the download is
    // over.
    host.setDoEventsHook({});
    EXPECT_EQ(progress().txtScratchPad.text(), "ann's foods");
    // The owner is the profile that started the download, although 8 was current when the text
    // arrived.
    EXPECT_EQ(progress().dataOwner(), kUser);
    host.expectMessage(
        "The data in this window was downloaded for another personal profile.  Open that "
        "profile and download its data again to delete it from the server.");
    host.click(progress().Delete);
    host.verify();
    // The one request is the download; the refused delete sent nothing.
    EXPECT_EQ(server.requests().size(), 1u);
}

}  // namespace
}  // namespace tavora::webaccount::testing

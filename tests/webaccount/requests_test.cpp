// The three requests against a loopback server: every reply the server may
// give (and the failures of the connection) for each request kind, the
// cancel buttons, the re-entry guard and the suggested-name loop.
#include <array>
#include <chrono>
#include <optional>

#include "web_account_fixture.h"

namespace tavora::webaccount::testing {
namespace {

using testsupport::LoopbackServer;
using ui::testing::ScriptedHost;
using namespace std::chrono_literals;

// Runs the sign-up, download and delete requests through the real forms against a loopback server
// with scripted replies. A test queues the server's reply and the dialogs and message boxes it
// expects, starts the request, and then checks the stored accounts, the transfer window and the
// requests the server saw. The DoEvents hook lets a test act while a request is still waiting, to
// cancel it or to start another. frmProgress::SocketEngaged is shared by the requests and must be
// clear once one has ended. The values of Kind also index the tables of paths and outcomes, so
// their order must match.
enum Kind { SignUpKind, DownloadKind, DeleteKind };

// What is left after a request: for a sign-up whether the account was
// stored, for a download whether the transfer window shows the data, for a
// delete the transfer window's state line (or "hidden").
struct Outcome {
    std::string message;  // "" for none
    std::string after;
};

struct ReplyCase {
    const char* name;
    std::optional<LoopbackServer::Reply> reply;  // nothing: the connection is refused
    // Indexed by Kind, so a row written in another order would check one request against the
    // outcome of another.
    std::array<Outcome, 3> outcomes;             // sign-up, download, delete
};

const std::string kDeleted = "Data deleted from server";
const std::string kConnected = "Connection to server established";

// For a delete, a reply with an unexpected status leaves the window open with the caption of an
// established connection, while an empty reply or a failed connection hides it. The HTTP 500 row
// carries "8", which would be a success for a delete, and still expects the error: the HTTP status
// outweighs the body. "2" without a name fails a sign-up because the empty suggestion is no valid
// account text.
std::vector<ReplyCase> replyCases() {
    // The last flag makes the server hold its answer, so the request ends by its own time limit.
    const LoopbackServer::Reply stall{200, "", 0ms, true};
    return {
        {"2 with no free name",
         LoopbackServer::Reply{200, "2"},
         {{{socketError("sDA05"), "none"},
           {socketError("DA02"), "hidden"},
           {socketError("DD03"), kConnected}}}},
        {"3",
         LoopbackServer::Reply{200, "3 welcome"},
         {{{"Your web account has been set up!", "stored"},
           {socketError("DA02"), "hidden"},
           {socketError("DD03"), kConnected}}}},
        {"4",
         LoopbackServer::Reply{200, "4"},
         {{{socketError("sDA05"), "none"}, {kNotFound, "hidden"}, {kNotFound, kConnected}}}},
        {"5",
         LoopbackServer::Reply{200, "5pear 2 each"},
         {{{socketError("sDA05"), "none"}, {"", "shown"}, {socketError("DD03"), kConnected}}}},
        {"7",
         LoopbackServer::Reply{200, "7Back at noon\x07"},
         {{{"Back at noon", "none"}, {"Back at noon", "hidden"}, {"Back at noon", kConnected}}}},
        {"8",
         LoopbackServer::Reply{200, "8"},
         {{{socketError("sDA05"), "none"}, {socketError("DA02"), "hidden"}, {"", kDeleted}}}},
        {"x",
         LoopbackServer::Reply{200, "x"},
         {{{socketError("sDA05"), "none"},
           {socketError("DA02"), "hidden"},
           {socketError("DD03"), kConnected}}}},
        {"empty",
         LoopbackServer::Reply{200, ""},
         {{{socketError("DS06"), "none"},
           {socketError("DA04"), "hidden"},
           {socketError("DD01"), "hidden"}}}},
        {"HTTP 500 with a good status",
         LoopbackServer::Reply{500, "8"},
         {{{socketError("sDA05"), "none"},
           {socketError("DA02"), "hidden"},
           {socketError("DD03"), kConnected}}}},
        {"refused",
         std::nullopt,
         {{{socketError("SU02"), "none"},
           {socketError("DA01"), "hidden"},
           {socketError("DD02"), "hidden"}}}},
        {"stall",
         stall,
         {{{socketError("SU02"), "none"},
           {socketError("DA01"), "hidden"},
           {socketError("DD02"), "hidden"}}}},
    };
}

// In the order of Kind, which is used as the index.
const std::array<const char*, 3> kPaths{"/cgi-bin/signup.pl", "/cgi-bin/getdata.pl",
                                        "/cgi-bin/deletedata.pl"};

using WebAccountRequests = WebAccountTest;

TEST_F(WebAccountRequests, EveryReplyToEveryRequest) {
    for (const auto& row : replyCases()) {
        for (int kind : {SignUpKind, DownloadKind, DeleteKind}) {
            SCOPED_TRACE(std::string(row.name) + " to request kind " + std::to_string(kind));
            const Outcome& expected = row.outcomes[static_cast<std::size_t>(kind)];
            ScriptedHost host;
            // A new server for each combination keeps its list of requests to this case, so the
            // last entry checked below belongs to the request under test.
            LoopbackServer caseServer;
            useServer(caseServer.baseUrl());
            // An account left from the pass before would make SignUp offer a download instead of
            // opening its dialog.
            shell::gProfilesDb.execute("DELETE FROM Sync");
            // Download and delete need an account; without one, DownloadData opens the sign-up
            // dialog.
            if (kind != SignUpKind) {
                giveAccount();
            }
            // A delete starts from the transfer window, so a download fills it first. Its text is
            // compared again afterwards to show that a delete leaves it alone.
            if (kind == DeleteKind) {
                caseServer.reply("/cgi-bin/getdata.pl", "5apple 1 cup");
                control().DownloadData();
                ASSERT_EQ(progress().txtScratchPad.text(), "apple 1 cup");
            }
            // Only the server that never answers waits out a short limit.
            control().Inet1.options.timeoutMilliseconds =
                row.reply && row.reply->stall ? 500 : 30000;
            if (row.reply) {
                caseServer.reply(kPaths[static_cast<std::size_t>(kind)], *row.reply);
            } else {
                // The address changes only now because the download that prepares a delete still
                // needed the working server.
                useServer("http://127.0.0.1:" + std::to_string(testsupport::refusingPort()));
            }
            // Expectations are queued before the request starts, since the boxes appear while the
            // call below is still running.
            if (!expected.message.empty()) {
                host.expectMessage(expected.message);
            }
            switch (kind) {
                case SignUpKind:
                    expectSignUpDialog(host, "ann1", "pw22");
                    control().SignUp();
                    // Counts the rows instead of trusting the message: "3" must leave one account,
                    // and every other reply none.
                    EXPECT_EQ(syncRows(), expected.after == "stored" ? 1 : 0);
                    EXPECT_FALSE(ui::forms().find<frmSignUp>()->visible());
                    EXPECT_FALSE(ui::forms().find<frmConnectingToServer>()->visible());
                    break;
                case DownloadKind:
                    control().DownloadData();
                    EXPECT_EQ(progressShown(), expected.after == "shown");
                    if (expected.after == "shown") {
                        EXPECT_EQ(progress().txtScratchPad.text(), "pear 2 each");
                        EXPECT_EQ(progress().lblConnecting.caption(), kConnected);
                    }
                    break;
                case DeleteKind:
                    host.click(progress().Delete);
                    // The window is hidden when no usable answer came at all: an empty reply, a
                    // refused connection or a time-out.
                    if (expected.after == "hidden") {
                        EXPECT_FALSE(progressShown());
                    } else {
                        EXPECT_TRUE(progressShown());
                        EXPECT_EQ(progress().lblConnecting.caption(), expected.after);
                        // The caption is bold while a delete is under way, so plain type shows
                        // that the window has left that state.
                        EXPECT_FALSE(progress().lblConnecting.font().bold);
                        EXPECT_EQ(progress().txtScratchPad.text(), "apple 1 cup");
                    }
                    break;
            }
            // With a refused connection no server saw the request, so there is no path to compare.
            if (row.reply) {
                EXPECT_EQ(caseServer.requests().back().path,
                          kPaths[static_cast<std::size_t>(kind)]);
            }
            // The flag has to be clear after success, error and time-out alike, or later requests
            // would be taken for a second one running at the same time.
            EXPECT_FALSE(frmProgress::SocketEngaged);
            host.verify();
            EXPECT_EQ(host.failures(), std::vector<std::string>{});
            testsupport::resetProgramState();
            // The next pass begins with SQL on the user database, so it must be open again after
            // the reset.
            openProfiles();
        }
    }
}

// The same empty reply, late: cancelled by the user it ends silently,
// otherwise it is the request's coded error.  Nothing is stored either way.
TEST_F(WebAccountRequests, CancelEndsSilentlyWhereAnEmptyReplyIsAnError) {
    struct Case {
        Kind kind;
        bool cancel;
        std::string message;
    };
    const Case cases[] = {
        {SignUpKind, true, ""},   {SignUpKind, false, socketError("DS06")},
        {DownloadKind, true, ""}, {DownloadKind, false, socketError("DA04")},
        {DeleteKind, true, ""},   {DeleteKind, false, socketError("DD01")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.kind) + (c.cancel ? " cancelled" : " not cancelled"));
        ScriptedHost host;
        shell::gProfilesDb.execute("DELETE FROM Sync");
        if (c.kind != SignUpKind) {
            giveAccount();
        }
        if (c.kind == DeleteKind) {
            downloadFirst(host);
        }
        // A reply to be cancelled is held until then.
        server.reply(kPaths[static_cast<std::size_t>(c.kind)],
                     LoopbackServer::Reply{200, "", 0ms, c.cancel});
        // Zero for a sign-up and one for the other two, so the comparison at the end covers both
        // an account wrongly stored and one wrongly removed.
        const auto rowsBefore = syncRows();
        if (!c.message.empty()) {
            host.expectMessage(c.message);
        }
        if (c.cancel) {
            // The user cancels once the server has the request.
            const auto sent = server.requests().size();
            host.setDoEventsHook([&host, this, sent] {
                if (server.requests().size() == sent) {
                    return;
                }
                // The cancel button depends on the window that is up: the button of the connecting
                // window if that is visible, otherwise Done on the transfer window.
                if (auto* connecting = ui::forms().find<frmConnectingToServer>();
                    connecting != nullptr && connecting->visible()) {
                    host.click(connecting->btnCommand);
                } else if (progressShown()) {
                    host.click(progress().Done);
                }
            });
        }
        switch (c.kind) {
            case SignUpKind:
                expectSignUpDialog(host, "ann1", "pw22");
                control().SignUp();
                break;
            case DownloadKind:
                control().DownloadData();
                break;
            case DeleteKind:
                host.click(progress().Delete);
                break;
        }
        // The hook refers to this pass's host, so it is removed before that host goes out of
        // scope.
        host.setDoEventsHook({});
        host.verify();
        EXPECT_EQ(host.failures(), std::vector<std::string>{});
        EXPECT_EQ(syncRows(), rowsBefore);
        EXPECT_FALSE(progressShown());
        EXPECT_FALSE(frmProgress::SocketEngaged);
    }
}

TEST_F(WebAccountRequests, NameTakenAsksAgainWithTheSuggestionUntilTheServerAgrees) {
    ScriptedHost host;
    // Replies queued for one path are given out in order, one for each request: two refusals with
    // a suggestion, then the acceptance.
    server.reply("/cgi-bin/signup.pl", "2ann2");
    server.reply("/cgi-bin/signup.pl", "2ann3");
    server.reply("/cgi-bin/signup.pl", "3");
    expectSignUpDialog(host, "ann", "pw22");
    for (const std::string suggested : {"ann2", "ann3"}) {
        // The suggestion is captured by value because the dialog opens inside SignUp, long after
        // this loop variable is gone.
        host.expectModal("frmSignUp", [&host, suggested](ui::Form& form) {
            auto& dialog = static_cast<frmSignUp&>(form);
            EXPECT_EQ(dialog.lblUserNameWarning.caption(),
                      "That user name has already been taken - the one below should be available");
            EXPECT_EQ(dialog.txtUserName.text(), suggested);
            // The password is carried over and OK has the focus, so Enter alone accepts the
            // suggested name.
            EXPECT_EQ(dialog.txtPassword.text(), "pw22");
            EXPECT_EQ(dialog.txtPassword.passwordChar(), "*");
            EXPECT_EQ(dialog.lblPasswordWarning.caption(), "");
            EXPECT_TRUE(dialog.cmdOK.hasFocus());
            host.pressEnter(dialog);
        });
    }
    host.expectMessage("Your web account has been set up!");
    control().SignUp();
    host.verify();
    const auto requests = server.requests();
    // Stops the test here on a wrong count, since the lines below index into the list.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].query, "username=ann&password=pw22");
    EXPECT_EQ(requests[2].query, "username=ann3&password=pw22");
    const auto account = readSyncAccount(shell::gProfilesDb, kUser);
    ASSERT_TRUE(account);
    // The stored name is the last one sent, the one the server accepted, and not the "ann" typed
    // at first.
    EXPECT_EQ(account->userName, "ann3");
    EXPECT_EQ(account->password, "pw22");
}

TEST_F(WebAccountRequests, CancelOnTheSuggestionOrABadSuggestionStoresNothing) {
    struct Case {
        std::string reply;
        bool askedAgain;
        std::string message;
    };
    // A suggestion has to pass the same rule as typed text: letters and digits, at most 30
    // characters. One that fails is reported like an unexpected reply and is not put into the
    // dialog; "2" followed by 31 letters is one letter too long.
    const Case cases[] = {
        {"2ann2", true, ""},
        {"2ann 2", false, socketError("sDA05")},
        {"2" + std::string(31, 'a'), false, socketError("sDA05")},
        {"2<script>", false, socketError("sDA05")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reply);
        ScriptedHost host;
        LoopbackServer caseServer;
        useServer(caseServer.baseUrl());
        caseServer.reply("/cgi-bin/signup.pl", c.reply);
        expectSignUpDialog(host, "ann", "pw22");
        if (c.askedAgain) {
            host.expectModal("frmSignUp", [&host](ui::Form& form) { host.pressEscape(form); });
        } else {
            host.expectMessage(c.message);
        }
        control().SignUp();
        host.verify();
        EXPECT_EQ(syncRows(), 0);
        // The one request is the first attempt; neither Esc nor a bad suggestion may send another.
        EXPECT_EQ(caseServer.requests().size(), 1u);
    }
}

TEST_F(WebAccountRequests, ASecondRequestWhileOneRunsIsIgnored) {
    ScriptedHost host;
    // Sign Up, Download Data and Delete again while a sign-up waits.
    server.reply("/cgi-bin/signup.pl", LoopbackServer::Reply{200, "3", 200ms});
    expectSignUpDialog(host, "ann1", "pw22");
    host.expectMessage("Your web account has been set up!");
    // The counter limits the extra commands to the first call of the hook. Without it they would
    // be repeated at each later call, and could nest if one of them processed events itself.
    int calls = 0;
    host.setDoEventsHook([&] {
        if (++calls == 1) {
            // Just one dialog is expected, so the second sign-up has to be turned away before it
            // opens its own.
            control().SignUp();
            control().DownloadData();
        }
    });
    control().SignUp();
    host.setDoEventsHook({});
    host.verify();
    EXPECT_EQ(server.requests().size(), 1u);

    // Delete pressed twice: one request.
    downloadFirst(host);
    server.reply("/cgi-bin/deletedata.pl", LoopbackServer::Reply{200, "8", 200ms});
    calls = 0;
    host.setDoEventsHook([&] {
        if (++calls == 1) {
            host.click(progress().Delete);
            control().DownloadData();
        }
    });
    host.click(progress().Delete);
    host.setDoEventsHook({});
    EXPECT_EQ(progress().lblConnecting.caption(), kDeleted);
    int deletes = 0;
    int downloads = 0;
    for (const auto& request : server.requests()) {
        // A comparison adds 0 or 1, so each sum counts the requests to one path. The one download
        // allowed is that of downloadFirst; the one pressed during the delete must not reach the
        // server.
        deletes += request.path == "/cgi-bin/deletedata.pl";
        downloads += request.path == "/cgi-bin/getdata.pl";
    }
    EXPECT_EQ(deletes, 1);
    EXPECT_EQ(downloads, 1);
    EXPECT_FALSE(frmProgress::SocketEngaged);
}

// A failure before the delete request goes out (here the refusal box
// itself failing) leaves no request ignored for the rest of the run.
TEST_F(WebAccountRequests, AFailureBeforeADeleteLeavesEveryRequestWorking) {
    // Throws from the refusal box alone and hands every other box to the scripted host, so the
    // failure strikes inside the delete before anything is sent.
    struct FailingRefusal : ScriptedHost {
        ui::Answer messageBox(const ui::MessageBox& box) override {
            if (box.text.starts_with("The data in this window was downloaded for another")) {
                throw basic::Error(7, "Out of memory");
            }
            return ScriptedHost::messageBox(box);
        }
    } host;
    giveAccount();
    downloadFirst(host);
    // The window holds data downloaded for profile 7; with another profile current, Delete answers
    // with the refusal box.
    shell::gUserID = 8;
    EXPECT_THROW(host.click(progress().Delete), basic::Error);
    EXPECT_FALSE(frmProgress::SocketEngaged);
    // With the first profile current again, the same window can be deleted from, and then a new
    // download must work too.
    shell::gUserID = kUser;
    server.reply("/cgi-bin/deletedata.pl", "8");
    host.click(progress().Delete);
    EXPECT_EQ(progress().lblConnecting.caption(), kDeleted);
    downloadFirst(host, "pear 1 each");
    EXPECT_EQ(progress().txtScratchPad.text(), "pear 1 each");
    host.verify();
}

}  // namespace
}  // namespace tavora::webaccount::testing

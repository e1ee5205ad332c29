/*
 * Runs the sign-up, download and delete requests, from the account lookup to the final state of
 * the windows. fetch() waits for the server while window events go on; its callers deal with an
 * empty reply themselves and pass the others to actOn(), apart from a sign-up's request for
 * another name. Since events run during the wait, SocketEngaged keeps a second sign-up or download
 * from starting, and the cancel flags tell a user's cancel from an empty answer. SignedUp() fills
 * account_, so it has to succeed before a download or delete uses that account.
 */
#include "webaccount/frm_sync_control.h"

#include <array>

#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "shell/bas_ini_file.h"
#include "shell/shared_state.h"
#include "webaccount/frm_connecting_to_server.h"
#include "webaccount/frm_progress.h"
#include "webaccount/frm_sign_up.h"
#include "webaccount/request_url.h"
#include "webaccount/sync_account.h"

namespace tavora::webaccount {

namespace {

struct KindCodes {
    const char* empty;       // an empty reply, not cancelled
    const char* unexpected;  // a status the request does not take
    const char* failure;     // the request failed
};
// One row per RequestKind in the order of the enum, since codesOf() uses the enum value as the
// index. Delete is 2, so its failure code is "DD02". A new or moved kind needs the same change
// here.
constexpr std::array<KindCodes, 3> kCodes{{
    {"DS06", "sDA05", "SU02"},
    {"DA04", "DA02", "DA01"},
    {"DD01", "DD03", "DD02"},
}};

const KindCodes& codesOf(RequestKind kind) {
    return kCodes[static_cast<std::size_t>(kind)];
}

constexpr const char* kNotFound =
    "There was a problem - your record could not be found on the website.  If this problem "
    "persists, please contact customer service for support.";
constexpr const char* kLineBreak = "\n\r";

frmProgress& progressWindow() {
    return ui::forms().get<frmProgress>();
}

// CleanUp of the transfer window when it is loaded; the request is
// cancelled either way.
void cleanUpTransfer() {
    // The user may have closed the window during the request. find() then gives null, and the
    // client is cancelled directly.
    if (auto* progress = ui::forms().find<frmProgress>()) {
        progress->CleanUp();
    } else {
        frmSyncControl::instance().Inet1.cancel();
    }
}

void hideIfLoaded(ui::Form* form) {
    if (form != nullptr) {
        form->hide();
    }
}

void hideSignUpDialogs() {
    hideIfLoaded(ui::forms().find<frmConnectingToServer>());
    hideIfLoaded(ui::forms().find<frmSignUp>());
}

}  // namespace

frmSyncControl& frmSyncControl::instance() {
    // Built on the first call and kept until the program ends, so references to it stay valid
    // throughout.
    static frmSyncControl control;
    return control;
}

void frmSyncControl::reset() {
    Inet1.cancel();
    Inet1.options = {};
    downloadCancelled = signupCancelled = deleteCancelled = false;
    account_ = {};
    signUp_ = {};
    downloadOwner_ = 0;
    // The guard is a static member of frmProgress, so resetting this object's own fields would
    // leave it as it was.
    frmProgress::SocketEngaged = false;
}

void frmSyncControl::ShowError(const std::string& ErrorCode, const std::string& ErrorType) {
    // Any type other than "Database" gets the connection text. The code comes last: "SU01" with
    // "Socket" ends in "Code SU01".
    const std::string text =
        ErrorType == "Database"
            ? "There was an internal problem.  If the problem persists, please contact Customer "
              "Service for support.  Code "
            : "There was a problem connecting to the server.  If the problem persists, please "
              "contact Customer Service for support.  Code ";
    ui::msgBox(text + ErrorCode);
}

// Besides answering, this loads account_ for the current profile. Without an account it returns
// false and leaves account_ as it was, possibly that of another profile, which is why users of
// account_ must look at its owner or at this result.
bool frmSyncControl::SignedUp() {
    auto account = readSyncAccount(shell::gProfilesDb, shell::gUserID);
    if (!account) {
        return false;
    }
    account_ = {shell::gUserID, account->userName, account->password};
    // A password stored in the clear is protected when the account is loaded. If that throws, the
    // user is told and the lookup still succeeds, because account_ is already filled.
    if (account->passwordInClear) {
        try {
            protectStoredPassword(shell::gProfilesDb, *account);
        } catch (const std::exception&) {
            ui::msgBox(
                "The password of this web account is stored unprotected and could not be "
                "protected now; it stays as it was.",
                ui::Buttons::OK, ui::Icon::None, "Web Account");
        }
    }
    return true;
}

// Called before a request opens its dialog or changes the state line, so an unusable address ends
// in one message and no window has to be put back.
bool frmSyncControl::serverReady() {
    const auto base = shell::basIniFile::readKey(kServerSection, kServerKey);
    if (auto problem = serverAddressProblem(base)) {
        ui::msgBox(*problem, ui::Buttons::OK, ui::Icon::None, "Web Account Server");
        return false;
    }
    return true;
}

Reply frmSyncControl::fetch(RequestKind kind, const Account& account) {
    const auto base = shell::basIniFile::readKey(kServerSection, kServerKey);
    // The setting is read again here, so it is also checked again. The exception reaches the
    // caller's catch block, which shows the failure code of that request.
    if (serverAddressProblem(base)) {
        throw basic::Error(5, "The web-account server address is not usable");
    }
    Inet1.options.caFile = shell::basIniFile::readKey(kServerSection, kCaFileKey);
    // The callback lets window events run while get() waits; without it the cancel buttons could
    // not react. Handlers may therefore change flags, close windows or switch profiles before this
    // call returns.
    const auto reply = Inet1.get(requestUrl(base, kind, account.userName, account.password),
                                 [] { ui::host().doEvents(); });
    // A default Reply has empty set to true. The caller then checks its cancel flag to decide
    // whether an error box is due.
    if (reply.cancelled) {
        return {};
    }
    // Not empty, but with a status that no row of the status table has, so replyAction() gives
    // Unexpected. A download answered with HTTP 404 thus ends in code "DA02". A 200 with no body
    // goes on to splitReply() and comes back empty.
    if (reply.status != 200 || reply.tooLarge) {
        return Reply{false, '\0', {}};
    }
    return splitReply(reply.body);
}

void frmSyncControl::SignUp() {
    if (frmProgress::SocketEngaged) {
        return;
    }
    try {
        if (SignedUp()) {
            if (ui::msgBox("You've already signed up for a web account.  Click OK if you wish to "
                           "download data.",
                           ui::Buttons::OKCancel, ui::Icon::None,
                           "Account Already Exists") == ui::Answer::OK) {
                // Runs before the guard is set below, otherwise DownloadData() would return at its
                // own check. The two methods call each other on opposite results of SignedUp(), so
                // they do not go round in circles while the stored account stays the same.
                DownloadData();
            }
            return;
        }
        if (!serverReady()) {
            return;
        }
        auto& dialog = ui::forms().get<frmSignUp>();
        dialog.ClearForm();
        dialog.SetActiveWindow("txtUserName");
        dialog.show(ui::ShowMode::Modal);
        if (dialog.ClickedCancel) {
            return;
        }
        takeAccountFromDialog();
        // Set after the dialog has closed, so the guard covers the request and any repeated
        // dialog, but not the time the user takes to fill in the first one. It is released however
        // DoSignUp() ends.
        const frmProgress::Engaged engaged;
        DoSignUp();
    } catch (const std::exception&) {
        ShowError("SU01", "Socket");
        hideSignUpDialogs();
    }
}

void frmSyncControl::takeAccountFromDialog() {
    const auto& dialog = ui::forms().get<frmSignUp>();
    // The profile is noted together with the name and password, so the account is stored for the
    // profile that asked for it even if another one is opened during the wait.
    signUp_ = {shell::gUserID, dialog.txtUserName.text(), dialog.txtPassword.text()};
}

void frmSyncControl::DoSignUp() {
    try {
        // One pass per name tried. Status '2' with payload "user7" shows the dialog again, and OK
        // there refills signUp_ for the next pass. The loop ends on an empty reply, a status with
        // another action, an unusable suggestion, a cancel or an exception.
        for (;;) {
            ui::forms().get<frmConnectingToServer>().show();
            // Cleared in each pass, so that a cancel belonging to an earlier request is not taken
            // for this one.
            signupCancelled = false;
            const Reply reply = fetch(RequestKind::SignUp, signUp_);
            hideIfLoaded(ui::forms().find<frmConnectingToServer>());
            if (reply.empty) {
                if (!signupCancelled) {
                    ShowError(codesOf(RequestKind::SignUp).empty, "Socket");
                }
                hideSignUpDialogs();
                return;
            }
            if (replyAction(RequestKind::SignUp, reply.status) != ReplyAction::AskAgain) {
                actOn(RequestKind::SignUp, reply);
                return;
            }
            // The suggestion is put into the text box by code and not typed, so the key filter
            // does not see it. It has to meet the same rule of 1 to 30 letters and digits here.
            if (!isAccountText(reply.payload)) {
                ShowError(codesOf(RequestKind::SignUp).unexpected, "Socket");
                hideSignUpDialogs();
                return;
            }
            if (!askAgain(reply.payload)) {
                return;
            }
        }
    } catch (const std::exception&) {
        ShowError(codesOf(RequestKind::SignUp).failure, "Socket");
        hideSignUpDialogs();
    }
}

bool frmSyncControl::askAgain(const std::string& suggestedName) {
    auto& dialog = ui::forms().get<frmSignUp>();
    // Comes first because it empties the warning and both fields, which are filled again below.
    // The password is taken from signUp_, so the user can accept the new name without typing it
    // again.
    dialog.ClearForm();
    dialog.SetActiveWindow("OK");
    dialog.lblUserNameWarning.setCaption(
        "That user name has already been taken - the one below should be available");
    dialog.txtUserName.setText(suggestedName);
    dialog.txtPassword.setText(signUp_.password);
    dialog.show(ui::ShowMode::Modal);
    if (dialog.ClickedCancel) {
        return false;
    }
    takeAccountFromDialog();
    return true;
}

void frmSyncControl::DownloadData() {
    try {
        if (!SignedUp()) {
            // A download without an account turns into a sign-up and ends there; after signing up,
            // the user has to ask for the download again.
            SignUp();
            return;
        }
        if (frmProgress::SocketEngaged || !serverReady()) {
            return;
        }
        const frmProgress::Engaged engaged;
        DoDownload();
    } catch (const std::exception&) {
        // DoDownload() catches its own exceptions, so this block serves the steps before it: the
        // account lookup, the sign-up call and the address check.
        cleanUpTransfer();
        ShowError("DD01", "Socket");
    }
}

void frmSyncControl::DoDownload() {
    try {
        progressWindow().SetState("CONNECTING");
        downloadCancelled = false;
        // Noted before the wait, because account_ may be loaded for another profile while events
        // run. ProcessDownloadedData() marks the window with this value.
        downloadOwner_ = account_.owner;
        const Reply reply = fetch(RequestKind::Download, account_);
        if (reply.empty) {
            if (!downloadCancelled) {
                ShowError(codesOf(RequestKind::Download).empty, "Socket");
            }
            cleanUpTransfer();
            return;
        }
        progressWindow().SetState("DATA_ARRIVED");
        actOn(RequestKind::Download, reply);
    } catch (const std::exception&) {
        ShowError(codesOf(RequestKind::Download).failure, "Socket");
        cleanUpTransfer();
    }
}

void frmSyncControl::ProcessDownloadedData(const std::string& data) {
    auto& progress = progressWindow();
    progress.SetState("DATA_ARRIVED");
    const std::string shown = plainServerText(data);
    // Tests the filtered text, not the raw data: a payload made up of nothing but dropped control
    // characters also gives the "no data" line.
    progress.txtScratchPad.setText(shown.empty() ? "There was no data to download." : shown);
    progress.setDataOwner(downloadOwner_);
}

void frmSyncControl::DeleteData() {
    auto& progress = progressWindow();
    // The delete goes out with the name and password in account_, so the window's data, the open
    // profile and account_ must all belong to the same profile. With data of profile 3 and profile
    // 4 open, nothing is sent; owner 0 means that no data has arrived yet.
    if (progress.dataOwner() == 0 || progress.dataOwner() != shell::gUserID ||
        account_.owner != progress.dataOwner()) {
        ui::msgBox(
            "The data in this window was downloaded for another personal profile.  Open that "
            "profile and download its data again to delete it from the server.",
            ui::Buttons::OK, ui::Icon::None, "Delete Data From Server");
        return;
    }
    if (!serverReady()) {
        return;
    }
    try {
        progress.SetState("DELETING");
        deleteCancelled = false;
        // Do not use progress after this call: the user may close the window during the wait. The
        // steps below look the window up again.
        const Reply reply = fetch(RequestKind::Delete, account_);
        if (reply.empty) {
            if (!deleteCancelled) {
                ShowError(codesOf(RequestKind::Delete).empty, "Socket");
            }
            cleanUpTransfer();
            return;
        }
        actOn(RequestKind::Delete, reply);
    } catch (const std::exception&) {
        ShowError(codesOf(RequestKind::Delete).failure, "Socket");
        cleanUpTransfer();
    }
}

void frmSyncControl::actOn(RequestKind kind, const Reply& reply) {
    // Cases that return have already left the windows in their final state. Cases that break have
    // told the user of a problem and still need endRequest() to tidy up for that request kind.
    switch (replyAction(kind, reply.status)) {
        case ReplyAction::AskAgain:
            return;  // DoSignUp asks again itself
        case ReplyAction::StoreAccount:
            // Stored before the success message: if this throws, DoSignUp() shows "SU02" and the
            // user is not told that the account exists.
            addSyncAccount(shell::gProfilesDb, signUp_.owner, signUp_.userName, signUp_.password);
            ui::msgBox("Your web account has been set up!");
            return;
        case ReplyAction::ShowData:
            ProcessDownloadedData(reply.payload);
            return;
        case ReplyAction::Deleted:
            progressWindow().SetState("DELETE_SUCCESSFUL");
            return;
        case ReplyAction::NotFound:
            ui::msgBox(kNotFound);
            break;
        case ReplyAction::ServerMessage:
            ui::msgBox(plainServerText(reply.payload), ui::Buttons::OK, ui::Icon::None,
                       "Server Message");
            break;
        case ReplyAction::Unexpected:
            ShowError(codesOf(kind).unexpected, "Socket");
            break;
    }
    endRequest(kind);
}

void frmSyncControl::endRequest(RequestKind kind) {
    switch (kind) {
        case RequestKind::SignUp:
            hideSignUpDialogs();
            break;
        case RequestKind::Download:
            cleanUpTransfer();
            break;
        case RequestKind::Delete:
            // A delete that was not carried out leaves the downloaded text valid, so the window
            // stays open with it, whereas a failed download has nothing to show and is hidden.
            progressWindow().ShowConnected();
            break;
    }
}

void frmSyncControl::ViewProperties() {
    try {
        if (!SignedUp()) {
            SignUp();
            return;
        }
        // Shows one asterisk per byte of the password, so a password of six letters appears as
        // ******.
        const std::string text = std::string("Your details are as follows:") + kLineBreak +
                                 kLineBreak + "Username: " + account_.userName + kLineBreak +
                                 kLineBreak +
                                 "Password: " + std::string(account_.password.size(), '*');
        ui::msgBox(text, ui::Buttons::OK, ui::Icon::None, "User Details");
    } catch (const std::exception&) {
        ShowError("VP01", "Database");
    }
}

void frmSyncControl::cancelClickedDuringSignup() {
    // Set before the cancel, so that DoSignUp() finds the flag when fetch() returns its empty
    // reply and closes the dialogs without an error box.
    signupCancelled = true;
    Inet1.cancel();
}

}  // namespace tavora::webaccount

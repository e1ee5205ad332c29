#pragma once

#include <cstdint>
#include <string>

#include "platform/sys/http_client.h"
#include "webaccount/reply.h"

namespace tavora::webaccount {

class frmProgress;

// The web-account controller: signs the current profile up for a web
// account, downloads the data entered on the server into the transfer
// window, deletes it there and shows the account's details.  Invisible; one
// instance lives for the run and keeps the account last loaded and the
// cancel flags.  Every request waits for its reply while the windows go on
// handling events, so the cancel buttons stay live.
class frmSyncControl {
  public:
    static frmSyncControl& instance();
    // Back to the state of a fresh run (tests).
    void reset();

    sys::HttpClient Inet1;

    // Set false just before a request of that kind, true by the user's cancel.
    bool downloadCancelled = false;
    bool signupCancelled = false;
    bool deleteCancelled = false;

    void SignUp();
    void DownloadData();
    void ViewProperties();
    // The transfer window's Delete button (which sets the re-entry guard).
    void DeleteData();
    // The connecting dialog's cancel button.
    void cancelClickedDuringSignup();

    // Reads the current profile's account; false when it has none.
    bool SignedUp();
    void DoSignUp();
    void DoDownload();
    void ProcessDownloadedData(const std::string& data);
    // The coded error box; ErrorType "Socket" or "Database".
    static void ShowError(const std::string& ErrorCode, const std::string& ErrorType);

  private:
    frmSyncControl() = default;

    // The server's address, after telling the user when it is missing or not
    // allowed (nothing is sent then).
    bool serverReady();
    // The profile an account belongs to, with its user name and password.
    struct Account {
        std::int32_t owner = 0;
        std::string userName;
        std::string password;
    };
    Reply fetch(RequestKind kind, const Account& account);
    // Acts on a reply that is not empty, by the status table.
    void actOn(RequestKind kind, const Reply& reply);
    // Shows the sign-up dialog again with the server's suggested name; false
    // when the user cancelled.
    bool askAgain(const std::string& suggestedName);
    void takeAccountFromDialog();
    void endRequest(RequestKind kind);

    Account account_;                 // the account last loaded from Sync
    Account signUp_;                  // the account the running sign-up asks for
    std::int32_t downloadOwner_ = 0;  // the profile of the running download
};

}  // namespace tavora::webaccount

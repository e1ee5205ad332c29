#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace tavora::sys {

// Numbers of the failures HttpClient::get raises (as basic::Error).
inline constexpr int kHttpCannotConnect = 35750;  // refused, unreachable, name not found
inline constexpr int kHttpTimedOut = 35761;       // no complete reply within the time-out
inline constexpr int kHttpSecureChannel = 35762;  // TLS failed (certificate not trusted ...)
inline constexpr int kHttpFailed = 35763;         // any other transfer failure

struct HttpOptions {
    int timeoutMilliseconds = 60000;  // the whole request, connection included
    std::string caFile;        // certificates trusted besides the system's (PEM); "" for none
    std::string systemCaFile;  // the system's bundle; "" for the one the library was built with
    std::size_t maxBodyBytes = 1024 * 1024;
};

// What came back from a request.
struct HttpReply {
    bool cancelled = false;  // cancel() ended it; the body is empty
    long status = 0;         // the HTTP status code
    bool tooLarge = false;   // the body was longer than maxBodyBytes (and is cut there)
    std::string body;
};

// An HTTP(S) client for one request at a time.  get() waits for the reply but
// calls `poll` every few milliseconds while it waits, so the caller can let
// the windows handle their events (and a cancel button call cancel()).
// Certificates are always verified, redirects are never followed, and only
// http and https are spoken.  Failure texts never hold the URL.
class HttpClient {
  public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    HttpOptions options;

    // Sends a GET request; raises basic::Error with one of the numbers above
    // when the request fails.  A second get() while one runs raises error 5.
    HttpReply get(const std::string& url, const std::function<void()>& poll);
    // Ends the running request: its get() returns a cancelled reply.
    // Harmless when none runs.
    void cancel() { cancelRequested_ = true; }
    bool busy() const { return busy_; }

  private:
    bool busy_ = false;
    bool cancelRequested_ = false;
};

}  // namespace tavora::sys

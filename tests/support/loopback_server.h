#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

struct ssl_st;

namespace tavora::testsupport {

// A certificate and key made at test time for 127.0.0.1 (self-signed), in
// PEM files of a temporary folder that goes away with it.
class SelfSignedCertificate {
  public:
    SelfSignedCertificate();
    ~SelfSignedCertificate();
    SelfSignedCertificate(const SelfSignedCertificate&) = delete;
    SelfSignedCertificate& operator=(const SelfSignedCertificate&) = delete;

    std::filesystem::path certificateFile() const { return folder_ / "cert.pem"; }
    std::filesystem::path keyFile() const { return folder_ / "key.pem"; }

  private:
    std::filesystem::path folder_;
};

// A small HTTP server on 127.0.0.1 (any free port) for tests, on a thread of
// its own: it answers each request with the reply scripted for its path,
// records every request, and can delay a reply or stall it (hold it until
// released, or until the server stops).  With a certificate it speaks HTTPS.  It
// waits for a client however slow, until the client goes away or the server
// stops; it takes at most `requestCap` requests; the destructor stops and
// joins it.
class LoopbackServer {
  public:
    struct Reply {
        int status = 200;
        std::string body;
        std::chrono::milliseconds delay{0};
        // Hold the connection open without answering until release() or the
        // server's end.
        bool stall = false;
    };
    struct Request {
        std::string path;    // without the query
        std::string query;   // after "?"
        std::string target;  // as sent
    };

    explicit LoopbackServer(const SelfSignedCertificate* tls = nullptr,
                            std::size_t requestCap = 64);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://...".
    std::string baseUrl() const;

    // Queues a reply for `path`: replies are given in the order queued, the
    // last one to every later request until another is queued.  A path
    // without a reply gets 404.
    void reply(const std::string& path, Reply reply);
    void reply(const std::string& path, std::string body) {
        reply(path, Reply{200, std::move(body)});
    }

    std::vector<Request> requests() const;

    // Stalled replies are given from now on: the one held, and later ones
    // at once.
    void release() { released_ = true; }

  private:
    void run();
    void serve(int connection);
    // Wait until the connection is ready for `events` (poll's): false when
    // the server was told to stop first.
    bool waitUntilReady(int connection, short events) const;
    // After an OpenSSL call on the connection gave `result`: waits for what
    // it wants and says whether to call it again.
    bool waitForTls(ssl_st* ssl, int connection, int result) const;
    Reply replyFor(const std::string& path);

    struct Tls;
    std::unique_ptr<Tls> tls_;
    int listener_ = -1;
    int port_ = 0;
    std::size_t requestCap_;
    std::atomic<bool> stop_{false};
    std::atomic<bool> released_{false};
    mutable std::mutex mutex_;
    struct Queue {
        std::deque<Reply> replies;
        bool lastGiven = false;  // the one reply left has been given already
    };
    std::map<std::string, Queue> replies_;
    std::vector<Request> requests_;
    std::thread thread_;
};

// A port on 127.0.0.1 where nothing listens (a connection is refused).
int refusingPort();

}  // namespace tavora::testsupport

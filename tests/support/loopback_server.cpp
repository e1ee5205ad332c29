#include "support/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

namespace tavora::testsupport {

namespace {

// How often a wait looks whether the server was told to stop.
constexpr int kSliceMs = 20;

// Port 0 lets the kernel pick a free port, and getsockname then overwrites `address` with the one
// it picked. Once listen() has succeeded, clients can connect even before the first accept. The
// caller owns the returned descriptor.
int listenOnLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ::listen(fd, 8) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        throw std::runtime_error("loopback server: no socket");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// poll also reports a hang-up or an error as ready, though not asked for, so the caller's next
// read or write meets it. A timeout and an interrupted poll both give false, which is why callers
// ask again in a loop.
bool waitReady(int fd, short events, int milliseconds) {
    pollfd one{fd, events, 0};
    return ::poll(&one, 1, milliseconds) > 0;
}

bool waitReadable(int fd, int milliseconds) {
    return waitReady(fd, POLLIN, milliseconds);
}

std::string reasonOf(int status) {
    switch (status) {
        case 200:
            return "OK";
        case 404:
            return "Not Found";
        default:
            return "Status";
    }
}

}  // namespace

// --- the certificate -----------------------------------------------------

SelfSignedCertificate::SelfSignedCertificate() {
    // The process id keeps test programs apart, and the object's address keeps apart two
    // certificates alive in one process.
    folder_ = std::filesystem::temp_directory_path() /
              ("tavora-cert-" + std::to_string(::getpid()) + "-" +
               std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(folder_);
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // Valid from a minute ago, so a small clock difference cannot make it "not yet valid", until
    // an hour from now.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -60);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 3600);
    X509_set_pubkey(certificate, key);
    // This pointer belongs to the certificate and must not be freed. Using the same name as issuer
    // below makes the certificate its own issuer.
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    X509_set_issuer_name(certificate, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate, certificate, nullptr, nullptr, 0);
    for (const char* extension :
         {"subjectAltName=IP:127.0.0.1", "basicConstraints=critical,CA:TRUE"}) {
        // Cuts at the first "=" only: "basicConstraints=critical,CA:TRUE" becomes the name
        // "basicConstraints" and the value "critical,CA:TRUE". The IP entry is what a client
        // compares when the URL holds an address instead of a host name.
        const std::string text(extension);
        const auto equals = text.find('=');
        X509_EXTENSION* made = X509V3_EXT_conf(nullptr, &context, text.substr(0, equals).c_str(),
                                               text.substr(equals + 1).c_str());
        // The certificate takes a copy, so `made` is still ours to free.
        X509_add_ext(certificate, made, -1);
        X509_EXTENSION_free(made);
    }
    // Signing comes after every field and extension is set, because the signature covers them all.
    X509_sign(certificate, key, EVP_sha256());
    FILE* out = std::fopen(certificateFile().c_str(), "w");
    PEM_write_X509(out, certificate);
    std::fclose(out);
    out = std::fopen(keyFile().c_str(), "w");
    // No cipher and no passphrase: the key is written unencrypted, so the server can load it
    // without a prompt.
    PEM_write_PrivateKey(out, key, nullptr, nullptr, 0, nullptr, nullptr);
    std::fclose(out);
    X509_free(certificate);
    EVP_PKEY_free(key);
}

SelfSignedCertificate::~SelfSignedCertificate() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
}

// --- the server ------------------------------------------------------------

struct LoopbackServer::Tls {
    SSL_CTX* context = nullptr;
    ~Tls() { SSL_CTX_free(context); }
};

// Both PEM files are read into the context here, so the certificate object need not outlive this
// constructor.
LoopbackServer::LoopbackServer(const SelfSignedCertificate* tls, std::size_t requestCap)
    : requestCap_(requestCap) {
    if (tls != nullptr) {
        tls_ = std::make_unique<Tls>();
        tls_->context = SSL_CTX_new(TLS_server_method());
        if (SSL_CTX_use_certificate_file(tls_->context, tls->certificateFile().c_str(),
                                         SSL_FILETYPE_PEM) != 1 ||
            SSL_CTX_use_PrivateKey_file(tls_->context, tls->keyFile().c_str(), SSL_FILETYPE_PEM) !=
                1) {
            throw std::runtime_error("loopback server: certificate not usable");
        }
    }
    // The listener and port_ are set before the thread starts and stay unchanged while it runs, so
    // run() and port() read them without a lock.
    listener_ = listenOnLoopback(port_);
    thread_ = std::thread([this] { run(); });
}

LoopbackServer::~LoopbackServer() {
    // The order matters: the flag lets the thread finish, the join waits for it, and only then may
    // the listener it polls be closed.
    stop_ = true;
    thread_.join();
    ::close(listener_);
}

std::string LoopbackServer::baseUrl() const {
    return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// With A and B queued, three requests get A, B, B. If C is queued after that, the used-up B is
// dropped and the next request gets C. If C is queued before B was given, B still comes first.
void LoopbackServer::reply(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    auto& queue = replies_[path];
    if (queue.lastGiven) {
        queue.replies.clear();
        queue.lastGiven = false;
    }
    queue.replies.push_back(std::move(reply));
}

std::vector<LoopbackServer::Request> LoopbackServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

// Returns a copy, so the lock is not held while serve() waits out a delay or stall. The last reply
// stays in the queue and is only marked as given, which is what makes it repeat.
LoopbackServer::Reply LoopbackServer::replyFor(const std::string& path) {
    std::lock_guard lock(mutex_);
    auto found = replies_.find(path);
    if (found == replies_.end() || found->second.replies.empty()) {
        return Reply{404, "not found"};
    }
    auto& queue = found->second;
    Reply reply = queue.replies.front();
    if (queue.replies.size() > 1) {
        queue.replies.pop_front();
    } else {
        queue.lastGiven = true;
    }
    return reply;
}

// The cap counts accepted connections, including one that fails its handshake or sends no usable
// request. Connections are served in turn, so a stalled one holds up those behind it.
void LoopbackServer::run() {
    std::size_t served = 0;
    while (!stop_ && served < requestCap_) {
        if (!waitReadable(listener_, 50)) {
            continue;
        }
        // Non-blocking, so that a read, write or handshake returns instead of hanging, and the
        // waiting happens in waitUntilReady(), which watches stop_.
        const int connection = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (connection < 0) {
            continue;
        }
        ++served;
        serve(connection);
        ::close(connection);
    }
}

bool LoopbackServer::waitUntilReady(int connection, short events) const {
    while (!stop_) {
        if (waitReady(connection, events, kSliceMs)) {
            return true;
        }
    }
    return false;
}

// OpenSSL names the event, not the caller, because a TLS read may first need to write and a write
// may need to read. Any other outcome, such as a closed or broken connection, gives false and ends
// the caller's loop.
bool LoopbackServer::waitForTls(ssl_st* ssl, int connection, int result) const {
    switch (SSL_get_error(ssl, result)) {
        case SSL_ERROR_WANT_READ:
            return waitUntilReady(connection, POLLIN);
        case SSL_ERROR_WANT_WRITE:
            return waitUntilReady(connection, POLLOUT);
        default:
            return false;
    }
}

void LoopbackServer::serve(int connection) {
    SSL* ssl = nullptr;
    if (tls_) {
        // However long a slow client takes to begin: the handshake waits for
        // it, or for the client to go away, or for the server to stop.
        ssl = SSL_new(tls_->context);
        SSL_set_fd(ssl, connection);
        int accepted = 0;
        // The body is empty because the condition does both the retry and the wait.
        while ((accepted = SSL_accept(ssl)) != 1 && waitForTls(ssl, connection, accepted)) {
        }
        if (accepted != 1) {
            SSL_free(ssl);
            // The error queue belongs to the thread and SSL_get_error consults it, so leftovers
            // would distort the results of the next connection served here.
            ERR_clear_error();
            return;
        }
    }
    // Gives the byte count, or zero or less at the end, on an error or on a stop. The TLS branch
    // reads before it waits, since decrypted bytes may already lie inside OpenSSL where poll
    // cannot see them.
    auto receive = [&](char* buffer, int size) -> int {
        if (ssl != nullptr) {
            int got = 0;
            while ((got = SSL_read(ssl, buffer, size)) <= 0 && waitForTls(ssl, connection, got)) {
            }
            return got;
        }
        return waitUntilReady(connection, POLLIN)
                   ? static_cast<int>(::recv(connection, buffer, static_cast<std::size_t>(size), 0))
                   : -1;
    };
    // A `continue` leaves `sent` alone, so the retry passes the same pointer and length, as
    // SSL_write requires of a repeated call. MSG_NOSIGNAL turns a vanished client into an error
    // return instead of a SIGPIPE that would end the test program.
    auto send = [&](const std::string& text) {
        std::size_t sent = 0;
        while (sent < text.size()) {
            const char* from = text.data() + sent;
            const std::size_t left = text.size() - sent;
            int wrote = 0;
            if (ssl != nullptr) {
                wrote = SSL_write(ssl, from, static_cast<int>(left));
                if (wrote <= 0 && waitForTls(ssl, connection, wrote)) {
                    continue;
                }
            } else {
                wrote = static_cast<int>(::send(connection, from, left, MSG_NOSIGNAL));
                if (wrote < 0 && errno == EAGAIN && waitUntilReady(connection, POLLOUT)) {
                    continue;
                }
            }
            if (wrote <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(wrote);
        }
    };
    std::string head;
    char buffer[4096];
    // Searches the whole head each time, as the blank line may be split between two reads. The
    // size is checked before a read, so the head can pass 65536 by up to one buffer.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 65536) {
        const int got = receive(buffer, sizeof(buffer));
        if (got <= 0) {
            break;
        }
        head.append(buffer, static_cast<std::size_t>(got));
    }
    // For "GET /a?x=1 HTTP/1.1" the spaces are at 3 and 10, so the target is "/a?x=1", the path
    // "/a" and the query "x=1". Without any space, firstSpace + 1 wraps to 0, the second search
    // fails too and nothing is answered.
    const auto firstSpace = head.find(' ');
    const auto secondSpace = head.find(' ', firstSpace + 1);
    if (firstSpace != std::string::npos && secondSpace != std::string::npos) {
        Request request;
        request.target = head.substr(firstSpace + 1, secondSpace - firstSpace - 1);
        const auto question = request.target.find('?');
        request.path = request.target.substr(0, question);
        request.query = question == std::string::npos ? "" : request.target.substr(question + 1);
        {
            // Recorded before the wait, so a test can see a request whose reply is still held. The
            // inner scope frees the mutex before replyFor() locks it again; holding it would
            // deadlock.
            std::lock_guard lock(mutex_);
            requests_.push_back(request);
        }
        const Reply reply = replyFor(request.path);
        // Waits out a delay, or a stall until released, ending early when
        // the client gives up or the server stops.
        const auto until = std::chrono::steady_clock::now() + reply.delay;
        bool clientGone = false;
        while (!stop_ && !clientGone &&
               (reply.stall ? !released_ : std::chrono::steady_clock::now() < until)) {
            char peek = 0;
            // A recv of 0 means that the client closed its side. MSG_PEEK leaves any waiting bytes
            // unread, and the 5 ms wait paces the loop.
            clientGone = waitReadable(connection, 5) &&
                         ::recv(connection, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
        }
        if (!clientGone && !stop_) {
            send("HTTP/1.1 " + std::to_string(reply.status) + " " + reasonOf(reply.status) +
                 "\r\nContent-Type: text/plain\r\nContent-Length: " +
                 std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body);
        }
    }
    if (ssl != nullptr) {
        // Sends the TLS closing message while the socket is still open; run() closes the
        // descriptor afterwards.
        SSL_shutdown(ssl);
        SSL_free(ssl);
    }
}

// Takes a port the kernel just gave out as free and closes its listener again, so nothing is left
// to accept a connection.
int refusingPort() {
    int port = 0;
    const int fd = listenOnLoopback(port);
    ::close(fd);
    return port;
}

}  // namespace tavora::testsupport

/*
 * Fetches one URL through libcurl's multi interface, so that the waiting caller gets control back
 * between short waits. get() prepares fresh handles, takeBody() collects the reply into a
 * Transfer, and the loop in get() alternates between moving data, calling poll and looking for a
 * cancel request. poll may call cancel() or busy(), which work on the same flags that get() uses.
 * A failed transfer becomes a basic::Error, while a cancelled or cut-off reply returns normally.
 */
#include "platform/sys/http_client.h"

#include <curl/curl.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>

#include "platform/basic/error.h"

namespace tavora::sys {

namespace {

constexpr int kPollMilliseconds = 20;

// libcurl's global set-up must come before the handles are made; call_once keeps it to one run
// however many clients are constructed.
void initialiseOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct Transfer {
    std::string body;
    std::size_t limit = 0;
    bool tooLarge = false;
};

// libcurl calls this for each piece of the body; returning fewer bytes than offered stops the
// transfer with CURLE_WRITE_ERROR. The body never exceeds the limit, so room cannot wrap below
// zero. With a limit of 10 and 8 bytes held, a piece of 5 adds 2 and sets tooLarge; a piece of 2
// fits exactly and does not.
std::size_t takeBody(char* data, std::size_t size, std::size_t count, void* user) {
    auto& transfer = *static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    const std::size_t room = transfer.limit - transfer.body.size();
    if (bytes > room) {
        transfer.body.append(data, room);
        transfer.tooLarge = true;
        return 0;  // ends the transfer
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int failureNumber(CURLcode code) {
    switch (code) {
        case CURLE_COULDNT_CONNECT:
        case CURLE_COULDNT_RESOLVE_HOST:
        case CURLE_COULDNT_RESOLVE_PROXY:
            return kHttpCannotConnect;
        case CURLE_OPERATION_TIMEDOUT:
            return kHttpTimedOut;
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR:
            return kHttpSecureChannel;
        default:
            return kHttpFailed;
    }
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct MultiDeleter {
    void operator()(CURLM* multi) const { curl_multi_cleanup(multi); }
};

// A file's bytes; one that cannot be read is an error only when `needed`.
std::string contentsOf(const std::string& path, bool needed) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (needed) {
            throw basic::Error(kHttpSecureChannel, "The trusted certificates cannot be read.");
        }
        return {};
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The system's bundle of trusted certificates.
std::string systemBundle(const HttpOptions& options) {
    if (!options.systemCaFile.empty()) {
        return options.systemCaFile;
    }
    const auto* version = curl_version_info(CURLVERSION_NOW);
    return version != nullptr && version->cainfo != nullptr ? version->cainfo
                                                             : "/etc/ssl/certs/ca-certificates.crt";
}

void setUp(CURL* easy, const std::string& url, const HttpOptions& options, Transfer& transfer) {
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!options.caFile.empty()) {
        // The setting's certificates are trusted besides the system's, not
        // instead of them.
        std::string trusted = contentsOf(systemBundle(options), false) + "\n";
        // A missing system bundle counts as empty, but this file must be readable or the request
        // fails. The line break added above keeps the two PEM texts apart when the first lacks one
        // at its end.
        trusted += contentsOf(options.caFile, true);
        // libcurl copies the bytes, because trusted is gone before the transfer starts.
        curl_blob blob{trusted.data(), trusted.size(), CURL_BLOB_COPY};
        curl_easy_setopt(easy, CURLOPT_CAINFO_BLOB, &blob);
    }
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(options.timeoutMilliseconds));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // Straight to the server: no proxy from the environment sees the requests.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, takeBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &transfer);
}

}  // namespace

HttpClient::HttpClient() {
    initialiseOnce();
}

HttpClient::~HttpClient() = default;

HttpReply HttpClient::get(const std::string& url, const std::function<void()>& poll) {
    // poll runs inside get(), so an event handled there can lead back here.
    if (busy_) {
        throw basic::Error(5, "A request is already running");
    }
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    std::unique_ptr<CURLM, MultiDeleter> multi(curl_multi_init());
    if (!easy || !multi) {
        throw basic::Error(kHttpFailed, "The request could not be prepared");
    }
    Transfer transfer;
    transfer.limit = options.maxBodyBytes;
    setUp(easy.get(), url, options, transfer);
    curl_multi_add_handle(multi.get(), easy.get());

    busy_ = true;
    // Forgets a cancel() made while no request ran.
    cancelRequested_ = false;
    // Clears busy_ on every way out, also when poll or the error below throws.
    struct Idle {
        bool& busy;
        ~Idle() { busy = false; }
    } idle{busy_};

    int running = 1;
    CURLcode result = CURLE_OK;
    while (running > 0) {
        curl_multi_perform(multi.get(), &running);
        if (running > 0) {
            curl_multi_poll(multi.get(), nullptr, 0, kPollMilliseconds, nullptr);
            if (poll) {
                poll();
            }
        }
        if (cancelRequested_) {
            curl_multi_remove_handle(multi.get(), easy.get());
            cancelRequested_ = false;
            HttpReply cancelled;
            cancelled.cancelled = true;
            return cancelled;
        }
    }
    int left = 0;
    // The result is copied out before the handle is removed, since removal makes the message
    // invalid.
    while (CURLMsg* message = curl_multi_info_read(multi.get(), &left)) {
        if (message->msg == CURLMSG_DONE) {
            result = message->data.result;
        }
    }
    curl_multi_remove_handle(multi.get(), easy.get());

    HttpReply reply;
    reply.tooLarge = transfer.tooLarge;
    // A write error caused by the limit is a normal reply with a cut body, not a failure.
    if (result != CURLE_OK && !(result == CURLE_WRITE_ERROR && transfer.tooLarge)) {
        throw basic::Error(failureNumber(result), curl_easy_strerror(result));
    }
    curl_easy_getinfo(easy.get(), CURLINFO_RESPONSE_CODE, &reply.status);
    reply.body = std::move(transfer.body);
    return reply;
}

}  // namespace tavora::sys

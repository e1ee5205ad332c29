#include "platform/sys/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

#include "platform/basic/error.h"
#include "support/loopback_server.h"

namespace tavora::sys {
namespace {

using testsupport::LoopbackServer;
using namespace std::chrono_literals;

// A stalled request no working time-out or cancel lets run this long; the
// poll ends it there so that a broken one fails the test instead of hanging it.
constexpr auto kCeiling = 20s;

// The poll of a request that must end by itself: it cancels the request at
// the ceiling.
std::function<void()> cancelAtTheCeiling(HttpClient& client) {
    return [&client, until = std::chrono::steady_clock::now() + kCeiling] {
        if (std::chrono::steady_clock::now() > until) {
            client.cancel();
        }
    };
}

// The number of the failure a request raised, or 0.
int failureOf(HttpClient& client, const std::string& url) {
    try {
        client.get(url, cancelAtTheCeiling(client));
    } catch (const basic::Error& error) {
        EXPECT_EQ(std::string(error.description()).find('?'), std::string::npos)
            << "a failure text must not carry the query";
        return error.number();
    }
    return 0;
}

TEST(HttpClient, ReturnsStatusAndBodyAndKeepsPolling) {
    LoopbackServer server;
    server.reply("/a", LoopbackServer::Reply{200, "5apple\n1 cup", 0ms, true});
    server.reply("/gone", LoopbackServer::Reply{500, "oops"});
    HttpClient client;
    // The server answers once the caller has been called back three times
    // while the reply was awaited.
    int polls = 0;
    const auto reply = client.get(server.baseUrl() + "/a?username=x&password=y", [&] {
        if (++polls == 3) {
            server.release();
        }
    });
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "5apple\n1 cup");
    EXPECT_FALSE(reply.cancelled);
    EXPECT_GE(polls, 3);
    EXPECT_EQ(server.requests().at(0).query, "username=x&password=y");

    const auto error = client.get(server.baseUrl() + "/gone", [] {});
    EXPECT_EQ(error.status, 500);
    EXPECT_FALSE(client.busy());
}

TEST(HttpClient, FailuresAreNumbered) {
    LoopbackServer stalling;
    stalling.reply("/s", LoopbackServer::Reply{200, "", 0ms, true});
    HttpClient client;
    client.options.timeoutMilliseconds = 500;
    // The server never answers: only the time-out ends the request.
    EXPECT_EQ(failureOf(client, stalling.baseUrl() + "/s?password=secret"), kHttpTimedOut);

    const auto refused = "http://127.0.0.1:" + std::to_string(testsupport::refusingPort()) + "/x";
    EXPECT_EQ(failureOf(client, refused), kHttpCannotConnect);
    EXPECT_EQ(failureOf(client, "ftp://127.0.0.1/x"), kHttpFailed);
    EXPECT_FALSE(client.busy());
}

TEST(HttpClient, CancelFromThePollEndsTheRequestEmpty) {
    LoopbackServer server;
    server.reply("/slow", LoopbackServer::Reply{200, "", 0ms, true});
    HttpClient client;
    // The server never answers: a cancel that did not work would run into
    // this time-out, a failure.
    client.options.timeoutMilliseconds =
        static_cast<int>(std::chrono::milliseconds(kCeiling).count());
    int polls = 0;
    const auto reply = client.get(server.baseUrl() + "/slow", [&] {
        if (++polls == 3) {
            client.cancel();
        }
    });
    EXPECT_TRUE(reply.cancelled);
    EXPECT_EQ(reply.body, "");
    // A cancel with nothing running does not spoil the next request.
    client.cancel();
    server.reply("/fast", "3");
    EXPECT_EQ(client.get(server.baseUrl() + "/fast", [] {}).body, "3");
}

TEST(HttpClient, BodiesAreCappedAndRedirectsNotFollowed) {
    LoopbackServer server;
    server.reply("/big", std::string(2000, 'x'));
    server.reply("/moved", LoopbackServer::Reply{302, "elsewhere"});
    HttpClient client;
    client.options.maxBodyBytes = 1000;
    const auto big = client.get(server.baseUrl() + "/big", [] {});
    EXPECT_TRUE(big.tooLarge);
    EXPECT_EQ(big.body.size(), 1000u);
    const auto moved = client.get(server.baseUrl() + "/moved", [] {});
    EXPECT_EQ(moved.status, 302);
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST(HttpClient, SelfSignedCertificateOnlyWithItsCaFile) {
    testsupport::SelfSignedCertificate certificate;
    LoopbackServer server(&certificate);
    server.reply("/t", "8");
    HttpClient client;
    client.options.timeoutMilliseconds = 30000;
    EXPECT_EQ(failureOf(client, server.baseUrl() + "/t"), kHttpSecureChannel);
    client.options.caFile = certificate.certificateFile().string();
    const auto reply = client.get(server.baseUrl() + "/t", [] {});
    EXPECT_EQ(reply.status, 200);
    EXPECT_EQ(reply.body, "8");
}

// The setting adds its certificates to the system's: a server the system
// trusts is still trusted with the setting on, and a file that cannot be read
// is a failure of the secure channel, not a silent fall-back.
TEST(HttpClient, TheCaFileAddsToTheSystemsCertificates) {
    testsupport::SelfSignedCertificate system;
    testsupport::SelfSignedCertificate extra;
    LoopbackServer systemTrusted(&system);
    LoopbackServer extraTrusted(&extra);
    systemTrusted.reply("/t", "1");
    extraTrusted.reply("/t", "2");
    HttpClient client;
    client.options.timeoutMilliseconds = 30000;
    client.options.systemCaFile = system.certificateFile().string();
    client.options.caFile = extra.certificateFile().string();
    EXPECT_EQ(client.get(systemTrusted.baseUrl() + "/t", [] {}).body, "1");
    EXPECT_EQ(client.get(extraTrusted.baseUrl() + "/t", [] {}).body, "2");
    client.options.caFile = (extra.certificateFile().parent_path() / "missing.pem").string();
    EXPECT_EQ(failureOf(client, systemTrusted.baseUrl() + "/t"), kHttpSecureChannel);
}

}  // namespace
}  // namespace tavora::sys

// The reply of the server split and read by one table; the request address.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "webaccount/reply.h"
#include "webaccount/request_url.h"

namespace tavora::webaccount {
namespace {

// Checks the string functions around a request, each with a table of inputs and expected results
// and no server involved. A reply body is split into its first byte, the status, and the rest, the
// payload. The status and the request kind together pick an action, and server text is cleaned
// before it is shown. Random bytes then go through both the split and the cleaning. The last tests
// cover the rule for account texts and the building and vetting of request addresses.
TEST(WebAccountReply, SplitIntoStatusAndPayload) {
    struct Case {
        std::string body;
        // Needed beside the status, because an empty body and a body that starts with a NUL byte
        // both give the status '\0'.
        bool empty;
        char status;
        std::string payload;
    };
    const Case cases[] = {
        {"", true, '\0', ""},
        {"5", false, '5', ""},
        {"5apple\n1 cup", false, '5', "apple\n1 cup"},
        {"2ann2", false, '2', "ann2"},
        {std::string("\0x", 2), false, '\0', "x"},
        {"\xFFz", false, '\xFF', "z"},
    };
    for (const auto& c : cases) {
        const auto reply = splitReply(c.body);
        EXPECT_EQ(reply.empty, c.empty) << c.body;
        EXPECT_EQ(reply.status, c.status) << c.body;
        EXPECT_EQ(reply.payload, c.payload) << c.body;
    }
}

TEST(WebAccountReply, OneTableOfStatusByRequestKind) {
    using A = ReplyAction;
    struct Case {
        char status;
        // The column for RequestKind::Delete is called remove because delete is a C++ keyword.
        A signUp, download, remove;
    };
    const Case cases[] = {
        {'2', A::AskAgain, A::Unexpected, A::Unexpected},
        {'3', A::StoreAccount, A::Unexpected, A::Unexpected},
        {'4', A::Unexpected, A::NotFound, A::NotFound},
        {'5', A::Unexpected, A::ShowData, A::Unexpected},
        {'7', A::ServerMessage, A::ServerMessage, A::ServerMessage},
        {'8', A::Unexpected, A::Unexpected, A::Deleted},
        {'1', A::Unexpected, A::Unexpected, A::Unexpected},
        {'x', A::Unexpected, A::Unexpected, A::Unexpected},
        {'\0', A::Unexpected, A::Unexpected, A::Unexpected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.status));
        EXPECT_EQ(replyAction(RequestKind::SignUp, c.status), c.signUp);
        EXPECT_EQ(replyAction(RequestKind::Download, c.status), c.download);
        EXPECT_EQ(replyAction(RequestKind::Delete, c.status), c.remove);
    }
}

TEST(WebAccountReply, ServerTextIsShownAsPlainText) {
    struct Case {
        std::string text;
        std::size_t cap;
        std::string shown;
    };
    // Tab, BEL, ESC, DEL, NUL and the C1 control C2 85 vanish, while CR and LF stay. Each byte of
    // a malformed sequence becomes its own U+FFFD: the surrogate ED A0 80 gives three, the
    // overlong C0 AF gives two. The cap counts bytes, so "ab" plus a three-byte character does not
    // fit in 4.
    const Case cases[] = {
        {"Back at noon", 100, "Back at noon"},
        {"line 1\r\nline 2\tend", 100, "line 1\r\nline 2end"},
        {"bell\x07 esc\x1b del\x7f nul" + std::string(1, '\0'), 100, "bell esc del nul"},
        {"c1 \xC2\x85 nbsp \xC2\xA0", 100, "c1  nbsp \xC2\xA0"},
        {"bad \xC3 \xFF \xED\xA0\x80 \xC0\xAF", 100,
         "bad \xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD "
         "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"ab\xE2\x82\xAC", 4, "ab"},  // never cut inside a character
        {"abcdef", 3, "abc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(plainServerText(c.text, c.cap), c.shown) << c.text;
    }
}

// Random bodies, as a fuzzer would send them: the split loses nothing, and
// the shown text is within its cap, free of control characters and valid
// UTF-8 (showing it again changes nothing).
TEST(WebAccountReply, RandomBodiesSplitAndShowSafely) {
    std::mt19937 random(20261214);
    std::uniform_int_distribution<int> byte(0, 255);
    // Zero makes empty bodies possible, and lengths above 200 exceed the cap used below.
    std::uniform_int_distribution<int> length(0, 300);
    for (int round = 0; round < 3000; ++round) {
        std::string body(static_cast<std::size_t>(length(random)), '\0');
        for (auto& c : body) {
            c = static_cast<char>(byte(random));
        }
        const auto reply = splitReply(body);
        ASSERT_EQ(reply.empty, body.empty());
        if (!body.empty()) {
            ASSERT_EQ(std::string(1, reply.status) + reply.payload, body);
        }
        const auto shown = plainServerText(body, 200);
        ASSERT_LE(shown.size(), 200u);
        ASSERT_EQ(plainServerText(shown, 200), shown);
        for (char c : shown) {
            // A plain char may be signed, so without the cast bytes from 0x80 up could compare as
            // negative and fail the check.
            const auto u = static_cast<unsigned char>(c);
            ASSERT_TRUE(u >= 0x20 || c == '\n' || c == '\r') << int(u);
            ASSERT_NE(u, 0x7F);
        }
    }
}

TEST(WebAccountReply, AccountTexts) {
    EXPECT_TRUE(isAccountText("a"));
    EXPECT_TRUE(isAccountText(std::string(30, '9')));
    // 31 characters is one over the longest accepted text, and an accepted "&" could start a
    // second query parameter.
    const std::string cases[] = {"", std::string(31, 'a'), "a b", "caf\xC3\xA9", "a&password=x"};
    for (const auto& bad : cases) {
        EXPECT_FALSE(isAccountText(bad)) << bad;
    }
}

TEST(WebAccountReply, RequestAddresses) {
    EXPECT_EQ(requestUrl("https://h.example.org/", RequestKind::SignUp, "ann1", "pw"),
              "https://h.example.org/cgi-bin/signup.pl?username=ann1&password=pw");
    EXPECT_EQ(requestUrl("https://h.example.org:8443/web", RequestKind::Download, "a", "b"),
              "https://h.example.org:8443/web/cgi-bin/getdata.pl?username=a&password=b");
    // Reserved characters are percent-encoded, and a non-ASCII letter is encoded byte by byte, so
    // C3 A9 becomes %C3%A9.
    EXPECT_EQ(
        requestUrl("http://127.0.0.1:81", RequestKind::Delete, "a&b", "p w=%/\xC3\xA9"),
        "http://127.0.0.1:81/cgi-bin/deletedata.pl?username=a%26b&password=p%20w%3D%25%2F%C3%A9");
    for (const char* allowed : {"https://h.example.org", "http://127.0.0.1:8080",
                                "http://localhost", "http://[::1]:80/x"}) {
        EXPECT_FALSE(serverAddressProblem(allowed)) << allowed;
    }
    // Plain http is refused unless the whole host is a loopback name, so 127.0.0.1.example.org
    // fails although it begins like one. A port must be digits up to the end or the path.
    for (const char* refused :
         {"", "http://h.example.org", "http://127.0.0.1.example.org", "https://",
          "https://u:p@h.example.org", "https://h?x=1", "file:///etc/passwd", "h.example.org",
          "http://localhost:8080.example.org/", "http://127.0.0.1:80x",
          "http://localhost:", "http://[::1].example.org", "http://[::1",
          "https://h.example.org:443:1", "http://:8080"}) {
        EXPECT_TRUE(serverAddressProblem(refused)) << refused;
    }
}

}  // namespace
}  // namespace tavora::webaccount

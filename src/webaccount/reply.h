#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tavora::webaccount {

// The three requests of the web account.
enum class RequestKind { SignUp, Download, Delete };

// A reply of the web-account server: its first character is the status, the
// rest the payload.  An empty reply has no status.
struct Reply {
    bool empty = true;
    char status = '\0';
    std::string payload;
};

Reply splitReply(std::string_view body);

// What the controller does with a reply of one request kind.
enum class ReplyAction {
    AskAgain,       // "2" to a sign-up: the name is taken, the payload a free one
    StoreAccount,   // "3" to a sign-up
    NotFound,       // "4" to a download or delete
    ShowData,       // "5" to a download
    ServerMessage,  // "7": the payload is a message for the user
    Deleted,        // "8" to a delete
    Unexpected,     // anything else: the request kind's coded error
};

ReplyAction replyAction(RequestKind kind, char status);

// A server's text made safe to show as plain text: invalid UTF-8 replaced by
// U+FFFD, control characters other than line breaks dropped, and
// cut to at most `maxBytes` bytes at a character boundary.
inline constexpr std::size_t kMaxShownTextBytes = 64 * 1024;
std::string plainServerText(std::string_view text, std::size_t maxBytes = kMaxShownTextBytes);

// An account name or password as the sign-up dialog takes them: 1 to 30
// letters a-z, A-Z and digits.
inline constexpr std::size_t kMaxAccountText = 30;
bool isAccountText(std::string_view text);

}  // namespace tavora::webaccount

/*
 * Turns the body of a server answer into a status, a payload and the action to take, and filters
 * or checks the payload text. splitReply() comes first; its status and the request kind go to
 * replyAction(), and the action decides whether the payload is passed to plainServerText() or
 * isAccountText(). The functions keep no state between calls.
 */
#include "webaccount/reply.h"

#include <array>

namespace tavora::webaccount {

namespace {

struct StatusRow {
    char status;
    std::array<ReplyAction, 3> byKind;  // sign-up, download, delete
};

using A = ReplyAction;
// The columns follow the order of RequestKind, whose value is the index. Status '5' gives ShowData
// for a download (1) but Unexpected for a delete (2).
constexpr std::array<StatusRow, 6> kStatusTable{{
    {'2', {A::AskAgain, A::Unexpected, A::Unexpected}},
    {'3', {A::StoreAccount, A::Unexpected, A::Unexpected}},
    {'4', {A::Unexpected, A::NotFound, A::NotFound}},
    {'5', {A::Unexpected, A::ShowData, A::Unexpected}},
    {'7', {A::ServerMessage, A::ServerMessage, A::ServerMessage}},
    {'8', {A::Unexpected, A::Unexpected, A::Deleted}},
}};

// The length of the UTF-8 sequence at `at`, or 0 when it is not a valid one.
std::size_t sequenceLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 0;
    unsigned minimum = 0;
    unsigned code = 0;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        // 0xC0 and 0xC1 are left out because they could only start overlong forms. For longer
        // sequences, minimum holds the smallest code that needs that length.
        length = 2, code = lead & 0x1Fu, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0Fu, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07u, minimum = 0x10000;
    } else {
        return 0;
    }
    // Checked before the loop, which would otherwise read past the end of a text cut off inside a
    // character.
    if (at + length > text.size()) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[at + i]);
        if ((next & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (next & 0x3Fu);
    }
    // E2 82 AC gives 0x20AC, at least 0x800, so the length is 3. E0 80 80 gives 0, an overlong
    // form, and is refused, as are surrogates and codes above 0x10FFFF.
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return code >= minimum && code <= 0x10FFFF && !surrogate ? length : 0;
}

bool keptControl(char c) {
    return c == '\n' || c == '\r';
}

}  // namespace

Reply splitReply(std::string_view body) {
    Reply reply;
    if (body.empty()) {
        return reply;
    }
    reply.empty = false;
    // "5milk" gives status '5' and payload "milk". A body of just "3" has an empty payload but is
    // not an empty reply.
    reply.status = body.front();
    reply.payload = std::string(body.substr(1));
    return reply;
}

ReplyAction replyAction(RequestKind kind, char status) {
    for (const auto& row : kStatusTable) {
        if (row.status == status) {
            return row.byKind[static_cast<std::size_t>(kind)];
        }
    }
    // Also the result for the '\0' that fetch() sets for a failed HTTP status or an oversized
    // body.
    return ReplyAction::Unexpected;
}

std::string plainServerText(std::string_view text, std::size_t maxBytes) {
    static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
    std::string shown;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = sequenceLength(text, at);
        std::string_view piece = length == 0 ? kReplacement : text.substr(at, length);
        // An invalid byte advances by one, so the byte after it is tried as a new start: E2 41
        // becomes U+FFFD followed by "A".
        at += length == 0 ? 1 : length;
        const auto first = static_cast<unsigned char>(piece.front());
        // The last test finds U+0080 to U+009F, encoded as C2 80 to C2 9F; C2 A0, the no-break
        // space, is kept. Tabs are dropped along with the other low controls.
        const bool control =
            (first < 0x20 && !keptControl(piece.front())) || first == 0x7F ||
            (piece.size() == 2 && first == 0xC2 && static_cast<unsigned char>(piece[1]) < 0xA0);
        if (control) {
            continue;
        }
        // Measures the whole character before adding it. With a limit of 4, "abc" followed by a
        // three-byte character stops at "abc", since 3 + 3 exceeds 4.
        if (shown.size() + piece.size() > maxBytes) {
            break;
        }
        shown.append(piece);
    }
    return shown;
}

bool isAccountText(std::string_view text) {
    if (text.empty() || text.size() > kMaxAccountText) {
        return false;
    }
    for (char c : text) {
        const bool letterOrDigit =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (!letterOrDigit) {
            return false;
        }
    }
    return true;
}

}  // namespace tavora::webaccount

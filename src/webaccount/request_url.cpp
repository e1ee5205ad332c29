/*
 * Checks the configured server address and builds the full address of a request from it.
 * serverAddressProblem() returns a text for the user, or nothing when the address is usable.
 * requestUrl() makes no checks of its own, so the address has to pass that test first. It then
 * joins the address, the path of the request kind and the encoded name and password.
 */
#include "webaccount/request_url.h"

#include <algorithm>
#include <array>

namespace tavora::webaccount {

namespace {

// In the order of RequestKind, whose value is the index in requestUrl(); a wrong order would send
// one request to another one's script.
constexpr std::array<std::string_view, 3> kPaths{
    "/cgi-bin/signup.pl",
    "/cgi-bin/getdata.pl",
    "/cgi-bin/deletedata.pl",
};

const std::string kSettingHint =
    "  Set the key Server in the section [WebAccount] of Larkwell.ini to the address of your "
    "web-account server, for example https://accounts.example.org";

// The host part of an authority ("host", "host:port", "[::1]:port"), without
// port or brackets; nothing when anything but ":" and the port's digits
// follows the host.
std::optional<std::string_view> hostOf(std::string_view authority) {
    std::string_view host;
    std::string_view rest;
    // An IPv6 address contains colons itself, so the brackets mark its end: "[::1]:8080" gives
    // host "::1" and rest ":8080".
    if (authority.starts_with('[')) {
        const auto close = authority.find(']');
        if (close == std::string_view::npos) {
            return std::nullopt;
        }
        host = authority.substr(1, close - 1);
        rest = authority.substr(close + 1);
    } else {
        // Without a colon find() returns npos, which min() lowers to the length: the whole
        // authority is the host and rest is empty.
        const auto colon = std::min(authority.find(':'), authority.size());
        host = authority.substr(0, colon);
        rest = authority.substr(colon);
    }
    if (!rest.empty()) {
        const std::string_view port = rest.substr(1);
        // Accepts ":8080" but refuses a lone ":", ":80a" and text straight after a closing
        // bracket.
        const bool digits =
            rest.front() == ':' && !port.empty() &&
            std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            return std::nullopt;
        }
    }
    if (host.empty()) {
        return std::nullopt;
    }
    return host;
}

}  // namespace

std::optional<std::string> serverAddressProblem(std::string_view base) {
    if (base.empty()) {
        return "No web-account server is set." + kSettingHint;
    }
    std::string_view rest;
    bool plain = false;
    if (base.starts_with("https://")) {
        rest = base.substr(8);
    } else if (base.starts_with("http://")) {
        rest = base.substr(7);
        plain = true;
    } else {
        return "The web-account server address \"" + std::string(base) +
               "\" must start with https://." + kSettingHint;
    }
    // Ends at the first slash, or takes everything when there is none. A base with a path of its
    // own, such as "host:8080/web" after the scheme, is therefore allowed.
    const std::string_view authority = rest.substr(0, rest.find('/'));
    const auto host = hostOf(authority);
    // An '@' would put other text in front of the real host, and a '?' or '#' would turn the path
    // added by requestUrl() into part of a query or fragment.
    const bool bad = !host || authority.find('@') != std::string_view::npos ||
                     base.find_first_of("?# \t\r\n") != std::string_view::npos;
    if (bad) {
        return "The web-account server address \"" + std::string(base) + "\" is not valid." +
               kSettingHint;
    }
    // The host is known to be present here, as a missing one counted as bad above. It is compared
    // without brackets or port, so "[::1]:8080" matches "::1".
    if (plain && *host != "127.0.0.1" && *host != "localhost" && *host != "::1") {
        return "The web-account server address \"" + std::string(base) +
               "\" must start with https://; plain http:// is only for a server on this "
               "computer (127.0.0.1 or localhost), since the password goes with every request.";
    }
    return std::nullopt;
}

std::string percentEncoded(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string encoded;
    for (char c : value) {
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (kept) {
            encoded += c;
        } else {
            // Unsigned, so that bytes from 0x80 up give a valid index into kHex: 0xE9 becomes
            // "%E9". An '&' becomes "%26" and cannot end the query parameter early.
            const auto byte = static_cast<unsigned char>(c);
            encoded += '%';
            encoded += kHex[byte >> 4];
            encoded += kHex[byte & 0x0F];
        }
    }
    return encoded;
}

std::string requestUrl(std::string_view base, RequestKind kind, std::string_view userName,
                       std::string_view password) {
    // The paths start with a slash, so those at the end of the base are removed to avoid a doubled
    // one.
    while (base.ends_with('/')) {
        base.remove_suffix(1);
    }
    return std::string(base) + std::string(kPaths[static_cast<std::size_t>(kind)]) +
           "?username=" + percentEncoded(userName) + "&password=" + percentEncoded(password);
}

}  // namespace tavora::webaccount

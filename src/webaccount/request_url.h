#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "webaccount/reply.h"

namespace tavora::webaccount {

// The server's address as the settings file gives it: [WebAccount] Server, a
// base URL ("https://accounts.example.org" or with a port and a folder).
// With no address set, nothing is ever sent.
inline constexpr const char* kServerSection = "WebAccount";
inline constexpr const char* kServerKey = "Server";
// [WebAccount] CAFile: a PEM file of certificates to trust besides the
// system's, for a server with a certificate of its own.
inline constexpr const char* kCaFileKey = "CAFile";

// Why requests cannot go to `base`, or nothing when they can: it must be an
// https:// address, or an http:// one on this computer (127.0.0.1 or
// localhost), without a user, a query or a fragment.
std::optional<std::string> serverAddressProblem(std::string_view base);

// The text of a query value with every character but letters, digits and
// "-._~" written as %XX.
std::string percentEncoded(std::string_view value);

// The address of a request: the base, the request's path and the account's
// user name and password as the query values `username` and `password`.
std::string requestUrl(std::string_view base, RequestKind kind, std::string_view userName,
                       std::string_view password);

}  // namespace tavora::webaccount

#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace tavora::shell {

// Profile passwords are kept only as salted PBKDF2-HMAC-SHA256 hashes in a
// versioned text form:
//   "$pbkdf2-sha256$<iterations>$<salt, hex>$<hash, hex>"
// A stored value that does not start with "$pbkdf2-sha256$" is a password
// kept in plain text by older data; it is still accepted once and then
// replaced by its hash.
inline constexpr int kPasswordIterations = 210000;

// Hash of the typed text with a fresh random salt.
std::string hashPassword(std::string_view typed);
// Hash with the given salt and iteration count (for checking stored values).
std::string hashPassword(std::string_view typed, std::span<const std::uint8_t> salt,
                         int iterations);

bool isPasswordHash(std::string_view stored);

enum class PasswordCheck {
    Wrong,
    Right,
    // Right, but the stored value is plain text and must be replaced by
    // hashPassword(typed).
    RightStoredPlain,
};

// Compares the typed text (exactly as typed) with the stored value in
// constant time.  A malformed hash never matches.
PasswordCheck checkPassword(std::string_view stored, std::string_view typed);

}  // namespace tavora::shell

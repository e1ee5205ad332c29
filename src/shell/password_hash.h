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
// replaced by its hash.  So is a hash made with fewer iterations than new
// hashes get.
inline constexpr int kPasswordIterations = 600000;
// A stored hash whose iteration count lies outside this range is damaged:
// checking it is refused rather than run for minutes.
inline constexpr int kMinStoredIterations = 1000;
inline constexpr int kMaxStoredIterations = 10000000;

// Hash of the typed text with a fresh random salt.
std::string hashPassword(std::string_view typed);
// Hash with the given salt and iteration count (for checking stored values).
std::string hashPassword(std::string_view typed, std::span<const std::uint8_t> salt,
                         int iterations);

bool isPasswordHash(std::string_view stored);

enum class PasswordCheck {
    Wrong,
    Right,
    // Right, but the stored value is plain text or a hash with fewer
    // iterations than kPasswordIterations, and must be replaced by
    // hashPassword(typed).
    RightNeedsNewHash,
};

// Compares the typed text (exactly as typed) with the stored value in
// constant time.  A stored value that starts like a hash but cannot be read
// as one (or names too few or too many iterations) raises error 5, "The
// stored password of this profile is damaged ...": it never matches.
PasswordCheck checkPassword(std::string_view stored, std::string_view typed);

}  // namespace tavora::shell

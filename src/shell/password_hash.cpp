/*
 * Turns typed passwords into salted hash text and checks typed passwords against what is stored.
 * Hashing goes from salt through derive to toHex; checking goes the other way first, with
 * parseHash and fromHex recovering the salt and count so that derive can repeat the computation.
 * Both directions share kHashPrefix and derive, so a change to either one must keep existing
 * stored values readable. Nothing is kept between calls, and a key that cannot be derived raises
 * an error instead of counting as a wrong password.
 */
#include "shell/password_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <array>
#include <charconv>
#include <optional>
#include <vector>

#include "platform/basic/error.h"

namespace tavora::shell {

namespace {

constexpr std::string_view kHashPrefix = "$pbkdf2-sha256$";
// Sizes new salts only: parseHash takes a salt of another length, so changing this leaves stored
// hashes usable.
constexpr std::size_t kSaltBytes = 16;
// Also the length parseHash demands, so changing it would make checkPassword refuse the hashes
// already stored.
constexpr std::size_t kHashBytes = 32;
constexpr int kInvalidProcedureCall = basic::err::InvalidProcedureCall;

// Writes two lowercase digits per byte, high half first: 0x3f gives 3 and 15, hence "3f".
std::string toHex(std::span<const std::uint8_t> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (auto byte : bytes) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 0x0f];
    }
    return text;
}

// Empty text gives an empty vector, not nullopt, which is why parseHash tests the salt for
// emptiness itself.
std::optional<std::vector<std::uint8_t>> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) {
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes(text.size() / 2);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto [end, ec] =
            std::from_chars(text.data() + 2 * i, text.data() + 2 * i + 2, bytes[i], 16);
        // from_chars reports success after a single good digit, so "4g" would pass as 4 without
        // the test of where it stopped.
        if (ec != std::errc() || end != text.data() + 2 * i + 2) {
            return std::nullopt;
        }
    }
    return bytes;
}

std::array<std::uint8_t, kHashBytes> derive(std::string_view typed,
                                            std::span<const std::uint8_t> salt, int iterations) {
    std::array<std::uint8_t, kHashBytes> key{};
    if (PKCS5_PBKDF2_HMAC(typed.data(), static_cast<int>(typed.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(),
                          static_cast<int>(key.size()), key.data()) != 1) {
        throw basic::Error(kInvalidProcedureCall, "The password could not be hashed.");
    }
    return key;
}

struct ParsedHash {
    int iterations = 0;
    std::vector<std::uint8_t> salt;
    std::vector<std::uint8_t> hash;
};

// After the prefix, "600000$0a1b$..." has its dollars at 6 and 11, so the count is characters 0 to
// 5 and the salt the four characters from 7.
std::optional<ParsedHash> parseHash(std::string_view stored) {
    if (!stored.starts_with(kHashPrefix)) {
        return std::nullopt;
    }
    std::string_view rest = stored.substr(kHashPrefix.size());
    auto firstDollar = rest.find('$');
    if (firstDollar == std::string_view::npos) {
        return std::nullopt;
    }
    auto secondDollar = rest.find('$', firstDollar + 1);
    if (secondDollar == std::string_view::npos) {
        return std::nullopt;
    }
    ParsedHash parsed;
    std::string_view iterations = rest.substr(0, firstDollar);
    auto [end, ec] = std::from_chars(iterations.data(), iterations.data() + iterations.size(),
                                     parsed.iterations);
    // The end test refuses trailing characters such as "600000x", and a number too large for int
    // arrives as an error code. Both limits are themselves allowed.
    if (ec != std::errc() || end != iterations.data() + iterations.size() ||
        parsed.iterations < kMinStoredIterations || parsed.iterations > kMaxStoredIterations) {
        return std::nullopt;
    }
    auto salt = fromHex(rest.substr(firstDollar + 1, secondDollar - firstDollar - 1));
    auto hash = fromHex(rest.substr(secondDollar + 1));
    // A further dollar sign would fall into the hash part and fail there as hex. The fixed hash
    // length lets checkPassword compare key.size() bytes without reading past the stored hash.
    if (!salt || salt->empty() || !hash || hash->size() != kHashBytes) {
        return std::nullopt;
    }
    parsed.salt = std::move(*salt);
    parsed.hash = std::move(*hash);
    return parsed;
}

// Both texts are digested first so the comparison takes the same time
// whatever their lengths and contents.
bool equalInConstantTime(std::string_view left, std::string_view right) {
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> leftDigest{};
    std::array<std::uint8_t, EVP_MAX_MD_SIZE> rightDigest{};
    unsigned int leftSize = 0;
    unsigned int rightSize = 0;
    EVP_Digest(left.data(), left.size(), leftDigest.data(), &leftSize, EVP_sha256(), nullptr);
    EVP_Digest(right.data(), right.size(), rightDigest.data(), &rightSize, EVP_sha256(), nullptr);
    return leftSize == rightSize &&
           CRYPTO_memcmp(leftDigest.data(), rightDigest.data(), leftSize) == 0;
}

}  // namespace

std::string hashPassword(std::string_view typed) {
    std::array<std::uint8_t, kSaltBytes> salt{};
    // Only 1 means success; going on after a failure would store a hash whose salt is not random.
    if (RAND_bytes(salt.data(), static_cast<int>(salt.size())) != 1) {
        throw basic::Error(kInvalidProcedureCall, "No random salt could be made for the password.");
    }
    return hashPassword(typed, salt, kPasswordIterations);
}

// Salt and count are written out beside the key because checkPassword needs both to derive it
// again. An empty salt or a count outside the stored range gives text that parseHash refuses.
std::string hashPassword(std::string_view typed, std::span<const std::uint8_t> salt,
                         int iterations) {
    auto key = derive(typed, salt, iterations);
    return std::string(kHashPrefix) + std::to_string(iterations) + "$" + toHex(salt) + "$" + toHex(key);
}

// Looks at the prefix alone, so a damaged hash still counts as a hash and is never compared as
// plain text.
bool isPasswordHash(std::string_view stored) {
    return stored.starts_with(kHashPrefix);
}

PasswordCheck checkPassword(std::string_view stored, std::string_view typed) {
    if (!isPasswordHash(stored)) {
        return equalInConstantTime(stored, typed) ? PasswordCheck::RightNeedsNewHash
                                                  : PasswordCheck::Wrong;
    }
    auto parsed = parseHash(stored);
    if (!parsed) {
        throw basic::Error(kInvalidProcedureCall,
                           "The stored password of this profile is damaged and cannot be "
                           "checked.");
    }
    auto key = derive(typed, parsed->salt, parsed->iterations);
    if (CRYPTO_memcmp(key.data(), parsed->hash.data(), key.size()) != 0) {
        return PasswordCheck::Wrong;
    }
    // A count of 100000 is below 600000 and asks for a new hash; a count above 600000 is left
    // alone.
    return parsed->iterations < kPasswordIterations ? PasswordCheck::RightNeedsNewHash
                                                    : PasswordCheck::Right;
}

}  // namespace tavora::shell

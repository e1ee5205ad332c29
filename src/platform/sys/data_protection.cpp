/*
 * Encrypts short texts with AES-256-GCM under a key kept in the user's configuration folder.
 * protect seals the text as nonce, ciphertext and tag, turns these bytes into base64 and puts the
 * mark in front; unprotect takes the same steps backwards. Both get the key through userKey, but
 * only protect may create it. Failures are raised as basic::Error through fail, so callers never
 * get a partial result.
 */
#include "platform/sys/data_protection.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "platform/basic/error.h"

namespace tavora::sys::dataProtection {

namespace {

constexpr int kKeyBytes = 32;
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;
constexpr int kBadValue = 5;

using Key = std::array<unsigned char, kKeyBytes>;

[[noreturn]] void fail(const std::string& what) {
    throw basic::Error(kBadValue, what);
}

// Returns nothing when the file cannot be opened, so that the caller can decide whether to make a
// key. A file that opens but holds fewer than 32 bytes raises an error instead: replacing it would
// make the values protected under it unreadable for good.
std::optional<Key> readKey(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return std::nullopt;
    }
    Key key{};
    const auto got = ::read(fd, key.data(), key.size());
    ::close(fd);
    if (got != static_cast<ssize_t>(key.size())) {
        fail("The data-protection key file is damaged");
    }
    return key;
}

Key makeKey(const std::filesystem::path& path) {
    std::error_code ignored;
    // A failure here is not reported on its own: without the folder, the open below fails and
    // raises the error.
    std::filesystem::create_directories(path.parent_path(), ignored);
    ::chmod(path.parent_path().c_str(), 0700);
    Key key{};
    if (RAND_bytes(key.data(), kKeyBytes) != 1) {
        fail("No random key could be made");
    }
    // O_EXCL makes the creation fail when the file exists, so a key already in use is never
    // overwritten. The mode gives access to the owner alone from the moment the file appears.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        // Made meanwhile by another copy of the program: use that one.
        if (auto existing = readKey(path)) {
            return *existing;
        }
        fail("The data-protection key file cannot be made");
    }
    const bool written = ::write(fd, key.data(), key.size()) == kKeyBytes;
    const bool closed = ::close(fd) == 0;
    if (!written || !closed) {
        // A partly written file would otherwise be found by readKey on later calls and reported as
        // damaged each time.
        std::filesystem::remove(path, ignored);
        fail("The data-protection key file cannot be written");
    }
    return key;
}

// With `create` false a missing key is an error, since a newly made key could not open a value
// protected earlier.
Key userKey(bool create) {
    const auto path = keyFilePath();
    if (auto key = readKey(path)) {
        return *key;
    }
    if (!create) {
        fail("The data-protection key of this user is missing");
    }
    return makeKey(path);
}

struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* context) const { EVP_CIPHER_CTX_free(context); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

std::string toBase64(const std::vector<unsigned char>& bytes) {
    // Each group of three bytes, the last one perhaps incomplete, becomes four characters: 33
    // bytes give 44. EVP_EncodeBlock also writes a closing zero, which lands on the string's own
    // terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    return text;
}

std::vector<unsigned char> fromBase64(std::string_view text) {
    if (text.empty() || text.size() % 4 != 0) {
        fail("The protected value is damaged");
    }
    std::vector<unsigned char> bytes(text.size() / 4 * 3);
    // The length returned counts padding as zero bytes, so it is a multiple of three. "QQ==" gives
    // 3, and taking off its two '=' leaves the one real byte.
    const int length =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    if (length < 0) {
        fail("The protected value is damaged");
    }
    std::size_t padding = 0;
    for (auto at = text.rbegin(); at != text.rend() && *at == '='; ++at) {
        ++padding;
    }
    // Base64 pads its last group with one or two '=' at the most.
    if (padding > 2 || padding > static_cast<std::size_t>(length)) {
        fail("The protected value is damaged");
    }
    bytes.resize(static_cast<std::size_t>(length) - padding);
    return bytes;
}

}  // namespace

std::filesystem::path keyFilePath() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    std::filesystem::path folder;
    // Only an absolute path is accepted from the variable; a relative one would make the key's
    // place depend on the working directory, so it is passed over for HOME.
    if (config != nullptr && *config == '/') {
        folder = config;
    } else {
        const char* home = std::getenv("HOME");
        if (home == nullptr || *home == '\0') {
            fail("The user's configuration folder is unknown");
        }
        folder = std::filesystem::path(home) / ".config";
    }
    return folder / "tavora" / "data-protection.key";
}

// Looks at the mark alone; a value that passes can still turn out damaged in unprotect.
bool isProtected(std::string_view value) {
    return value.starts_with(kProtectedPrefix);
}

std::string protect(std::string_view clear) {
    const Key key = userKey(true);
    // GCM ciphertext is as long as the clear text, so the size is known beforehand. "hello" takes
    // 12 + 5 + 16 = 33 bytes, and its protected value is the 5-character mark plus 44 characters
    // of base64.
    std::vector<unsigned char> sealed(kNonceBytes + clear.size() + kTagBytes);
    unsigned char* nonce = sealed.data();
    // GCM must not use a nonce twice under one key, so each call draws a new one. Protecting the
    // same text again therefore gives a different value.
    if (RAND_bytes(nonce, kNonceBytes) != 1) {
        fail("No random nonce could be made");
    }
    Cipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    unsigned char* out = sealed.data() + kNonceBytes;
    if (!context ||
        EVP_EncryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_EncryptUpdate(context.get(), out, &length,
                          reinterpret_cast<const unsigned char*>(clear.data()),
                          static_cast<int>(clear.size())) != 1 ||
        EVP_EncryptFinal_ex(context.get(), out + length, &finalLength) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, out + clear.size()) !=
            1) {
        fail("The value could not be protected");
    }
    return std::string(kProtectedPrefix) + toBase64(sealed);
}

std::string unprotect(std::string_view value) {
    if (!isProtected(value)) {
        fail("The value is not protected");
    }
    auto sealed = fromBase64(value.substr(kProtectedPrefix.size()));
    // Checked before the subtraction below, which would wrap around for a shorter value. Exactly
    // 28 bytes stand for an empty text.
    if (sealed.size() < static_cast<std::size_t>(kNonceBytes + kTagBytes)) {
        fail("The protected value is damaged");
    }
    const Key key = userKey(false);
    const std::size_t textBytes = sealed.size() - kNonceBytes - kTagBytes;
    unsigned char* nonce = sealed.data();
    unsigned char* text = sealed.data() + kNonceBytes;
    unsigned char* tag = text + textBytes;
    std::string clear(textBytes, '\0');
    auto* out = reinterpret_cast<unsigned char*>(clear.data());
    Cipher context(EVP_CIPHER_CTX_new());
    int length = 0;
    int finalLength = 0;
    // The decrypted bytes are written before they are verified. The tag has to be set before the
    // final call, which compares it and fails if the key is wrong or any byte was changed; only
    // after that may `clear` be returned.
    if (!context ||
        EVP_DecryptInit_ex(context.get(), EVP_aes_256_gcm(), nullptr, key.data(), nonce) != 1 ||
        EVP_DecryptUpdate(context.get(), out, &length, text, static_cast<int>(textBytes)) != 1 ||
        EVP_CIPHER_CTX_ctrl(context.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag) != 1 ||
        EVP_DecryptFinal_ex(context.get(), out + length, &finalLength) != 1) {
        fail("The protected value cannot be read with this user's key");
    }
    return clear;
}

}  // namespace tavora::sys::dataProtection

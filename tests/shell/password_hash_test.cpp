#include "shell/password_hash.h"

#include <gtest/gtest.h>

#include <array>

namespace tavora::shell {
namespace {

TEST(PasswordHash, StoredFormIsSaltedAndVersionedAndNeverHoldsTheText) {
    std::string first = hashPassword("Secret'1");
    std::string second = hashPassword("Secret'1");
    EXPECT_TRUE(first.starts_with("$pbkdf2-sha256$210000$"));
    EXPECT_NE(first, second) << "each hash needs its own salt";
    EXPECT_EQ(first.find("Secret"), std::string::npos);
    EXPECT_TRUE(isPasswordHash(first));
    EXPECT_FALSE(isPasswordHash("Secret'1"));
}

TEST(PasswordHash, KnownVectorOfTheKeyDerivation) {
    // PBKDF2-HMAC-SHA256("password", "salt", 1 iteration), the published test vector.
    const std::array<std::uint8_t, 4> salt{'s', 'a', 'l', 't'};
    EXPECT_EQ(hashPassword("password", salt, 1),
              "$pbkdf2-sha256$1$73616c74$"
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
}

struct CheckCase {
    std::string stored;
    std::string typed;
    PasswordCheck expected;
};

TEST(PasswordHash, ChecksHashesAndLegacyPlainText) {
    const std::array<std::uint8_t, 4> salt{1, 2, 3, 4};
    const std::string hashed = hashPassword("Pa ss'", salt, 1000);
    const CheckCase cases[] = {
        {hashed, "Pa ss'", PasswordCheck::Right},
        {hashed, "pa ss'", PasswordCheck::Wrong},
        {hashed, "Pa ss' ", PasswordCheck::Wrong},
        {hashed, "", PasswordCheck::Wrong},
        {"plain", "plain", PasswordCheck::RightStoredPlain},
        {"plain", "Plain", PasswordCheck::Wrong},
        {"plain", "plai", PasswordCheck::Wrong},
        {"$pbkdf2-sha256$", "", PasswordCheck::Wrong},
        {"$pbkdf2-sha256$x$00$00", "", PasswordCheck::Wrong},
        {"$pbkdf2-sha256$10$zz$" + std::string(64, '0'), "", PasswordCheck::Wrong},
        {"$pbkdf2-sha256$0$0102$" + std::string(64, '0'), "", PasswordCheck::Wrong},
        {hashed.substr(0, hashed.size() - 2), "Pa ss'", PasswordCheck::Wrong},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(checkPassword(c.stored, c.typed), c.expected)
            << "stored '" << c.stored << "' typed '" << c.typed << "'";
    }
}

}  // namespace
}  // namespace tavora::shell

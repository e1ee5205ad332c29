/*
 * Checks how passwords are turned into stored text and how a typed password is compared with it.
 * The stored text joins a marker, an iteration count, the salt and the derived key with dollar
 * signs, so a check can repeat the derivation from the text alone. A stored value without the
 * marker is compared as plain text. A right password may still ask for a new hash, and a damaged
 * hash ends in an error, not in a wrong password.
 */
#include "shell/password_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include "platform/basic/error.h"

namespace tavora::shell {
namespace {

TEST(PasswordHash, StoredFormIsSaltedAndVersionedAndNeverHoldsTheText) {
    std::string first = hashPassword("Secret'1");
    std::string second = hashPassword("Secret'1");
    EXPECT_TRUE(first.starts_with("$pbkdf2-sha256$600000$"));
    EXPECT_NE(first, second) << "each hash needs its own salt";
    EXPECT_EQ(first.find("Secret"), std::string::npos);
    EXPECT_TRUE(isPasswordHash(first));
    EXPECT_FALSE(isPasswordHash("Secret'1"));
}

TEST(PasswordHash, KnownVectorOfTheKeyDerivation) {
    // PBKDF2-HMAC-SHA256("password", "salt", 1 iteration), the published test vector.
    const std::array<std::uint8_t, 4> salt{'s', 'a', 'l', 't'};
    // This overload takes the salt and the count, which makes the result repeatable. The salt's
    // four bytes appear as the hex digits 73616c74, and the 32 bytes of the key as 64 digits.
    EXPECT_EQ(hashPassword("password", salt, 1),
              "$pbkdf2-sha256$1$73616c74$"
              "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b");
}

// nullopt: the stored value is refused as damaged.
struct CheckCase {
    std::string stored;
    std::string typed;
    std::optional<PasswordCheck> expected;
};

TEST(PasswordHash, ChecksHashesLegacyPlainTextAndRefusesDamagedHashes) {
    const std::array<std::uint8_t, 4> salt{1, 2, 3, 4};
    const std::string current = hashPassword("Pa ss'");
    // Made with the smallest count a check accepts: the right password passes but asks for a new
    // hash, while a wrong one is simply wrong.
    const std::string older = hashPassword("Pa ss'", salt, kMinStoredIterations);
    const std::string zeros = std::string(64, '0');
    // In the rows with bad counts the salt and the 64 zeros are well formed, so the count alone
    // causes the refusal. Both 999 and 10000001 lie outside the accepted range, and 99999999999
    // does not even fit in 32 bits. The upper limit keeps a damaged count from starting an
    // enormous derivation. The last row has lost two hex digits, one byte of its key.
    const CheckCase cases[] = {
        {current, "Pa ss'", PasswordCheck::Right},
        {current, "pa ss'", PasswordCheck::Wrong},
        {older, "Pa ss'", PasswordCheck::RightNeedsNewHash},
        {older, "pa ss'", PasswordCheck::Wrong},
        {older, "Pa ss' ", PasswordCheck::Wrong},
        {older, "", PasswordCheck::Wrong},
        {"plain", "plain", PasswordCheck::RightNeedsNewHash},
        {"plain", "Plain", PasswordCheck::Wrong},
        {"plain", "plai", PasswordCheck::Wrong},
        {"$pbkdf2-sha256$", "", std::nullopt},
        {"$pbkdf2-sha256$x$00$00", "", std::nullopt},
        {"$pbkdf2-sha256$1000$zz$" + zeros, "", std::nullopt},
        {"$pbkdf2-sha256$0$0102$" + zeros, "", std::nullopt},
        {"$pbkdf2-sha256$999$0102$" + zeros, "", std::nullopt},
        {"$pbkdf2-sha256$10000001$0102$" + zeros, "", std::nullopt},
        {"$pbkdf2-sha256$2147483647$0102$" + zeros, "", std::nullopt},
        {"$pbkdf2-sha256$99999999999$0102$" + zeros, "", std::nullopt},
        {older.substr(0, older.size() - 2), "Pa ss'", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("stored '" + c.stored + "' typed '" + c.typed + "'");
        if (c.expected) {
            EXPECT_EQ(checkPassword(c.stored, c.typed), *c.expected);
            continue;
        }
        try {
            checkPassword(c.stored, c.typed);
            ADD_FAILURE() << "a damaged hash was checked";
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), basic::err::InvalidProcedureCall);
            EXPECT_EQ(error.description(),
                      "The stored password of this profile is damaged and cannot be checked.");
        }
    }
}

}  // namespace
}  // namespace tavora::shell

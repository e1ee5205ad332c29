/*
 * Checks that text sealed for the current user opens again, and that altered text or a changed key
 * raises a numbered error. The fixture points XDG_CONFIG_HOME at a temporary folder before a test
 * body runs, so the key file made by protect() lands there and not in the real configuration. The
 * folder is removed around a test, so a test has to call protect() before it inspects the key
 * file.
 */
#include "platform/sys/data_protection.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/basic/error.h"

namespace tavora::sys::dataProtection {
namespace {

// A configuration folder of the test's own (XDG_CONFIG_HOME).
class DataProtection : public ::testing::Test {
  protected:
    void SetUp() override {
        folder = std::filesystem::temp_directory_path() /
                 ("tavora-protect-" + std::to_string(::getpid()));
        // Process ids are reused, so a killed earlier run may have left a folder of this name with
        // an old key in it.
        std::filesystem::remove_all(folder);
        ::setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    }
    void TearDown() override {
        ::unsetenv("XDG_CONFIG_HOME");
        std::filesystem::remove_all(folder);
    }
    std::filesystem::path folder;
};

TEST_F(DataProtection, RoundTripsUnderAKeyOnlyTheUserReads) {
    const std::string cases[] = {"", "a", "Pw1", std::string(30, 'Z'), std::string("\0x\xFF", 3)};
    for (const auto& clear : cases) {
        const auto sealed = protect(clear);
        EXPECT_TRUE(isProtected(sealed));
        // Short texts can turn up in the sealed text by chance, and the empty one is found at
        // position 0 of any string.
        if (clear.size() > 8) {
            EXPECT_EQ(sealed.find(clear), std::string::npos);
        }
        EXPECT_EQ(unprotect(sealed), clear);
    }
    EXPECT_NE(protect("same"), protect("same")) << "a fresh nonce each time";
    EXPECT_EQ(keyFilePath(), folder / "tavora" / "data-protection.key");
    struct stat info {};
    ASSERT_EQ(::stat(keyFilePath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_EQ(std::filesystem::file_size(keyFilePath()), 32u);
}

TEST_F(DataProtection, ValuesThatDoNotOpenRaise) {
    const auto sealed = protect("secret");
    std::string flipped = sealed;
    auto& inTheMiddle = flipped[kProtectedPrefix.size() + 20];
    // Picks a letter that differs from the present one, so the text changes but keeps its length.
    inTheMiddle = inTheMiddle == 'A' ? 'B' : 'A';
    const std::string prefix(kProtectedPrefix);
    const std::string cases[] = {"secret",        prefix,
                                 prefix + "!!!!", prefix + "====",
                                 prefix + "A===", prefix + std::string(40, 'A') + "====",
                                 flipped,         sealed.substr(0, sealed.size() - 4)};
    for (const auto& bad : cases) {
        try {
            unprotect(bad);
            ADD_FAILURE() << bad << " opened";
        } catch (const basic::Error& error) {
            EXPECT_EQ(error.number(), basic::err::InvalidProcedureCall) << bad;
        } catch (const std::exception& other) {
            ADD_FAILURE() << bad << " raised " << other.what();
        }
    }
    // Another user's key (or a lost one) does not open it either.
    std::filesystem::remove(keyFilePath());
    // Tried first with no key file, then with a new key that did not seal the value.
    EXPECT_THROW(unprotect(sealed), basic::Error);
    protect("makes a new key");
    EXPECT_THROW(unprotect(sealed), basic::Error);
}

}  // namespace
}  // namespace tavora::sys::dataProtection

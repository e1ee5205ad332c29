#include "shell/instance_lock.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tavora::shell {
namespace {

TEST(InstanceLock, SecondHolderSeesTheFirstUntilItEnds) {
    auto folder =
        std::filesystem::temp_directory_path() / ("tavora-lock-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    {
        InstanceLock first(folder / "tavora.lock");
        ASSERT_TRUE(first.held());
        InstanceLock second(folder / "tavora.lock");
        EXPECT_FALSE(second.held());
        EXPECT_TRUE(second.anotherCopyRunning());
    }
    InstanceLock again(folder / "tavora.lock");
    EXPECT_TRUE(again.held());
    std::filesystem::remove_all(folder);
}

// Only a folder that does not exist lets the caller go on without the lock;
// a lock file that exists but cannot be used is a failure, never "no other
// copy".
TEST(InstanceLock, UnusableLockFileFailsAndAMissingFolderDoesNot) {
    auto folder =
        std::filesystem::temp_directory_path() / ("tavora-lock-dir-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder / "tavora.lock");
    struct Case {
        const char* what;
        std::filesystem::path lockFile;
        bool failed;
    };
    const Case cases[] = {
        {"missing folder", "/nonexistent-tavora-folder/tavora.lock", false},
        {"lock path is a folder", folder / "tavora.lock", true},
    };
    for (const auto& c : cases) {
        InstanceLock lock(c.lockFile);
        EXPECT_FALSE(lock.held()) << c.what;
        EXPECT_FALSE(lock.anotherCopyRunning()) << c.what;
        EXPECT_EQ(lock.failed(), c.failed) << c.what;
        EXPECT_EQ(lock.failure().empty(), !c.failed) << c.what;
    }
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace tavora::shell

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

TEST(InstanceLock, MissingFolderIsNotAnotherCopy) {
    InstanceLock lock("/nonexistent-tavora-folder/tavora.lock");
    EXPECT_FALSE(lock.held());
    EXPECT_FALSE(lock.anotherCopyRunning());
}

}  // namespace
}  // namespace tavora::shell

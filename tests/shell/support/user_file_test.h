#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "shell/shared_state.h"
#include "support/startup_folders.h"

namespace tavora::testsupport {

// A test of start-up's handling of the user file: a fresh folder of its own
// (`folder_`) holding `shell::gProfilesDbPath`, and the program's shared
// state reset before and after.
class UserFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetProgramState();
        folder_ = std::filesystem::temp_directory_path() /
                  ("tavora-user-file-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        shell::gProfilesDbPath = folder_ / "Profiles.db";
    }
    void TearDown() override {
        resetProgramState();
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
};

// Writes the same noise over page `page` of the database file at `path`,
// of pages of `pageSize` bytes: a page no reader makes sense of.
inline void writeNoiseOverPage(const std::filesystem::path& path, std::int64_t page,
                               std::int64_t pageSize) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp((page - 1) * pageSize);
    std::string noise(static_cast<std::size_t>(pageSize), '\0');
    for (std::size_t i = 0; i < noise.size(); ++i)
        noise[i] = static_cast<char>(i * 7919 % 251);
    file.write(noise.data(), pageSize);
}

}  // namespace tavora::testsupport

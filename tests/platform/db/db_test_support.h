#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/basic/error.h"
#include "platform/db/database.h"

namespace tavora::db::testing {

// A folder of its own for each test, removed afterwards.
class TempFolder {
  public:
    TempFolder() {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        path_ = std::filesystem::temp_directory_path() /
                ("tavora_db_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                 std::to_string(::getpid()));
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

inline std::string fileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number of the basic::Error that `action` raises; 0 when none.
inline int errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const basic::Error& error) {
        return error.number();
    }
    return 0;
}

// The space the not-enough-space message names ("… needs 1.2 MB free …"),
// in bytes.
inline std::uintmax_t spaceNamed(const basic::Error& error) {
    const std::string text = error.description();
    const double figure = std::stod(text.substr(text.find("needs ") + 6));
    const bool megabytes = text.find(" MB free") != std::string::npos;
    return static_cast<std::uintmax_t>(figure * (megabytes ? 1024.0 * 1024 : 1024));
}

// The names of a database's own tables, in name order.
inline std::vector<std::string> tableNames(Database& db) {
    std::vector<std::string> tables;
    db.forEachRow(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%' "
        "ORDER BY name",
        {}, [&](const RowView& row) { tables.push_back(row.text(0)); });
    return tables;
}

}  // namespace tavora::db::testing

#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>

namespace tavora::db {

class Database;

// The schema the program gives a file of its own, step by step: `make`
// brings an empty database, or one of an older version, to a version (a
// PRAGMA user_version) up to `version`, the newest; `refuseNewer` raises the error that tells a
// file of a newer release (given the version its header reads).  The repair learns from it the
// version the damaged file's list of tables shows and the columns each table was first made with.
struct ProgramSchema {
    int version = 0;
    std::function<void(Database& database, int version)> make;
    std::function<void(std::int64_t headerVersion)> refuseNewer;
    // Makes a new file at a path where none is, as the program makes a new
    // file of this kind (its shipped rows with it); when not given, a new
    // file is `make` at `version`.
    std::function<void(const std::filesystem::path& file)> makeNew;

    explicit operator bool() const { return version > 0 && make != nullptr; }
};

}  // namespace tavora::db

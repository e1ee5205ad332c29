#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace tavora::db {

// A whole file mapped read-only into memory for as long as this lives.
// Error 3051 when the file cannot be opened or mapped; an empty file maps
// to no bytes.
class MappedFile {
  public:
    explicit MappedFile(const std::filesystem::path& path);
    ~MappedFile();
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }

  private:
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace tavora::db

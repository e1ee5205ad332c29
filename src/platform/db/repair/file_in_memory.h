#pragma once

#include <cstdint>
#include <filesystem>
#include <span>

namespace tavora::db {

// A whole file read into memory of its own (mapped in large pages) for as
// long as this lives: another process that cuts or changes the file while
// it is read changes nothing here, where a mapping of the file itself would
// end the process at the first byte cut.  A file cut while it is read has
// the bytes read before the cut.  Error 3051 when the file cannot be opened
// or read; an empty file has no bytes.
class FileInMemory {
  public:
    explicit FileInMemory(const std::filesystem::path& path);
    ~FileInMemory();
    FileInMemory(const FileInMemory&) = delete;
    FileInMemory& operator=(const FileInMemory&) = delete;

    std::span<const std::uint8_t> bytes() const { return {data_, size_}; }
    // Writes `bytes` over the copy in memory at `offset`, as far as it goes
    // (what was written over the file itself, kept in step).
    void write(std::size_t offset, std::span<const std::uint8_t> bytes);

  private:
    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // the bytes of memory held
};

}  // namespace tavora::db

#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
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
    friend std::unique_ptr<FileInMemory> copyThroughMemory(const std::filesystem::path& original,
                                                           const std::filesystem::path& copy);
    FileInMemory() = default;
    // Reads the file open on `fd` whole: 0, or the errno of a read that
    // failed (nothing then held).
    int readWhole(int fd);

    std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t mapped_ = 0;  // the bytes of memory held
};

// Reads `original` into memory once and writes `copy`, a new file with the
// original's permissions, from those bytes: the copy on the disk and the
// one in memory are the same file, whatever another process does to the
// original meanwhile, and its bytes are read once.  Fails as
// std::filesystem::copy_file does (a filesystem_error with the cause).
std::unique_ptr<FileInMemory> copyThroughMemory(const std::filesystem::path& original,
                                                const std::filesystem::path& copy);

}  // namespace tavora::db

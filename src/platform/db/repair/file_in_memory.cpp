/*
 * Holds a file's bytes in memory and can write a second file from them. The constructor and
 * copyThroughMemory share readWhole, which returns an errno so that each can raise its own kind of
 * error. Descriptor closes files on every way out; the copy closes its output by hand, because the
 * destructor drops the result of close.
 */
#include "platform/db/repair/file_in_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <system_error>

#include "platform/basic/error.h"
#include "platform/db/repair/large_pages.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

[[noreturn]] void raiseUnreadable(const std::filesystem::path& path, int error) {
    throw basic::Error(err::CannotWrite,
                       "Could not read '" + path.string() + "': " + std::strerror(error));
}

// Closes a file descriptor when it goes, unless closed before.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    // Closes it now: 0, or the errno of a close that failed (a write the
    // system had put off).
    int close() {
        const int closed = ::close(fd);
        // Keeps the destructor from closing the number again, when another open may already have
        // been given it.
        fd = -1;
        return closed == 0 ? 0 : errno;
    }
};

}  // namespace

FileInMemory::FileInMemory(const std::filesystem::path& path) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        raiseUnreadable(path, errno);
    if (const int error = readWhole(file.fd))
        raiseUnreadable(path, error);
}

int FileInMemory::readWhole(int fd) {
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        return errno;
    // The size is taken once, so bytes appended later are not read. A file cut from 10000 to 6000
    // bytes meanwhile ends with size_ 6000 and mapped_ 10000, the length that unmapping needs.
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size == 0)
        return 0;
    data_ = static_cast<std::uint8_t*>(file_format::mapLarge(size));
    mapped_ = size;
    while (size_ < size) {
        const ssize_t read = ::read(fd, data_ + size_, size - size_);
        if (read == 0)
            break;  // cut short since: what there was of it
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            // Saved first, as unmapping may change errno. The fields are then cleared so that the
            // destructor does not unmap the memory again.
            const int error = errno;
            file_format::unmapLarge(data_, mapped_);
            data_ = nullptr;
            size_ = mapped_ = 0;
            return error;
        }
        size_ += static_cast<std::size_t>(read);
    }
    return 0;
}

void FileInMemory::write(std::size_t offset, std::span<const std::uint8_t> bytes) {
    // With 100 bytes held, 8 bytes at offset 96 change the last 4 only. Testing the offset first
    // keeps the subtraction from wrapping.
    if (offset < size_)
        std::memcpy(data_ + offset, bytes.data(), std::min(bytes.size(), size_ - offset));
}

FileInMemory::~FileInMemory() {
    if (data_)
        file_format::unmapLarge(data_, mapped_);
}

std::unique_ptr<FileInMemory> copyThroughMemory(const std::filesystem::path& original,
                                                const std::filesystem::path& copy) {
    // Takes the error as an argument, so errno is read before building the exception can change
    // it.
    auto failed = [&](int error) {
        return std::filesystem::filesystem_error("cannot copy file", original, copy,
                                                 std::error_code(error, std::generic_category()));
    };
    std::unique_ptr<FileInMemory> bytes(new FileInMemory());
    struct stat status {};
    {
        const Descriptor in{::open(original.c_str(), O_RDONLY | O_CLOEXEC)};
        if (in.fd < 0)
            throw failed(errno);
        if (::fstat(in.fd, &status) != 0)
            throw failed(errno);
        if (const int error = bytes->readWhole(in.fd))
            throw failed(error);
    }
    // Made writable by its owner alone until it takes the original's
    // permissions, before a byte is written, as a copy does.
    Descriptor out{::open(copy.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IWUSR)};
    // O_EXCL makes an existing file at the copy's path an error instead of overwriting it.
    if (out.fd < 0)
        throw failed(errno);
    // Set on the open file, the mode is not narrowed by the umask, and a read-only mode does not
    // stop the writes below, as access was settled at the open.
    if (::fchmod(out.fd, status.st_mode) != 0)
        throw failed(errno);
    const auto held = bytes->bytes();
    for (std::size_t written = 0; written < held.size();) {
        const ssize_t wrote = ::write(out.fd, held.data() + written, held.size() - written);
        if (wrote < 0 && errno == EINTR)
            continue;
        // A write of no bytes sets no errno; reported as EIO, it cannot keep the loop going
        // forever.
        if (wrote <= 0)
            throw failed(wrote < 0 ? errno : EIO);
        written += static_cast<std::size_t>(wrote);
    }
    if (const int error = out.close())
        throw failed(error);
    return bytes;
}

}  // namespace tavora::db

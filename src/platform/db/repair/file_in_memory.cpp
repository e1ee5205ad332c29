#include "platform/db/repair/file_in_memory.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/repair/large_pages.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

[[noreturn]] void raiseUnreadable(const std::filesystem::path& path, int error) {
    throw basic::Error(err::CannotWrite,
                       "Could not read '" + path.string() + "': " + std::strerror(error));
}

// Closes a file descriptor when it goes.
struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

}  // namespace

FileInMemory::FileInMemory(const std::filesystem::path& path) {
    const Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0)
        raiseUnreadable(path, errno);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0)
        raiseUnreadable(path, errno);
    const auto size = static_cast<std::size_t>(status.st_size);
    if (size == 0)
        return;
    data_ = static_cast<std::uint8_t*>(file_format::mapLarge(size));
    mapped_ = size;
    while (size_ < size) {
        const ssize_t read = ::read(file.fd, data_ + size_, size - size_);
        if (read == 0)
            break;  // cut short since: what there was of it
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0) {
            const int error = errno;
            file_format::unmapLarge(data_, mapped_);
            raiseUnreadable(path, error);
        }
        size_ += static_cast<std::size_t>(read);
    }
}

void FileInMemory::write(std::size_t offset, std::span<const std::uint8_t> bytes) {
    if (offset < size_)
        std::memcpy(data_ + offset, bytes.data(), std::min(bytes.size(), size_ - offset));
}

FileInMemory::~FileInMemory() {
    if (data_)
        file_format::unmapLarge(data_, mapped_);
}

}  // namespace tavora::db

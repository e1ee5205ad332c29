/*
 * Maps a file with POSIX calls and unmaps it on destruction. The descriptor is needed only until
 * mmap returns, since a mapping outlives it, so each path after a successful open closes it.
 */
#include "platform/db/repair/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {

[[noreturn]] void raiseUnreadable(const std::filesystem::path& path, int error) {
    throw basic::Error(err::CannotWrite,
                       "Could not read '" + path.string() + "': " + std::strerror(error));
}

}  // namespace

MappedFile::MappedFile(const std::filesystem::path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        raiseUnreadable(path, errno);
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        // close may overwrite errno, so the cause is kept first.
        const int error = errno;
        ::close(fd);
        raiseUnreadable(path, error);
    }
    size_ = static_cast<std::size_t>(status.st_size);
    // mmap refuses a length of zero, so an empty file leaves data_ null and the destructor unmaps
    // nothing.
    if (size_ > 0) {
        void* mapped = ::mmap(nullptr, size_, PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapped == MAP_FAILED) {
            const int error = errno;
            ::close(fd);
            raiseUnreadable(path, error);
        }
        data_ = static_cast<const std::uint8_t*>(mapped);
    }
    ::close(fd);
}

MappedFile::~MappedFile() {
    if (data_)
        ::munmap(const_cast<std::uint8_t*>(data_), size_);
}

}  // namespace tavora::db

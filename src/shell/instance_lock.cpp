/*
 * Takes the lock in the constructor without waiting and gives it back in the destructor. fd_ is
 * set only after both the open and the lock succeed, so it alone shows ownership.
 */
#include "shell/instance_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace tavora::shell {

InstanceLock::InstanceLock(const std::filesystem::path& lockFile) {
    // Close-on-exec keeps a program started from this one from inheriting the descriptor and, with
    // it, the lock.
    int fd = ::open(lockFile.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        const int error = errno;
        std::error_code ignored;
        if (error != ENOENT || std::filesystem::is_directory(lockFile.parent_path(), ignored)) {
            failure_ = std::strerror(error);
        }
        return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        heldElsewhere_ = error == EWOULDBLOCK;
        if (!heldElsewhere_) {
            failure_ = std::strerror(error);
        }
        ::close(fd);
        return;
    }
    fd_ = fd;
}

InstanceLock::~InstanceLock() {
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
    }
}

}  // namespace tavora::shell

#pragma once

#include <filesystem>
#include <string>

namespace tavora::shell {

// Holds an exclusive advisory lock (flock) on a file in the data folder for
// as long as it lives, so a second copy of the program can tell that one is
// already running.  The lock goes with the process, also when it crashes.
class InstanceLock {
  public:
    // Tries to take the lock on the file (created when missing, in an existing
    // folder).  held() says whether this copy got it, anotherCopyRunning()
    // whether another holder has it, and failed() whether the file could not
    // be opened or locked for any other reason (failure() says why): then
    // another copy may be running unseen, and the caller must not go on.
    // When the folder itself is missing none is true: there is no data to
    // guard, and the caller reports the missing folder where it needs it.
    explicit InstanceLock(const std::filesystem::path& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool anotherCopyRunning() const { return heldElsewhere_; }
    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }

  private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
    std::string failure_;
};

}  // namespace tavora::shell

#pragma once

#include <filesystem>

namespace tavora::shell {

// Holds an exclusive advisory lock (flock) on a file in the data folder for
// as long as it lives, so a second copy of the program can tell that one is
// already running.  The lock goes with the process, also when it crashes.
class InstanceLock {
  public:
    // Tries to take the lock on the file (created when missing, in an existing
    // folder).  held() says whether this copy got it; anotherCopyRunning()
    // whether another holder has it.  When the file cannot be made at all
    // (no such folder) neither is true: the caller goes on and reports the
    // missing folder where it first needs it.
    explicit InstanceLock(const std::filesystem::path& lockFile);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return fd_ >= 0; }
    bool anotherCopyRunning() const { return heldElsewhere_; }

  private:
    int fd_ = -1;
    bool heldElsewhere_ = false;
};

}  // namespace tavora::shell

#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavora::db {

// For tests: makes the Nth write from now through this layer (a statement
// that changes a database, the commit of a transaction that changed one, a
// step of a repair, a file replacement) fail with error 3051 (or the number
// given, such as 3026 for a full disk), so that callers' "nothing lost on
// failure" paths can be shown.  With 0 nothing fails and the writes are only
// counted.  The count is process-wide; the scope ends the injection.
class ScopedWriteFault {
  public:
    explicit ScopedWriteFault(int nthWrite, int errorNumber = 3051);
    // Runs `action` just before the Nth write instead of failing it (a test
    // that kills its own process there); the write goes ahead if it returns.
    ScopedWriteFault(int nthWrite, std::function<void()> action);
    // Runs `action` just before every write named `what` (see writesNamed)
    // from now on; each write goes ahead if it returns.
    ScopedWriteFault(std::string what, std::function<void()> action);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
    bool fired() const;
    // The writes seen since the scope began, the Nth included.
    int writesSeen() const;
    // What each of them was ("statement", "commit", "rename", ...), in order.
    std::vector<std::string> writesNamed() const;
};

// For tests: while one lives, a repair sees a disk with `bytes` free in its
// folder when it starts, and its files fill it as they grow: a repair whose
// files would take more fails as on a full disk.
class ScopedFreeSpace {
  public:
    explicit ScopedFreeSpace(std::uintmax_t bytes);
    ~ScopedFreeSpace();
    // The most the repair's files took of it at once.
    std::uintmax_t peakUsed() const;
    ScopedFreeSpace(const ScopedFreeSpace&) = delete;
    ScopedFreeSpace& operator=(const ScopedFreeSpace&) = delete;
};

// For tests: while one lives, the check a repair's result must pass
// (resultCheck, result_check.h) reports `finding` too, as SQLite's own,
// whenever the result holds an object that `finding` names.
class ScopedResultFinding {
  public:
    explicit ScopedResultFinding(std::string finding);
    ~ScopedResultFinding();
    ScopedResultFinding(const ScopedResultFinding&) = delete;
    ScopedResultFinding& operator=(const ScopedResultFinding&) = delete;
};

namespace detail {
// The finding a ScopedResultFinding gives; none without one.
std::optional<std::string> resultFinding();
// Called before every write; raises the injected failure when its turn comes.
void noteWrite(const char* what);
// The free space a ScopedFreeSpace gives; none without one.
std::optional<std::uintmax_t> simulatedFreeSpace();
// The bytes the repair's files take now, on a disk a ScopedFreeSpace gives.
void noteSpaceUsed(std::uintmax_t bytes);
}  // namespace detail

}  // namespace tavora::db

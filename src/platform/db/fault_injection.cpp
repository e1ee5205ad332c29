/*
 * Lets tests fail a chosen write, run an action before it, simulate free disk space or inject a
 * check finding. Scope objects set process-wide state and clear it when they end; the detail
 * functions read it. Scopes of one kind do not stack: a second replaces the first's settings, and
 * whichever ends first switches them off. The action, its name and the finding have no lock, so
 * set them while no other thread is writing.
 */
#include "platform/db/fault_injection.h"

#include <atomic>
#include <mutex>
#include <optional>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {
std::atomic<bool> counting{false};
std::atomic<int> writesSeenSoFar{0};
std::atomic<int> failingWrite{0};  // 0: none
std::atomic<bool> failureFired{false};
std::atomic<int> failureNumber{err::CannotWrite};
std::function<void()> failureAction;
std::string actionBefore;  // the writes, by name, that the action comes before
std::atomic<bool> spaceSimulated{false};
std::atomic<std::uintmax_t> simulatedSpace{0};
std::atomic<std::uintmax_t> simulatedPeak{0};
std::optional<std::string> injectedFinding;
std::mutex namesLock;
std::vector<std::string> names;  // of the writes seen

void begin(int nthWrite) {
    {
        const std::lock_guard lock(namesLock);
        names.clear();
    }
    failureFired = false;
    writesSeenSoFar = 0;
    failingWrite = nthWrite;
    // Switched on last, so writes on other threads are ignored until the counters are reset.
    counting = true;
}
}  // namespace

ScopedWriteFault::ScopedWriteFault(int nthWrite, int errorNumber) {
    failureNumber = errorNumber;
    failureAction = nullptr;
    actionBefore.clear();
    begin(nthWrite);
}

ScopedWriteFault::ScopedWriteFault(int nthWrite, std::function<void()> action) {
    failureAction = std::move(action);
    actionBefore.clear();
    begin(nthWrite);
}

ScopedWriteFault::ScopedWriteFault(std::string what, std::function<void()> action) {
    failureAction = std::move(action);
    actionBefore = std::move(what);
    // Counts start at 1, so 0 matches no write and the name alone triggers the action.
    begin(0);
}

ScopedWriteFault::~ScopedWriteFault() {
    counting = false;
    failingWrite = 0;
    failureAction = nullptr;
    actionBefore.clear();
}

bool ScopedWriteFault::fired() const {
    return failureFired;
}

int ScopedWriteFault::writesSeen() const {
    return writesSeenSoFar;
}

std::vector<std::string> ScopedWriteFault::writesNamed() const {
    const std::lock_guard lock(namesLock);
    return names;
}

ScopedResultFinding::ScopedResultFinding(std::string finding) {
    injectedFinding = std::move(finding);
}

ScopedResultFinding::~ScopedResultFinding() {
    injectedFinding.reset();
}

ScopedFreeSpace::ScopedFreeSpace(std::uintmax_t bytes) {
    simulatedSpace = bytes;
    simulatedPeak = 0;
    spaceSimulated = true;
}

ScopedFreeSpace::~ScopedFreeSpace() {
    spaceSimulated = false;
}

std::uintmax_t ScopedFreeSpace::peakUsed() const {
    return simulatedPeak;
}

namespace detail {
std::optional<std::string> resultFinding() {
    return injectedFinding;
}

std::optional<std::uintmax_t> simulatedFreeSpace() {
    // A simulated space of 0 bytes is a full disk, which differs from no simulation.
    return spaceSimulated.load() ? std::optional<std::uintmax_t>(simulatedSpace.load())
                                 : std::nullopt;
}

void noteSpaceUsed(std::uintmax_t bytes) {
    // Takes current totals, not increments: 100, 300, 200 leave a peak of 300.
    if (spaceSimulated.load() && bytes > simulatedPeak.load())
        simulatedPeak = bytes;
}

void noteWrite(const char* what) {
    if (!counting.load()) {
        return;
    }
    {
        const std::lock_guard lock(namesLock);
        // Recorded before any failure, so the failing write is listed too.
        names.emplace_back(what);
    }
    const int seen = ++writesSeenSoFar;
    if (!actionBefore.empty() && actionBefore == what) {
        failureFired = true;
        failureAction();
        return;
    }
    // With failingWrite 2, the first and third writes pass and the second fails.
    if (seen != failingWrite.load()) {
        return;
    }
    failureFired = true;
    if (failureAction) {
        failureAction();
        return;
    }
    throw basic::Error(failureNumber.load(), std::string("Injected write failure: ") + what);
}
}  // namespace detail

}  // namespace tavora::db

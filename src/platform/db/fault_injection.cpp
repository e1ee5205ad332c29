#include "platform/db/fault_injection.h"

#include <atomic>
#include <string>

#include "platform/basic/error.h"
#include "platform/db/result_codes.h"

namespace tavora::db {

namespace {
std::atomic<int> writesUntilFailure{0};  // 0: no injection
std::atomic<bool> failureFired{false};
std::atomic<int> failureNumber{err::CannotWrite};
}  // namespace

ScopedWriteFault::ScopedWriteFault(int nthWrite, int errorNumber) {
    failureFired = false;
    failureNumber = errorNumber;
    writesUntilFailure = nthWrite;
}

ScopedWriteFault::~ScopedWriteFault() {
    writesUntilFailure = 0;
}

bool ScopedWriteFault::fired() const {
    return failureFired;
}

namespace detail {
void noteWrite(const char* what) {
    if (writesUntilFailure.load() <= 0)
        return;
    if (--writesUntilFailure == 0) {
        failureFired = true;
        throw basic::Error(failureNumber.load(), std::string("Injected write failure: ") + what);
    }
}
}  // namespace detail

}  // namespace tavora::db

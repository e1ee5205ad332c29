#pragma once

namespace tavora::db {

// For tests: makes the Nth write from now through this layer (a statement
// that changes a database, a step of a repair, a file replacement) fail with
// error 3051 (or the number given, such as 3026 for a full disk), so that
// callers' "nothing lost on failure" paths can be shown.  The count is
// process-wide; the scope ends the injection.
class ScopedWriteFault {
  public:
    explicit ScopedWriteFault(int nthWrite, int errorNumber = 3051);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault&) = delete;
    ScopedWriteFault& operator=(const ScopedWriteFault&) = delete;
    bool fired() const;
};

namespace detail {
// Called before every write; raises the injected failure when its turn comes.
void noteWrite(const char* what);
}  // namespace detail

}  // namespace tavora::db

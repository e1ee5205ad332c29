#pragma once

#include <utility>

namespace tavora::basic {

// Runs a step when the scope ends, however it ends (a return, an error):
//
//   ScopeExit restore{[&] { dialog.setRunning(false); }};
template <class Step>
class ScopeExit {
  public:
    explicit ScopeExit(Step step) : step_(std::move(step)) {}
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;
    ~ScopeExit() { step_(); }

  private:
    Step step_;
};

}  // namespace tavora::basic

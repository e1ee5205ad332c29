#pragma once

#include <functional>

#include "platform/ui/control.h"

namespace tavora::ui {

// Fires Timer every Interval milliseconds while enabled and Interval > 0.
// The host keeps the time: a renderer follows Enabled and Interval and calls
// userTick(); tests call it directly.
class Timer : public Control {
  public:
    explicit Timer(const ControlInit& init) : Control(init, ControlKind::Timer) {
        setVisible(false);
    }
    bool canFocus() const override { return false; }

    int interval() const { return interval_; }
    void setInterval(int milliseconds) { assign(interval_, milliseconds, Property::Interval); }
    bool running() const { return enabled() && interval_ > 0; }

    std::function<void()> onTimer;

    // One interval passed: Timer fires when the timer runs.
    bool userTick() {
        if (!running()) {
            return false;
        }
        raise(onTimer);
        return true;
    }

  private:
    int interval_ = 0;
};

}  // namespace tavora::ui

#pragma once

#include <functional>

#include "platform/basic/date.h"

namespace tavora::basic {

// Today's date and the time of day.  They come from the system's local time
// unless a ClockOverride is in force, so that tests can fix "now".
DateTime now();
Date today();
TimeOfDay timeOfDay();

// While it lives, now() reads the given source instead of the system clock;
// the previous source is restored when it goes.  Overrides nest.
class ClockOverride {
  public:
    explicit ClockOverride(std::function<DateTime()> source);
    explicit ClockOverride(DateTime fixed);  // a clock standing still
    ~ClockOverride();
    ClockOverride(const ClockOverride&) = delete;
    ClockOverride& operator=(const ClockOverride&) = delete;

  private:
    std::function<DateTime()> previous_;
};

}  // namespace tavora::basic

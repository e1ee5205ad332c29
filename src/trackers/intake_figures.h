#pragma once

#include <functional>
#include <string>

#include "platform/basic/date.h"

namespace tavora::ui {
class Label;
}

namespace tavora::trackers {

// The intake log's summaries the exercise recorder shows: the calorie
// balancer (which colours its two labels), the day's personal food rating
// total and the profile's rating target.  The intake tracker owns them;
// until they are wired in, the recorder leaves those labels as they are.
struct IntakeFigures {
    std::function<std::string(ui::Label& value, ui::Label& caption)> calorieBank;
    std::function<std::string(basic::Date day)> pointsDaily;
    std::function<std::string()> pointsTarget;
};
IntakeFigures& intakeFigures();

}  // namespace tavora::trackers

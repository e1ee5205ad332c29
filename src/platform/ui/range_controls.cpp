/*
 * Keeps a range's value between its two ends and decides which event a move raises. Values from
 * code and single user steps go through store, which raises Change only when the value differs. A
 * drag goes through userTrack, which raises Scroll instead, and userTrackEnd then raises Change
 * once for the whole drag.
 */
#include "platform/ui/range_controls.h"

#include <algorithm>

#include "platform/basic/error.h"

namespace tavora::ui {

RangeControl::RangeControl(const ControlInit& init, ControlKind kind, int max)
    : Control(init, kind), max_(max) {}

int RangeControl::clampToRange(int value) const {
    // std::clamp needs its lower bound first, and Min may exceed Max: with Min 10 and Max 0 the
    // bounds become 0 and 10, so 12 gives 10.
    return std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

bool RangeControl::store(int value, Origin origin) {
    if (!assign(value_, value, Property::Value, origin)) {
        return false;
    }
    raise(onChange);
    return true;
}

void RangeControl::setValue(int value) {
    if (value != clampToRange(value)) {
        throw basic::Error(380, "Invalid property value");
    }
    store(value, Origin::Code);
}

void RangeControl::setMin(int value) {
    if (assign(min_, value, Property::Min)) {
        store(clampToRange(value_), Origin::Code);
    }
}

void RangeControl::setMax(int value) {
    if (assign(max_, value, Property::Max)) {
        store(clampToRange(value_), Origin::Code);
    }
}

bool RangeControl::userScrollTo(int value) {
    if (!isUsable()) {
        return false;
    }
    store(clampToRange(value), Origin::User);
    return true;
}

bool RangeControl::userTrack(int value) {
    if (!isUsable()) {
        return false;
    }
    if (!tracking_) {
        tracking_ = true;
        // Only the first move of a drag records the start, which userTrackEnd compares with the
        // end.
        trackStart_ = value_;
    }
    if (assign(value_, clampToRange(value), Property::Value, Origin::User)) {
        raise(onScroll);
    }
    return true;
}

bool RangeControl::userTrackEnd() {
    if (!tracking_) {
        return false;
    }
    tracking_ = false;
    if (value_ != trackStart_) {
        raise(onChange);
    }
    return true;
}

bool RangeControl::userStep(int steps, bool large) {
    const int direction = max_ >= min_ ? 1 : -1;
    const int amount = large ? largeChange_ : smallChange_;
    // With Min 0, Max 10, value 9 and a large change of 5, one large step asks for 14, which
    // userScrollTo clamps to 10.
    return userScrollTo(value_ + direction * steps * amount);
}

bool SpinButton::userSpin(bool up) {
    if (!isUsable()) {
        return false;
    }
    raise(up ? onSpinUp : onSpinDown);
    return true;
}

void ProgressBar::setValue(double value) {
    if (value < min_ || value > max_) {
        throw basic::Error(380, "Invalid property value");
    }
    assign(value_, value, Property::Value);
}

}  // namespace tavora::ui

#pragma once

#include <functional>

#include "platform/ui/control.h"

namespace tavora::ui {

// Min, Max and Value of a scroll bar or slider.  Min may exceed Max (the
// value then grows towards Min's end).  A Value outside the range raises
// error 380; moving Min or Max past Value pulls Value along (with Change).
// Setting Value fires Change when it changes.  A user drag fires Scroll on
// every step and Change when it ends at another value.
class RangeControl : public Control {
  public:
    int min() const { return min_; }
    int max() const { return max_; }
    int value() const { return value_; }
    int smallChange() const { return smallChange_; }
    int largeChange() const { return largeChange_; }
    void setMin(int value);
    void setMax(int value);
    void setValue(int value);
    void setSmallChange(int value) { assign(smallChange_, value, Property::SmallChange); }
    void setLargeChange(int value) { assign(largeChange_, value, Property::LargeChange); }

    std::function<void()> onChange;
    std::function<void()> onScroll;

    // The user moved to `value` in one step (arrow, page or keyboard).
    bool userScrollTo(int value);
    // The user drags the thumb: Scroll on each move, Change at the end.
    bool userTrack(int value);
    bool userTrackEnd();
    // One small or large step towards Max (`steps` > 0) or Min (< 0).
    bool userStep(int steps, bool large = false);

  protected:
    RangeControl(const ControlInit& init, ControlKind kind, int max);

  private:
    int clampToRange(int value) const;
    bool store(int value, Origin origin);

    int min_ = 0;
    int max_;
    int value_ = 0;
    int smallChange_ = 1;
    int largeChange_ = 1;
    bool tracking_ = false;
    int trackStart_ = 0;
};

class ScrollBar : public RangeControl {
  public:
    // kind: ControlKind::HScrollBar or ControlKind::VScrollBar
    ScrollBar(const ControlInit& init, ControlKind kind) : RangeControl(init, kind, 32767) {}
    bool vertical() const { return kind() == ControlKind::VScrollBar; }

    // A scroll bar that Tab stops at and whose arrow and page keys step it,
    // as a spinner beside a box is; a window's own scroll bars are not.
    bool tabStop() const { return tabStop_; }
    void setTabStop(bool value) { assign(tabStop_, value, Property::TabStop); }

  private:
    bool tabStop_ = false;
};

class HScrollBar : public ScrollBar {
  public:
    explicit HScrollBar(const ControlInit& init) : ScrollBar(init, ControlKind::HScrollBar) {}
};

class VScrollBar : public ScrollBar {
  public:
    explicit VScrollBar(const ControlInit& init) : ScrollBar(init, ControlKind::VScrollBar) {}
};

enum class Orientation { Horizontal, Vertical };

class Slider : public RangeControl {
  public:
    explicit Slider(const ControlInit& init) : RangeControl(init, ControlKind::Slider, 10) {}

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation value) { assign(orientation_, value, Property::Orientation); }
    int tickFrequency() const { return tickFrequency_; }
    void setTickFrequency(int value) { assign(tickFrequency_, value, Property::Style); }

  private:
    Orientation orientation_ = Orientation::Horizontal;
    int tickFrequency_ = 1;
};

// Up and down arrows with no value of their own.
class SpinButton : public Control {
  public:
    explicit SpinButton(const ControlInit& init) : Control(init, ControlKind::SpinButton) {}

    Orientation orientation() const { return orientation_; }
    void setOrientation(Orientation value) { assign(orientation_, value, Property::Orientation); }

    std::function<void()> onSpinUp;
    std::function<void()> onSpinDown;

    bool userSpin(bool up);

  private:
    Orientation orientation_ = Orientation::Vertical;
};

class ProgressBar : public Control {
  public:
    explicit ProgressBar(const ControlInit& init) : Control(init, ControlKind::ProgressBar) {}
    bool canFocus() const override { return false; }

    double min() const { return min_; }
    double max() const { return max_; }
    double value() const { return value_; }
    void setMin(double value) { assign(min_, value, Property::Min); }
    void setMax(double value) { assign(max_, value, Property::Max); }
    void setValue(double value);  // error 380 outside Min..Max

  private:
    double min_ = 0;
    double max_ = 100;
    double value_ = 0;
};

}  // namespace tavora::ui

#pragma once

#include <string>

#include "platform/ui/captioned.h"

namespace tavora::ui {

// A push button: a caption or a picture; Default is pressed by Enter and
// Cancel by Esc anywhere on its form.
class CommandButton : public Captioned<Control> {
  public:
    explicit CommandButton(const ControlInit& init) : Captioned(init, ControlKind::CommandButton) {}

    const std::string& picture() const { return picture_; }  // a picture file, "" for none
    void setPicture(std::string value) { assign(picture_, std::move(value), Property::Picture); }
    bool isDefault() const { return default_; }
    void setDefault(bool value) { assign(default_, value, Property::Default); }
    bool isCancel() const { return cancel_; }
    void setCancel(bool value) { assign(cancel_, value, Property::Cancel); }
    // Whether the button leaves its window (a Cancel, an Exit): pressed
    // while the box with the keys refuses to let them go, it still does its
    // work once the refusal is said, where any other press has no effect.
    bool leavesWindow() const { return cancel_ || leavesWindow_; }
    void setLeavesWindow(bool value) { leavesWindow_ = value; }

  private:
    std::string picture_;
    bool default_ = false;
    bool cancel_ = false;
    bool leavesWindow_ = false;
};

namespace check {
inline constexpr int Unchecked = 0;
inline constexpr int Checked = 1;
inline constexpr int Grayed = 2;
}  // namespace check

// A check box; setting Value fires Click when it changes; a user click
// checks an unchecked box and unchecks any other.
class CheckBox : public Captioned<Control> {
  public:
    explicit CheckBox(const ControlInit& init) : Captioned(init, ControlKind::CheckBox) {}

    int value() const { return value_; }
    void setValue(int value);  // error 380 outside 0..2
    bool isChecked() const { return value_ == check::Checked; }
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment value) { assign(alignment_, value, Property::Alignment); }

    bool userClick() override;

  private:
    bool store(int value, Origin origin);

    int value_ = check::Unchecked;
    Alignment alignment_ = Alignment::Left;
};

// An option button; the options directly inside one container form a group
// of which at most one is on.  Setting Value to true fires Click when it was
// off, and turns the others of the group off (without their Click).
class OptionButton : public Captioned<Control> {
  public:
    explicit OptionButton(const ControlInit& init) : Captioned(init, ControlKind::OptionButton) {}

    bool value() const { return value_; }
    void setValue(bool value);

    bool userClick() override;

  private:
    bool store(bool value, Origin origin);

    bool value_ = false;
};

}  // namespace tavora::ui

/*
 * Declares a picker that holds a date and a time as one value, with the format and style it is
 * shown in. Changes to the value from code end in setValue(), those of the user in userSetValue(),
 * and both meet in the private store().
 */
#pragma once

#include <functional>
#include <string>

#include "platform/basic/date.h"
#include "platform/ui/control.h"

namespace tavora::ui {

enum class DateFormat { ShortDate, LongDate, Time, Custom };

// A date or time picker.  Setting Value fires Change when it changes.
class DatePicker : public Control {
  public:
    explicit DatePicker(const ControlInit& init) : Control(init, ControlKind::DatePicker) {
        setBackColor(colors::Window);
    }

    const basic::DateTime& value() const { return value_; }
    basic::Date date() const { return value_.date; }
    basic::TimeOfDay time() const { return value_.time; }
    void setValue(basic::DateTime value);
    // Replaces the date and keeps the time of day, so one call raises Change at most once.
    void setDate(basic::Date value) { setValue({value, value_.time}); }
    void setTime(basic::TimeOfDay value) { setValue({value_.date, value}); }

    DateFormat format() const { return format_; }
    void setFormat(DateFormat value) { assign(format_, value, Property::Format); }
    const std::string& customFormat() const { return customFormat_; }
    void setCustomFormat(std::string value) {
        assign(customFormat_, std::move(value), Property::Format);
    }
    // Arrows instead of a drop-down calendar (time pickers use them).
    bool upDown() const { return upDown_; }
    void setUpDown(bool value) { assign(upDown_, value, Property::Style); }

    std::function<void()> onChange;

    // False means that the control was not usable; a value equal to the present one still gives
    // true, without a Change.
    bool userSetValue(basic::DateTime value);

  private:
    bool store(basic::DateTime value, Origin origin);

    basic::DateTime value_;
    DateFormat format_ = DateFormat::ShortDate;
    std::string customFormat_;
    bool upDown_ = false;
};

}  // namespace tavora::ui

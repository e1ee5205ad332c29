/*
 * Carries the behaviour shared by the control kinds: property changes, edit-field state, focus and
 * user input. A setter typically stores through assign, which leads to changed, where the
 * control's own hook runs before the observers are told. The user methods test isUsable, raise the
 * matching event and report whether the input was taken, or the key as the handler left it. Tab
 * order and focus belong to the form, so those calls are passed on to it.
 */
#include "platform/ui/control.h"

#include <algorithm>

#include "platform/basic/error.h"
#include "platform/ui/form.h"
#include "platform/ui/whats_this.h"

namespace tavora::ui {

Control::Control(const ControlInit& init, ControlKind kind)
    : kind_(kind),
      form_(init.form),
      name_(init.name),
      index_(init.index),
      container_(init.container) {}

void Control::changed(Property property, Origin origin) {
    // The hook runs even while the form is not loaded, so derived state follows properties set
    // during construction; the observers hear only of changes on a loaded form.
    propertyChanged(property);
    if (form_->isLoaded()) {
        notify::controlChanged(*this, property, origin);
    }
}

bool Control::storeEdit(EditState& field, EditState next, Origin origin) {
    // Clamping comes before the comparison, so the selection is compared in the form in which it
    // will be stored.
    next.clampSelection();
    const bool textChanged = next.text != field.text;
    const bool selectionChanged =
        next.selStart != field.selStart || next.selLength != field.selLength;
    // Both flags are worked out before this line overwrites the old state, and text and selection
    // are both in place before the first notification, so an observer of Text already reads the
    // new selection.
    field = std::move(next);
    if (textChanged) {
        changed(Property::Text, origin);
    }
    if (selectionChanged) {
        changed(Property::Selection, origin);
    }
    return textChanged;
}

EditState Control::textFromCode(const EditState& now, std::string value) const {
    if (value == now.text) {
        return now;
    }
    int caret = 0;
    if (inUserChange_) {
        // Counts the characters after the selection. With "abcd" and the caret at 3, fromEnd is 1;
        // a handler that puts "ABCXD" in its place gets the caret at 5 - 1 = 4. A value shorter
        // than fromEnd gives 0.
        const int fromEnd = static_cast<int>(now.text.size()) - (now.selStart + now.selLength);
        caret = std::max(0, static_cast<int>(value.size()) - fromEnd);
    }
    return EditState{std::move(value), caret, 0};
}

void Control::raiseChange(const std::function<void()>& onChange, Origin origin) {
    // The former flag is kept because Change can nest: when a handler sets the text from code, the
    // inner call must leave the flag on for the rest of the user's edit.
    const bool outer = inUserChange_;
    inUserChange_ = outer || origin == Origin::User;
    raise(onChange);
    inUserChange_ = outer;
}

void Control::setContainer(Control* container) {
    // Walks up from the proposed container and refuses this control or anything inside it. A cycle
    // would leave isShown and isUsable recursing without end. For nullptr the loop does not run.
    for (const Control* c = container; c != nullptr; c = c->container()) {
        if (c == this) {
            throw basic::Error(5, "Invalid procedure call or argument");
        }
    }
    if (container != nullptr && (!container->isContainer() || &container->form() != form_)) {
        throw basic::Error(5, "Invalid procedure call or argument");
    }
    assign(container_, container, Property::Container);
}

void Control::setLeft(double value) {
    assign(left_, value, Property::Left);
}
void Control::setTop(double value) {
    assign(top_, value, Property::Top);
}
void Control::setWidth(double value) {
    assign(width_, value, Property::Width);
}
void Control::setHeight(double value) {
    assign(height_, value, Property::Height);
}

void Control::move(double left, double top, double width, double height) {
    // Each setter reports separately, so observers see intermediate positions, and a side that
    // keeps its value is not reported.
    setLeft(left);
    setTop(top);
    setWidth(width);
    setHeight(height);
}

void Control::userMove(double left, double top, double width, double height) {
    assign(left_, left, Property::Left, Origin::User);
    assign(top_, top, Property::Top, Origin::User);
    assign(width_, width, Property::Width, Origin::User);
    assign(height_, height, Property::Height, Origin::User);
}

void Control::setVisible(bool value) {
    assign(visible_, value, Property::Visible);
}
void Control::setEnabled(bool value) {
    assign(enabled_, value, Property::Enabled);
}

bool Control::isShown() const {
    return visible_ && (container_ == nullptr || container_->isShown());
}

bool Control::isUsable() const {
    // A disabled or hidden container makes everything within it unusable, at any depth, though the
    // inner controls keep their own flags.
    return visible_ && enabled_ && form_->enabled() &&
           (container_ == nullptr || container_->isUsable());
}

void Control::setTag(std::string value) {
    if (value.size() > maxTagLength) {
        throw basic::Error(basic::err::SettingTooLong);
    }
    assign(tag_, std::move(value), Property::Tag);
}
void Control::setToolTipText(std::string value) {
    assign(toolTipText_, std::move(value), Property::ToolTipText);
}
int Control::tabIndex() const {
    // For a control that is not in the order, find stops at the end and the result is the order's
    // length, not -1.
    const auto& order = form_->tabOrder();
    return static_cast<int>(std::find(order.begin(), order.end(), this) - order.begin());
}

void Control::setTabIndex(int value) {
    if (value < 0) {
        throw basic::Error(380, "Invalid property value");
    }
    if (value != tabIndex()) {
        // The order is changed first, so an observer that asks for tabIndex gets the new place.
        form_->moveInTabOrder(*this, value);
        changed(Property::TabIndex);
    }
}

void Control::setFont(Font value) {
    // Rounding before assign means that a size which rounds to the current one counts as no
    // change.
    value.size = draw::roundPointSize(value.size);
    assign(font_, std::move(value), Property::Font);
}
void Control::setFontName(std::string name) {
    // The single-attribute setters alter a copy and hand it to setFont, so rounding and the Font
    // notification stay in one place.
    Font f = font_;
    f.name = std::move(name);
    setFont(std::move(f));
}
void Control::setFontSize(double points) {
    Font f = font_;
    f.size = points;
    setFont(std::move(f));
}
void Control::setFontBold(bool value) {
    Font f = font_;
    f.bold = value;
    setFont(std::move(f));
}
void Control::setFontItalic(bool value) {
    Font f = font_;
    f.italic = value;
    setFont(std::move(f));
}
void Control::setFontUnderline(bool value) {
    Font f = font_;
    f.underline = value;
    setFont(std::move(f));
}

void Control::setForeColor(Color value) {
    assign(foreColor_, value, Property::ForeColor);
}
void Control::setBackColor(Color value) {
    assign(backColor_, value, Property::BackColor);
}
void Control::setMousePointer(MousePointer value) {
    assign(mousePointer_, value, Property::MousePointer);
}
void Control::setMouseIcon(const std::filesystem::path& cursorFile) {
    if (!std::filesystem::is_regular_file(cursorFile)) {
        throw basic::Error(basic::err::FileNotFound, "File not found: " + cursorFile.string());
    }
    // Stored directly rather than through assign: with the pointer already Custom, a second cursor
    // file would leave mousePointer_ equal and the observers would not hear of it.
    mouseIcon_ = cursorFile;
    mousePointer_ = MousePointer::Custom;
    changed(Property::MousePointer, Origin::Code);
}

void Control::setFocus() {
    if (!canFocus() || !isUsable()) {
        throw basic::Error(5, "Invalid procedure call or argument");
    }
    form_->moveFocusTo(this, Origin::Code);
}

bool Control::hasFocus() const {
    return form_->activeControl() == this;
}

void Control::zOrder(bool toBack) {
    // Notifies even when the direction is the same as last time, since siblings may have been
    // reordered in between.
    sentToBack_ = toBack;
    changed(Property::ZOrder);
}

bool Control::userClick() {
    // Asked before the usability test, so help can take a click on a disabled control too.
    if (takeWhatsThisClick(*this)) {
        return true;
    }
    if (!isUsable()) {
        return false;
    }
    raise(onClick);
    return true;
}

bool Control::userDblClick() {
    if (!isUsable()) {
        return false;
    }
    raise(onDblClick);
    return true;
}

int Control::userKeyPress(int keyAscii) {
    if (!isUsable()) {
        return 0;
    }
    // The handler gets keyAscii by reference, so the value returned is the one it left.
    raise(onKeyPress, keyAscii);
    return keyAscii;
}

bool Control::typeKeys(const std::string& keys, bool locked,
                       const std::function<void(int)>& takeKey) {
    if (!isUsable()) {
        return false;
    }
    for (const char c : keys) {
        // The cast keeps bytes above 127 positive: 0xE9 arrives as 233, not -23 where char is
        // signed. Usability is tested again for each key, so a handler that disables the control
        // stops the remaining keys.
        const int key = userKeyPress(static_cast<unsigned char>(c));
        if (key != 0 && !locked) {
            takeKey(key);
        }
    }
    return true;
}

int Control::userKeyDown(int keyCode, int shift) {
    if (!isUsable()) {
        return 0;
    }
    raise(onKeyDown, keyCode, shift);
    // Looks at the key after the handler has run, so a KeyDown handler that sets it to 0 also
    // suppresses the help.
    if (keyCode == key::F1 && showContextHelp(*this)) {
        return 0;
    }
    return keyCode;
}

int Control::userKeyUp(int keyCode, int shift) {
    if (!isUsable()) {
        return 0;
    }
    raise(onKeyUp, keyCode, shift);
    return keyCode;
}

bool Control::userMouseDown(const MouseEventArgs& args) {
    if (!isUsable()) {
        return false;
    }
    raise(onMouseDown, args);
    return true;
}

bool Control::userMouseMove(const MouseEventArgs& args) {
    if (!isUsable()) {
        return false;
    }
    raise(onMouseMove, args);
    return true;
}

bool Control::userMouseUp(const MouseEventArgs& args) {
    if (!isUsable()) {
        return false;
    }
    raise(onMouseUp, args);
    return true;
}

bool Control::userFocus() {
    if (!canFocus() || !isUsable()) {
        return false;
    }
    form_->moveFocusTo(this, Origin::User);
    return true;
}

bool Control::windowFocus() {
    // Refuses in the same cases as setFocus, but with false instead of error 5.
    if (!canFocus() || !isUsable()) {
        return false;
    }
    form_->moveFocusTo(this, Origin::Code);
    return true;
}

}  // namespace tavora::ui

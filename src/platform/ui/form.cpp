/*
 * Runs a program window: the controls and menus it owns, the tab order, its size, its life from
 * load to unload, and the focus. Property setters go through assign(), and changed() passes a
 * change on to the observers once the form is loaded. Forms work together through the registry
 * forms(), which knows the loaded forms, the active one and the topmost modal one. Handlers run in
 * the middle of these methods and may hide, unload or refocus the form, so flags are set before a
 * handler is raised and tested again after it.
 */
#include "platform/ui/form.h"

#include <algorithm>
#include <utility>

#include "platform/ui/buttons.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/observer.h"

namespace tavora::ui {

namespace {

// Outer frame of a window in twips: the borders and the title bar.
constexpr double BorderTwips = 60;
constexpr double TitleBarTwips = 300;

// Option buttons directly inside one container form a group.
bool inSameGroup(const Control& a, const Control& b) {
    // Two options directly on the form both have a null container and so match; an option also
    // matches itself.
    return a.kind() == ControlKind::OptionButton && b.kind() == ControlKind::OptionButton &&
           a.container() == b.container();
}

}  // namespace

Form::Form(std::string name, FormKind kind)
    : name_(std::move(name)),
      kind_(kind),
      borderStyle_(kind == FormKind::Dialog ? FormBorder::FixedDialog : FormBorder::Sizable) {
    if (kind == FormKind::Dialog) {
        minButton_ = false;
        maxButton_ = false;
        showInTaskbar_ = false;
    }
}

Form::~Form() {
    // A form destroyed while loaded is reported to the observers, but neither QueryUnload nor
    // Unload is raised.
    if (loaded_) {
        notify::formUnloaded(*this);
    }
    forms().destroyedForm(*this);
}

void Form::changed(Property property, Origin origin) {
    if (loaded_) {
        notify::formChanged(*this, property, origin);
    }
}

// --- controls ---------------------------------------------------------------

void Form::remove(Control& control) {
    const auto found = std::find_if(controls_.begin(), controls_.end(),
                                    [&](const auto& c) { return c.get() == &control; });
    if (found == controls_.end()) {
        return;
    }
    // The focus is dropped without LostFocus, so that activeControl_ does not go on pointing to a
    // control that has left the form.
    if (activeControl_ == &control) {
        activeControl_ = nullptr;
    }
    if (loaded_) {
        notify::controlRemoved(control);
    }
    std::erase(tabOrder_, &control);
    // Ownership moves to removed_ before the emptied slot is erased, so references to the control,
    // such as a screen's member, stay valid until the form is destroyed.
    removed_.push_back(std::move(*found));
    controls_.erase(found);
}

void Form::moveInTabOrder(Control& control, int index) {
    std::erase(tabOrder_, &control);
    // The control is already out of the list here, so the index counts the others. With four
    // controls, index 9 is clamped to 3 and puts it last; index -2 puts it first.
    const auto at = std::clamp(index, 0, static_cast<int>(tabOrder_.size()));
    tabOrder_.insert(tabOrder_.begin() + at, &control);
}

void Form::setTabOrder(std::initializer_list<Control*> controls) {
    const Control* previous = nullptr;
    for (Control* control : controls) {
        if (previous != nullptr) {
            // Erasing comes before the search because it shifts the places behind it. With the
            // order A B C D and the list C, A, erasing A leaves B C D, and inserting after C gives
            // B C A D. The first control must already be in the tab order, and none may directly
            // follow itself in the list, or the search would not find `previous`.
            std::erase(tabOrder_, control);
            const auto after = std::find(tabOrder_.begin(), tabOrder_.end(), previous);
            tabOrder_.insert(after + 1, control);
            control->changed(Property::TabIndex);
        }
        previous = control;
    }
}

Control& Form::nextInGroup(const Control& from, bool backwards) const {
    std::vector<Control*> group;
    for (Control* c : tabOrder_) {
        // `from` is taken even when it is not usable, so that its own place can be found; it must
        // be in the tab order.
        if (c == &from || (inSameGroup(*c, from) && c->isUsable())) {
            group.push_back(c);
        }
    }
    const auto at = std::find(group.begin(), group.end(), &from) - group.begin();
    const auto count = static_cast<std::ptrdiff_t>(group.size());
    // Going back is done by adding count - 1, which keeps the sum from turning negative: in a
    // group of three, back from place 0 is (0 + 2) % 3 = 2, the last.
    return *group[static_cast<std::size_t>((at + (backwards ? count - 1 : 1)) % count)];
}

Control* Form::nextTabStop(const Control* from, bool backwards,
                           const std::function<bool(const Control&)>& takesFocus) const {
    const auto stops = [&](const Control& c) {
        return c.canFocus() && c.isUsable() && takesFocus(c);
    };
    // The option of a group that Tab stops at.
    const auto groupStop = [&](const Control& option) {
        // An option that is on but cannot take the focus does not count; the first option that can
        // is the stop then.
        const Control* first = nullptr;
        for (const Control* c : tabOrder_) {
            if (inSameGroup(*c, option) && stops(*c)) {
                if (static_cast<const OptionButton*>(c)->value()) {
                    return c;
                }
                first = first != nullptr ? first : c;
            }
        }
        return first;
    };
    const int count = static_cast<int>(tabOrder_.size());
    const auto found = std::find(tabOrder_.begin(), tabOrder_.end(), from);
    // Without a starting control the search begins just outside the order, so its first step lands
    // on an end: of five controls, place 0 going forwards (-1 + 1) and place 4 going backwards (5
    // - 1).
    const int start = found == tabOrder_.end() ? (backwards ? count : -1)
                                               : static_cast<int>(found - tabOrder_.begin());
    for (int step = 1; step <= count; ++step) {
        // The remainder of a negative number is negative in C++, hence the added count: from place
        // 0 of five, one step back gives -1, then 4. At most count steps visit each place once.
        const int i = ((start + (backwards ? -step : step)) % count + count) % count;
        Control* c = tabOrder_[static_cast<std::size_t>(i)];
        // The other options of the group that `from` belongs to are passed over, which is how Tab
        // leaves a group from any of its options.
        if (c == from || !stops(*c) || (from != nullptr && inSameGroup(*c, *from))) {
            continue;
        }
        // An option that is not its group's stop is passed over, and the loop goes on to the one
        // that is. With X, Y and Z usable and Y on, Tab skips X and Shift+Tab skips Z, and both
        // stop at Y.
        if (c->kind() == ControlKind::OptionButton && groupStop(*c) != c) {
            continue;
        }
        return c;
    }
    return nullptr;
}

Control* Form::control(std::string_view name, int index) const {
    // Gives the first match in order of creation; a removed control is no longer found.
    for (const auto& c : controls_) {
        if (c->name() == name && c->index() == index) {
            return c.get();
        }
    }
    return nullptr;
}

std::vector<Control*> Form::controls() const {
    std::vector<Control*> list;
    for (const auto& c : controls_) {
        list.push_back(c.get());
    }
    return list;
}

std::vector<Control*> Form::controlsIn(const Control* container) const {
    std::vector<Control*> list;
    for (const auto& c : controls_) {
        if (c->container() == container) {
            list.push_back(c.get());
        }
    }
    return list;
}

// --- menus --------------------------------------------------------------------

MenuItem& Form::addMenu(std::string name, std::string caption, int index) {
    menus_.push_back(
        std::make_unique<MenuItem>(*this, nullptr, std::move(name), std::move(caption), index));
    // The reference stays valid when menus_ grows, since the vector holds pointers to the items.
    MenuItem& item = *menus_.back();
    if (loaded_) {
        notify::menuAdded(item);
    }
    return item;
}

MenuItem* Form::menu(std::string_view name, int index) const {
    for (const auto& m : menus_) {
        if (MenuItem* found = m->find(name, index)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<MenuItem*> Form::menus() const {
    std::vector<MenuItem*> list;
    for (const auto& m : menus_) {
        list.push_back(m.get());
    }
    return list;
}

void Form::popupMenu(MenuItem& menu, std::optional<Point> at) {
    if (MenuItem* chosen = host().popupMenu(*this, menu, at)) {
        chosen->userClick();
    }
}

// --- properties ---------------------------------------------------------------

void Form::setCaption(std::string value) {
    assign(caption_, std::move(value), Property::Caption);
}
void Form::setBorderStyle(FormBorder value) {
    assign(borderStyle_, value, Property::BorderStyle);
}
void Form::setControlBox(bool value) {
    assign(controlBox_, value, Property::ControlBox);
}
void Form::setMinButton(bool value) {
    assign(minButton_, value, Property::MinButton);
}
void Form::setMaxButton(bool value) {
    assign(maxButton_, value, Property::MaxButton);
}
void Form::setShowInTaskbar(bool value) {
    assign(showInTaskbar_, value, Property::ShowInTaskbar);
}
void Form::setTopMost(bool value) {
    assign(topMost_, value, Property::TopMost);
}
void Form::setBackColor(Color value) {
    assign(backColor_, value, Property::BackColor);
}
void Form::setMousePointer(MousePointer value) {
    assign(mousePointer_, value, Property::MousePointer);
}
void Form::setEnabled(bool value) {
    assign(enabled_, value, Property::Enabled);
}

void Form::setWindowState(WindowState value) {
    changeWindowState(value, Origin::Code);
}

void Form::userWindowState(WindowState value) {
    changeWindowState(value, Origin::User);
}

void Form::changeWindowState(WindowState value, Origin origin) {
    const WindowState before = windowState_;
    if (assign(windowState_, value, Property::WindowState, origin)) {
        // The former state is noted only on the way into Minimized. Maximized, then Minimized,
        // then restore() therefore gives Maximized again.
        if (value == WindowState::Minimized) {
            stateBeforeMinimised_ = before;
        }
        resized(true);
    }
}

void Form::restore() {
    if (windowState_ == WindowState::Minimized) {
        setWindowState(stateBeforeMinimised_);
    }
}

void Form::setLeft(double value) {
    assign(left_, value, Property::Left);
}
void Form::setTop(double value) {
    assign(top_, value, Property::Top);
}

void Form::setWidth(double value) {
    if (assign(width_, value, Property::Width)) {
        // The reported client width belonged to the old size. It is dropped before Resize is
        // raised, so a handler that reads scaleWidth() gets the estimate for the new width.
        clientWidth_.reset();
        resized(true);
    }
}

void Form::setHeight(double value) {
    if (assign(height_, value, Property::Height)) {
        clientHeight_.reset();
        resized(true);
    }
}

void Form::move(double left, double top, double width, double height) {
    setLeft(left);
    setTop(top);
    bool sizeChanged = assign(width_, width, Property::Width);
    // assign() stands to the left of || so that the height is stored even when the width has
    // changed already. Both are set before resized(), so going from 4800 by 3600 to 6000 by 4000
    // raises one Resize, with both new values in place.
    sizeChanged = assign(height_, height, Property::Height) || sizeChanged;
    if (sizeChanged) {
        clientWidth_.reset();
        clientHeight_.reset();
        resized(true);
    }
}

void Form::userGeometry(double left, double top, double width, double height, double scaleWidth,
                        double scaleHeight) {
    assign(left_, left, Property::Left, Origin::User);
    assign(top_, top, Property::Top, Origin::User);
    bool sizeChanged = assign(width_, width, Property::Width, Origin::User);
    sizeChanged = assign(height_, height, Property::Height, Origin::User) || sizeChanged;
    // An empty optional differs from any number, so the first report counts as a client change
    // even when it equals the estimate. Both sizes are stored before anyone is told of either.
    const bool clientChanged = clientWidth_ != scaleWidth || clientHeight_ != scaleHeight;
    clientWidth_ = scaleWidth;
    clientHeight_ = scaleHeight;
    if (clientChanged) {
        changed(Property::ScaleWidth, Origin::User);
        changed(Property::ScaleHeight, Origin::User);
    }
    if (sizeChanged || clientChanged) {
        resized(true);
    }
}

double Form::frameWidth() const {
    return borderStyle_ == FormBorder::None ? 0 : 2 * BorderTwips;
}

double Form::frameHeight() const {
    // With a border the frame takes 120 twips of the width and 120 + 300 = 420 of the height, so a
    // form of 4800 by 3600 has an estimated client area of 4680 by 3180.
    return borderStyle_ == FormBorder::None ? 0 : 2 * BorderTwips + TitleBarTwips;
}

double Form::scaleWidth() const {
    if (clientWidth_) {
        return *clientWidth_;
    }
    return std::max(0.0, width_ - frameWidth());
}

double Form::scaleHeight() const {
    if (clientHeight_) {
        return *clientHeight_;
    }
    return std::max(0.0, height_ - frameHeight());
}

void Form::setClientSize(double width, double height) {
    // The reverse of the estimate in scaleWidth() and scaleHeight(): with a border, a client area
    // of 4800 by 3600 gives an outer size of 4920 by 4020.
    move(left_, top_, width + frameWidth(), height + frameHeight());
}

void Form::resized(bool sizeChanged) {
    if (loaded_ && sizeChanged) {
        raise(onResize);
    }
}

// --- life -----------------------------------------------------------------------

void Form::load() {
    if (loaded_) {
        return;
    }
    // Set before anyone is told, so a Load handler that calls load() or show() does not start a
    // second load. The registry and the observers know the form before Load runs.
    loaded_ = true;
    forms().loadedForm(*this);
    notify::formLoaded(*this);
    raise(onLoad);
}

void Form::show(ShowMode mode) {
    load();
    if (!loaded_) {
        return;  // the Load handler unloaded the form
    }
    const bool modal = mode == ShowMode::Modal;
    if (modal && visible_) {
        throw basic::Error(400, "Form already displayed; can't show modally");
    }
    if (!visible_) {
        visible_ = true;
        modal_ = modal;
        // Read before setFocus() below makes this form the active one; a form never becomes its
        // own owner.
        modalOwner_ = modal && forms().active() != this ? forms().active() : nullptr;
        notify::formShown(*this, modal);
        // The first show raises Resize although no size changed; hiding and showing again does not
        // repeat it.
        if (!shownOnce_) {
            shownOnce_ = true;
            raise(onResize);
        }
    }
    // Tested again because the Resize handler may have hidden or unloaded the form; the same goes
    // for Activate and the test below.
    if (loaded_ && visible_) {
        setFocus();
    }
    if (modal && loaded_ && visible_) {
        ++modalDepth_;  // collect() keeps the form while its modal show runs
        forms().modalShowStarted(*this);
        // A destructor does the clearing up, so it also happens when runModal() throws. The depth
        // is a count because a form hidden during its modal show can be shown modally again before
        // the first show has returned.
        struct Ended {
            Form& form;
            ~Ended() {
                forms().modalShowEnded(form);
                --form.modalDepth_;
                form.modal_ = false;
            }
        } ended{*this};
        host().runModal(*this);
    }
}

void Form::becomeHidden() {
    if (!visible_) {
        return;
    }
    // Cleared before the observers and handlers run, so a nested call returns at once.
    visible_ = false;
    notify::formHidden(*this);
    Form* owner = std::exchange(modalOwner_, nullptr);
    if (forms().active() == this) {
        // With no form active, setFocus() on the owner below finds no previous form and does not
        // raise Deactivate here a second time.
        forms().setActive(nullptr);
        raise(onDeactivate);
        // The window that showed a modal one is active again at once, not
        // whenever the window system gets round to saying so.  (A child
        // window's Activate marks a switch between child windows only.)
        const auto& loaded = forms().loaded();
        if (owner != nullptr && owner->kind_ != FormKind::MdiChild &&
            std::find(loaded.begin(), loaded.end(), owner) != loaded.end() && owner->visible_) {
            owner->setFocus();
        }
    }
}

void Form::hide() {
    // Hiding a form that is not loaded loads it, so Load runs here too.
    load();
    becomeHidden();
}

bool Form::unload(UnloadMode mode) {
    return unloadWith(mode, true);
}

bool Form::unloadWith(UnloadMode mode, bool cancelable) {
    // A call made from this form's own QueryUnload or Unload handler returns true and does
    // nothing; the outer call decides the outcome.
    if (!loaded_ || unloading_) {
        return true;
    }
    unloading_ = true;
    const auto refuse = [&] {
        unloading_ = false;
        return false;
    };
    bool cancel = false;
    raise(onQueryUnload, cancel, mode);
    // Without `cancelable` the handlers still run, but their answer is ignored.
    if (cancel && cancelable) {
        return refuse();
    }
    if (kind_ == FormKind::MdiMain) {
        // The children are asked between the main window's QueryUnload and its Unload, over a copy
        // because unloading changes the registry. If one refuses, the main window stays loaded,
        // but children unloaded before it stay unloaded.
        const std::vector<Form*> snapshot = forms().loaded();
        for (Form* child : snapshot) {
            if (child->kind() == FormKind::MdiChild && child->isLoaded() &&
                !child->unloadWith(UnloadMode::MdiForm, cancelable)) {
                return refuse();
            }
        }
    }
    cancel = false;
    raise(onUnload, cancel);
    if (cancel && cancelable) {
        return refuse();
    }
    // Hiding comes while loaded_ is still true, so Deactivate runs on a loaded form. The focus is
    // then cleared without LostFocus.
    becomeHidden();
    activeControl_ = nullptr;
    loaded_ = false;
    modal_ = false;
    unloading_ = false;
    forms().unloadedForm(*this);
    notify::formUnloaded(*this);
    return true;
}

void Form::zOrder(bool toBack) {
    sentToBack_ = toBack;
    // Reported on every call, even in the same direction as the last, because other windows may
    // have changed places since.
    changed(Property::ZOrder);
}

void Form::setFocus() {
    Form* previous = forms().active();
    if (previous == this) {
        return;
    }
    // The new active form is registered before the old one's Deactivate, so a handler that asks
    // forms() sees this one. Deactivate comes first, then the observers, then Activate.
    forms().setActive(this);
    if (previous != nullptr) {
        raise(previous->onDeactivate);
    }
    notify::formActivated(*this);
    raise(onActivate);
}

void Form::refresh() {
    raise(onPaint);
}

// --- user input -----------------------------------------------------------------

bool Form::userClose() {
    return unload(UnloadMode::ControlMenu);
}

void Form::userActivate() {
    // A window beneath a modal one cannot come to the front, whatever late
    // word of an earlier activation the window system still delivers.
    const Form* top = forms().topModal();
    if (loaded_ && visible_ && (top == nullptr || top == this)) {
        setFocus();
    }
}

void Form::userPaint() {
    raise(onPaint);
}

bool Form::userEnter() {
    // The first usable default button in order of creation wins, whatever the tab order says.
    for (const auto& c : controls_) {
        if (c->kind() == ControlKind::CommandButton &&
            static_cast<CommandButton&>(*c).isDefault() && c->isUsable()) {
            return c->userClick();
        }
    }
    return false;
}

bool Form::userEscape() {
    for (const auto& c : controls_) {
        if (c->kind() == ControlKind::CommandButton && static_cast<CommandButton&>(*c).isCancel() &&
            c->isUsable()) {
            return c->userClick();
        }
    }
    return false;
}

void Form::moveFocusTo(Control* control, Origin origin) {
    if (control == activeControl_) {
        // The keys go back to it where the window system has put them
        // elsewhere meanwhile.
        if (loaded_ && origin == Origin::Code) {
            notify::focusChanged(*this, control);
        }
        return;
    }
    Control* previous = activeControl_;
    // Validate is asked only when the focus goes to another control; with a null `control` the
    // focus leaves without it.
    if (previous != nullptr && control != nullptr && previous->onValidate) {
        bool cancel = false;
        raise(previous->onValidate, cancel);
        if (cancel) {
            // The keys stay, or go back, where they were.
            if (loaded_ && activeControl_ == previous) {
                notify::focusChanged(*this, previous);
            }
            return;
        }
        if (activeControl_ != previous) {
            return;  // Validate moved them itself
        }
    }
    // Set before LostFocus, so a handler may move the focus on. If A loses it to B and A's
    // LostFocus moves it to C, the nested call finishes the move to C; back here activeControl_ is
    // no longer B, and neither the observers nor B's GotFocus are called for B.
    activeControl_ = control;
    if (previous != nullptr) {
        raise(previous->onLostFocus);
    }
    if (loaded_ && activeControl_ == control) {
        notify::focusChanged(*this, control);
    }
    // Tested again because an observer may have moved the focus. GotFocus does not depend on
    // loaded_, so it is raised on a form that is not loaded as well.
    if (control != nullptr && activeControl_ == control) {
        control->focusArrived(origin);
        raise(control->onGotFocus);
    }
}

}  // namespace tavora::ui

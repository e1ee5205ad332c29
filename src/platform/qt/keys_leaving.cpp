#include "platform/qt/keys_leaving.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/qt/control_view.h"
#include "platform/qt/event_delivery.h"
#include "platform/qt/renderer.h"
#include "platform/ui/buttons.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/held_boxes.h"

namespace tavora::qt {

namespace {

bool isPress(QEvent::Type type) {
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick;
}

// The widget Qt gives the keys to for an input at `at` in `under` (a press:
// `policy` Qt::ClickFocus; a wheel turn: Qt::WheelFocus), as its own focus
// rule picks it: the first enabled widget from there up to its window whose
// focus policy (and its focus proxy's) includes `policy`, the walk stopping
// at the widget that has the keys; nullptr when the input moves no keys.
QWidget* focusTakerOf(QWidget* under, QPoint at, Qt::FocusPolicy policy) {
    const auto takes = [policy](const QWidget& w) {
        const QWidget* proxy = &w;
        while (proxy->focusProxy() != nullptr) {
            proxy = proxy->focusProxy();
        }
        return (w.focusPolicy() & policy) == policy && (proxy->focusPolicy() & policy) == policy;
    };
    for (QWidget* w = under; w != nullptr; w = w->parentWidget()) {
        if (w->isEnabled() && w->rect().contains(at) && takes(*w)) {
            return w;
        }
        if (w->isWindow() || w->hasFocus()) {
            break;
        }
        at += w->pos();
    }
    return nullptr;
}

// Presses a command button of `form` after the boxes of its press, when it
// is still there to press.
void pressAgain(const std::string& form, const std::string& name, int index) {
    ui::Form* window = ui::forms().find(form);
    ui::Control* button = window != nullptr ? window->control(name, index) : nullptr;
    if (button != nullptr && button->kind() == ui::ControlKind::CommandButton &&
        button->isUsable()) {
        button->userClick();
    }
}

}  // namespace

KeysLeaving::KeysLeaving(Renderer& renderer) : renderer_(renderer) {
    Application::setInputCheck(
        [this](QObject* receiver, QEvent* event) { return check(receiver, event); });
}

KeysLeaving::~KeysLeaving() {
    Application::setInputCheck({});
}

bool KeysLeaving::movesKeys(QWidget& receiver, const QEvent& event, const ui::Control& to) const {
    if (event.type() == QEvent::Shortcut) {
        return true;
    }
    QWidget* taker =
        event.type() == QEvent::Wheel
            ? focusTakerOf(&receiver, static_cast<const QWheelEvent&>(event).position().toPoint(),
                           Qt::WheelFocus)
            : focusTakerOf(&receiver, static_cast<const QMouseEvent&>(event).position().toPoint(),
                           Qt::ClickFocus);
    return taker != nullptr && !taker->hasFocus() && renderer_.controlAt(taker) == &to;
}

Application::Input KeysLeaving::check(QObject* receiver, QEvent* event) {
    using Input = Application::Input;
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        const int button = static_cast<QMouseEvent*>(event)->button();
        if (takenButton_ != 0 && button == takenButton_) {
            takenButton_ = 0;
            return Input::Taken;
        }
        return Input::GoesOn;
    }
    const bool press = isPress(type);
    if (!((press || type == QEvent::Wheel) && event->spontaneous()) && type != QEvent::Shortcut) {
        return Input::GoesOn;
    }
    if (type != QEvent::Wheel) {
        takenButton_ = 0;
    }
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* focus = QApplication::focusWidget();
    ui::Control* from = focus != nullptr ? renderer_.controlAt(focus) : nullptr;
    ui::Control* to = widget != nullptr ? renderer_.controlAt(widget) : nullptr;
    if (from == nullptr || to == nullptr || &from->form() != &to->form()) {
        return Input::GoesOn;
    }
    ControlView* fromView = renderer_.controlView(*from);
    // A press on a part of the control that scrolls its open editor out of
    // view (a grid's own scroll bars) leaves the keys and the text with it.
    if (to == from && press && fromView != nullptr && fromView->pressKeepsTyping(*widget)) {
        return Input::KeysStay;
    }
    const bool keysMove = to != from && to->canFocus() && movesKeys(*widget, *event, *to);
    const bool endsTyping =
        fromView != nullptr &&
        (to == from ? press && fromView->pressEndsTyping(*widget) : keysMove && fromView->typing());
    // A control that checks what it holds as the keys leave it.
    const bool validates = keysMove && (from->onValidate || from->onLostFocus);
    if (!endsTyping && !validates) {
        return Input::GoesOn;
    }
    ui::HeldBoxes held;
    bool taken = true;
    bool goesOn = true;
    renderer_.userInput([&] {
        taken = !endsTyping || fromView->endTyping();
        goesOn = taken && (!validates || (to->userFocus() && to->form().activeControl() == to));
    });
    std::vector<ui::MessageBox> boxes = held.release();
    if (goesOn && boxes.empty()) {
        return Input::GoesOn;
    }
    if (press) {
        takenButton_ = static_cast<QMouseEvent*>(event)->button();
    }
    const bool command = taken && to->kind() == ui::ControlKind::CommandButton &&
                         (goesOn || static_cast<ui::CommandButton*>(to)->leavesWindow()) &&
                         (type == QEvent::Shortcut ||
                          (press && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton));
    renderer_.afterDelivery(this, [boxes = std::move(boxes), command, form = to->form().name(),
                                   name = to->name(), index = to->index()] {
        ui::showBoxes(boxes);
        if (command) {
            pressAgain(form, name, index);
        }
    });
    return Input::Taken;
}

}  // namespace tavora::qt

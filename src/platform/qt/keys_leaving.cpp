#include "platform/qt/keys_leaving.h"

#include <QApplication>
#include <QMouseEvent>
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

// The widget Qt gives the keys to for a press on `pressed`, as its own
// focus rule picks it; nullptr when the press moves no keys.
QWidget* clickFocusOf(QWidget* pressed) {
    for (QWidget* w = pressed; w != nullptr; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus) == Qt::ClickFocus) {
            return w;
        }
        if (w->isWindow()) {
            break;
        }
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
    QWidget* taker = clickFocusOf(&receiver);
    return taker != nullptr && !taker->hasFocus() && renderer_.controlAt(taker) == &to;
}

bool KeysLeaving::check(QObject* receiver, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease) {
        const int button = static_cast<QMouseEvent*>(event)->button();
        if (takenButton_ != 0 && button == takenButton_) {
            takenButton_ = 0;
            return true;
        }
        return false;
    }
    if (!(isPress(type) && event->spontaneous()) && type != QEvent::Shortcut) {
        return false;
    }
    takenButton_ = 0;
    auto* widget = qobject_cast<QWidget*>(receiver);
    QWidget* focus = QApplication::focusWidget();
    ui::Control* from = focus != nullptr ? renderer_.controlAt(focus) : nullptr;
    ui::Control* to = widget != nullptr ? renderer_.controlAt(widget) : nullptr;
    if (from == nullptr || to == nullptr || &from->form() != &to->form()) {
        return false;
    }
    ControlView* fromView = renderer_.controlView(*from);
    const bool keysMove = to != from && to->canFocus() && movesKeys(*widget, *event, *to);
    const bool endsTyping = fromView != nullptr && (to == from ? fromView->pressEndsTyping(*widget)
                                                               : keysMove && fromView->typing());
    // A control that checks what it holds as the keys leave it.
    const bool validates = keysMove && (from->onValidate || from->onLostFocus);
    if (!endsTyping && !validates) {
        return false;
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
        return false;
    }
    if (isPress(type)) {
        takenButton_ = static_cast<QMouseEvent*>(event)->button();
    }
    const bool command =
        taken && to->kind() == ui::ControlKind::CommandButton &&
        (goesOn || static_cast<ui::CommandButton*>(to)->leavesWindow()) &&
        (type == QEvent::Shortcut || static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton);
    renderer_.afterDelivery(this, [boxes = std::move(boxes), command, form = to->form().name(),
                                   name = to->name(), index = to->index()] {
        ui::showBoxes(boxes);
        if (command) {
            pressAgain(form, name, index);
        }
    });
    return true;
}

}  // namespace tavora::qt

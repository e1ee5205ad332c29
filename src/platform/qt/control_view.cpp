#include "platform/qt/control_view.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <array>

#include "platform/qt/convert.h"
#include "platform/qt/cursor_file.h"
#include "platform/qt/event_delivery.h"
#include "platform/qt/key_codes.h"
#include "platform/qt/renderer.h"
#include "platform/ui/form.h"

namespace tavora::qt {

namespace {

// A mouse event that a widget leaves unhandled goes on to the widgets around
// it, as a copy for each; a click belongs to the control under the pointer
// only (a label on a picture box is clicked, not the picture box as well).
// The copies keep the original's kind, time and place.  The copy may come
// long after the original, once a modal window that the click opened (where
// other controls took events meanwhile) has closed, so the last few events
// that controls took are kept to tell them apart.
struct TakenMouseEvent {
    QPointer<QWidget> widget;
    QEvent::Type type = QEvent::None;
    quint64 timestamp = 0;
    QPointF globalPosition;
};

bool passedOnFromInside(QObject* watched, const QMouseEvent& event) {
    static std::array<TakenMouseEvent, 16> taken;
    static std::size_t next = 0;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (widget == nullptr) {
        return false;
    }
    for (const auto& earlier : taken) {
        if (earlier.widget && earlier.widget != widget && widget->isAncestorOf(earlier.widget) &&
            earlier.type == event.type() && earlier.timestamp == event.timestamp() &&
            earlier.globalPosition == event.globalPosition()) {
            return true;
        }
    }
    taken[next] = {widget, event.type(), event.timestamp(), event.globalPosition()};
    next = (next + 1) % taken.size();
    return false;
}

// The text of a disabled control.
constexpr QRgb kDisabledText = qRgb(105, 105, 105);

}  // namespace

ControlView::ControlView(ui::Control& control, Renderer& renderer)
    : renderer_(renderer), control_(control) {}

ControlView::~ControlView() {
    if (widget_) {
        widget_->removeEventFilter(this);
        widget_->hide();
        widget_->deleteLater();
    }
}

void ControlView::retire() {
    retired_ = true;
    if (widget_) {
        widget_->removeEventFilter(this);
        for (auto* child : widget_->findChildren<QWidget*>()) {
            child->removeEventFilter(this);
        }
        widget_->hide();
    }
    deleteLater();
}

void ControlView::create(QWidget* parent) {
    widget_ = makeWidget(parent);
    widget_->setObjectName(toQString(control_.name()));
    widget_->installEventFilter(this);
    for (auto* child : widget_->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    using P = ui::Property;
    for (int p = static_cast<int>(P::Name); p <= static_cast<int>(P::Data); ++p) {
        update(static_cast<P>(p), ui::Origin::Code);
    }
    widget_->raise();
}

void ControlView::update(ui::Property property, ui::Origin origin) {
    using P = ui::Property;
    switch (property) {
        case P::Left:
        case P::Top:
        case P::Width:
        case P::Height:
            if (origin == ui::Origin::Code || widget_->geometry().isEmpty()) {
                applyGeometry();
            }
            break;
        case P::Visible:
            widget_->setVisible(control_.visible());
            break;
        case P::Container:
            if (widget_->parentWidget() != renderer_.areaFor(control_)) {
                widget_->setParent(renderer_.areaFor(control_));
                applyGeometry();
                widget_->setVisible(control_.visible());
            }
            break;
        case P::Enabled:
            widget_->setEnabled(control_.enabled());
            break;
        case P::ToolTipText:
            widget_->setToolTip(toQString(control_.toolTipText()));
            break;
        case P::Font:
            widget_->setFont(toQFont(control_.font()));
            break;
        case P::ForeColor:
        case P::BackColor:
            applyColors();
            break;
        case P::MousePointer:
            switch (control_.mousePointer()) {
                case ui::MousePointer::Hourglass:
                    widget_->setCursor(Qt::WaitCursor);
                    break;
                case ui::MousePointer::ArrowHourglass:
                    widget_->setCursor(Qt::BusyCursor);
                    break;
                case ui::MousePointer::IBeam:
                    widget_->setCursor(Qt::IBeamCursor);
                    break;
                case ui::MousePointer::Hand:
                    widget_->setCursor(Qt::PointingHandCursor);
                    break;
                case ui::MousePointer::Custom:
                    widget_->setCursor(cursorFromFile(control_.mouseIcon()));
                    break;
                default:
                    widget_->unsetCursor();
                    break;
            }
            break;
        case P::ZOrder:
            if (control_.sentToBack()) {
                widget_->lower();
            } else {
                widget_->raise();
            }
            break;
        default:
            break;
    }
}

void ControlView::applyGeometry() {
    widget_->setGeometry(twipsToPixels(control_.left()), twipsToPixels(control_.top()),
                         std::max(0, twipsToPixels(control_.width())),
                         std::max(0, twipsToPixels(control_.height())));
}

void ControlView::applyColors() {
    QPalette palette = widget_->palette();
    const QColor fore = toQColor(control_.foreColor());
    const QColor back = toQColor(control_.backColor());
    // The text colour of a usable control only: a disabled one shows its
    // text in a grey dark enough to read on the grey and blue backs of the
    // screens (the style's own disabled grey vanishes on them).
    const QColor disabled(kDisabledText);
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        const QColor& text = group == QPalette::Disabled ? disabled : fore;
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::ButtonText, text);
    }
    palette.setColor(QPalette::Window, back);
    palette.setColor(QPalette::Button, back);
    widget_->setPalette(palette);
}

void ControlView::fromUser(const std::function<void()>& input) {
    if (!retired_) {
        renderer_.userInput(input);
    }
}

void ControlView::afterFocusIn(std::function<void()> input) {
    // The form hears of the keys once Qt has moved them, where they still
    // are: keys passed on meanwhile tell the form of their own place.
    renderer_.afterDelivery(this, [this, input = std::move(input)] {
        const QWidget* focus = QApplication::focusWidget();
        if (!retired_ && widget_ && focus != nullptr &&
            (focus == widget_ || widget_->isAncestorOf(focus))) {
            input();
        }
    });
}

void ControlView::fromUserAfterDelivery(std::function<void()> input) {
    if (Application::delivering() == QEvent::None) {
        fromUser(input);
        return;
    }
    renderer_.afterDelivery(this, [this, input = std::move(input)] {
        if (!retired_) {
            input();
        }
    });
}

ui::MouseEventArgs ControlView::mouseArgs(const QMouseEvent& event) const {
    const QPoint at = widget_->mapFromGlobal(event.globalPosition().toPoint());
    ui::MouseEventArgs args;
    args.button = mouseButtons(event.buttons() | event.button());
    args.shift = shiftState(event.modifiers());
    args.x = pixelsToTwips(at.x());
    args.y = pixelsToTwips(at.y());
    return args;
}

bool ControlView::keyPressed(const QKeyEvent& key) {
    const int code = keyCode(key.key());
    if (code != 0) {
        int left = code;
        fromUser([&] { left = control_.userKeyDown(code, shiftState(key.modifiers())); });
        if (left == 0 || retired_) {
            return true;
        }
    }
    const bool plain = !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier));
    if (plain && (key.key() == Qt::Key_Tab || key.key() == Qt::Key_Backtab)) {
        const bool backwards =
            key.key() == Qt::Key_Backtab || (key.modifiers() & Qt::ShiftModifier) != 0;
        if (!tabKey(backwards)) {
            renderer_.tabFrom(control_, backwards);
        }
        return true;
    }
    const bool enter = key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter;
    if ((enter && !takesReturn()) || key.key() == Qt::Key_Escape) {
        bool pressed = false;
        fromUser(
            [&] { pressed = enter ? control_.form().userEnter() : control_.form().userEscape(); });
        if (pressed || retired_) {
            return true;
        }
    }
    return takeKey(key);
}

bool ControlView::eventFilter(QObject* watched, QEvent* event) {
    if (retired_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            if (passedOnFromInside(watched, *static_cast<QMouseEvent*>(event))) {
                return false;
            }
            break;
        default:
            break;
    }
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto args = mouseArgs(*static_cast<QMouseEvent*>(event));
            fromUser([&] { control_.userMouseDown(args); });
            break;
        }
        case QEvent::MouseButtonRelease: {
            const auto args = mouseArgs(*static_cast<QMouseEvent*>(event));
            fromUser([&] {
                control_.userMouseUp(args);
                if (clicksOnRelease() && args.button == ui::mouse::Left) {
                    control_.userClick();
                }
            });
            break;
        }
        case QEvent::MouseButtonDblClick:
            fromUser([this] { control_.userDblClick(); });
            break;
        case QEvent::MouseMove: {
            const auto args = mouseArgs(*static_cast<QMouseEvent*>(event));
            fromUser([&] { control_.userMouseMove(args); });
            break;
        }
        case QEvent::FocusIn: {
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            if (renderer_.keysPassedOnByQt(reason)) {
                break;  // the form's control keeps them; they come back to it
            }
            const bool firstKeys =
                control_.form().activeControl() == nullptr && reason != Qt::MouseFocusReason;
            if (reason != Qt::ActiveWindowFocusReason && !firstKeys) {
                afterFocusIn([this] { control_.userFocus(); });
                break;
            }
            // The window came to the front, or the keys enter it for the
            // first time: they go where its form says (Renderer::frontStop),
            // whichever widget the window system chose; there, as the
            // program's own SetFocus would.
            ui::Control* stop = renderer_.frontStop(control_.form());
            if (stop != nullptr && stop != &control_) {
                renderer_.controlWidget(*stop)->setFocus(Qt::ActiveWindowFocusReason);
                break;
            }
            afterFocusIn([this] { control_.windowFocus(); });
            break;
        }
        case QEvent::KeyPress:
            // Keys reach the control's own widget (it is its parts' focus
            // proxy); what its parts pass on is the widget's business.
            return watched == widget_ && keyPressed(*static_cast<QKeyEvent*>(event));
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            const int code = keyCode(key->key());
            if (code != 0 && !key->isAutoRepeat()) {
                fromUser([&] { control_.userKeyUp(code, shiftState(key->modifiers())); });
            }
            break;
        }
        default:
            break;
    }
    return false;
}

}  // namespace tavora::qt

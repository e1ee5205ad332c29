/*
 * Keeps a Qt window and a ui::Form in step, in both directions. Changes of the form come in
 * through update, show, hide and activate and are put on the window; the window's own events come
 * in through eventFilter and are told to the form, mostly after Qt has finished delivering them.
 * The flag applying_ marks the stretches in which the view itself changes the window, so that the
 * events this causes are not taken for the person's doing. The flag following_ keeps followWindow
 * from entering itself, and retired_ turns work still queued into nothing once the view is on its
 * way out.
 */
#include "platform/qt/form_view.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <algorithm>

#include "platform/qt/control_view.h"
#include "platform/qt/convert.h"
#include "platform/qt/placement.h"
#include "platform/qt/renderer.h"
#include "platform/ui/forms.h"

namespace tavora::qt {

namespace {

// Minimised is tested first, so a window that carries both the minimised and the maximised flag
// counts as minimised; a state with neither flag counts as Normal.
ui::WindowState stateOf(Qt::WindowStates state) {
    return (state & Qt::WindowMinimized)   ? ui::WindowState::Minimized
           : (state & Qt::WindowMaximized) ? ui::WindowState::Maximized
                                           : ui::WindowState::Normal;
}

// Sets a flag for the length of a block and then puts back what it held before, not plain false.
// Scopes can therefore nest: show holds applying_ while applyWindowState takes it again, and it
// stays set until show's own block ends.
class ApplyingScope {
  public:
    explicit ApplyingScope(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
    ~ApplyingScope() { flag_ = previous_; }

  private:
    bool& flag_;
    bool previous_;
};

}  // namespace

// Builds one of three shapes. A main form gets a QMainWindow with a strip for its controls beside
// the MDI area; a child form gets a holder widget inside a QMdiSubWindow; for the rest, and for a
// child with no area to go into, the holder itself is the window. The later steps need window_ and
// client_ set, and the size needs the menus.
FormView::FormView(ui::Form& form, Renderer& renderer, QMdiArea* mdiParent)
    : form_(form), renderer_(renderer) {
    if (form.kind() == ui::FormKind::MdiMain) {
        auto* main = new QMainWindow;
        auto* central = new QWidget;
        auto* layout = new QHBoxLayout(central);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        edgeArea_ = new QWidget;
        // The strip takes no room until controlsMoved finds controls to make room for.
        edgeArea_->setFixedWidth(0);
        mdiArea_ = new QMdiArea;
        layout->addWidget(edgeArea_);
        layout->addWidget(mdiArea_, 1);
        main->setCentralWidget(central);
        menuBar_ = main->menuBar();
        client_ = edgeArea_;
        window_ = main;
    } else {
        client_ = new QWidget;
        auto* holder = new QWidget;
        auto* layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        layout->addWidget(client_, 1);
        // The bar is made here or not at all: a form other than the main one that has no menus now
        // keeps menuBar_ null, and rebuildMenus then does nothing.
        if (!form.menus().empty()) {
            menuBar_ = new QMenuBar;
            layout->setMenuBar(menuBar_);
        }
        if (form.kind() == ui::FormKind::MdiChild && mdiParent != nullptr) {
            auto* sub = new QMdiSubWindow;
            sub->setWidget(holder);
            // Closing must not delete the sub-window, since the view goes on using it and deletes
            // it in its destructor.
            sub->setAttribute(Qt::WA_DeleteOnClose, false);
            mdiParent->addSubWindow(sub);
            window_ = sub;
        } else {
            window_ = holder;
        }
    }
    window_->setObjectName(toQString(form.name()));
    // Lets the client paint the window colour of its palette, which is where applyBackColor puts
    // the form's colour.
    client_->setAutoFillBackground(true);
    window_->installEventFilter(this);
    // The client area takes its new size after the window's own resize.
    clientWidget()->installEventFilter(this);
    applyFlags();
    update(ui::Property::Caption, ui::Origin::Code);
    applyBackColor();
    rebuildMenus();  // before the geometry: the menu bar takes its height
    applyGeometry();
    applyPointer();
}

// The filter comes off first, so that hiding the window no longer reaches this view. The window
// goes by deleteLater because one of its own handlers may still be running further up the stack;
// the widgets inside it go with it.
FormView::~FormView() {
    if (window_) {
        window_->removeEventFilter(this);
        window_->hide();
        window_->deleteLater();
    }
}

// Takes the view out of use at once but deletes it only from the event loop, so a call that led
// here through the view can still return into it. Both flags stay set for good: calls already
// queued find retired_ and do nothing.
void FormView::retire() {
    retired_ = true;
    applying_ = true;
    if (window_) {
        window_->removeEventFilter(this);
        // Has to be read before hide(), after which isVisible() is false.
        const bool maximised = window_->isVisible() && window_->isMaximized();
        window_->hide();
        if (maximised) {
            maximiseNextChild(qobject_cast<QMdiSubWindow*>(window_.data()));
        }
    }
    deleteLater();
}

// Hands the maximised state of a child that leaves to the child that comes next. A window that is
// no MDI child arrives as null from the cast and ends here. The timer is bound to the area, so the
// call is dropped if the area is deleted first.
void FormView::maximiseNextChild(QMdiSubWindow* leaving) {
    QMdiArea* area = leaving != nullptr ? leaving->mdiArea() : nullptr;
    if (area == nullptr) {
        return;
    }
    // Once the code that closed the child is done: it may open the next one.
    QTimer::singleShot(0, area, [area] {
        QMdiSubWindow* next = area->currentSubWindow();
        if (next == nullptr || !next->isVisible()) {
            next = nullptr;
            // The list runs from the child activated longest ago to the latest, and the loop does
            // not stop at the first match, so the last visible one wins: with A, B and a hidden C
            // in that order, B is taken.
            for (auto* child : area->subWindowList(QMdiArea::ActivationHistoryOrder)) {
                if (child->isVisible()) {
                    next = child;
                }
            }
        }
        // A child the person minimised meanwhile stays so.
        if (next != nullptr && !next->isMaximized() && !next->isMinimized()) {
            next->showMaximized();
            area->setActiveSubWindow(next);
        }
    });
}

// Applies modality and state before the window appears, since Qt takes a new modality into account
// only when a window is shown. A form kept on top is raised but not activated.
void FormView::show(bool modal) {
    {
        ApplyingScope scope(applying_);
        if (modal) {
            window_->setWindowModality(Qt::ApplicationModal);
        }
        // Only the first show places the window, so one hidden and shown again comes back where it
        // was left.
        if (!shownBefore_) {
            placeUnplacedWindow();
        }
        shownBefore_ = true;
        applyWindowState();
        window_->show();
        window_->raise();
        if (!form_.topMost()) {
            window_->activateWindow();
        }
    }
    // A maximised child window takes the size of the main window's area,
    // which its form learns only from here.
    followWindow();
    // Once the menu or button that opened the window has handed the keys
    // back to where they were.
    QTimer::singleShot(0, this, [this] { takeKeys(); });
}

// Gives the keys to the control the renderer names as the form's front stop, provided the window
// is in front and the keys are not already somewhere inside it. It runs from timers, so it checks
// again whether the view and its window are still there and shown.
void FormView::takeKeys() {
    if (retired_ || !window_ || !window_->isVisible()) {
        return;
    }
    const QWidget* focus = QApplication::focusWidget();
    if (focus != nullptr && (focus == window_ || window_->isAncestorOf(focus))) {
        return;
    }
    auto* sub = qobject_cast<QMdiSubWindow*>(window_.data());
    // Asks more than inFront() does: a child must be the active one of its area and the main
    // window around it must be active too, or the keys would be pulled from another window.
    const bool inFront = sub != nullptr ? sub->mdiArea() != nullptr &&
                                              sub->mdiArea()->activeSubWindow() == sub &&
                                              sub->window()->isActiveWindow()
                                        : window_->isActiveWindow();
    if (!inFront) {
        return;
    }
    if (ui::Control* stop = renderer_.frontStop(form_)) {
        renderer_.controlWidget(*stop)->setFocus(Qt::ActiveWindowFocusReason);
    } else {
        // With no control to take them the window itself gets the keys, so Return and Escape still
        // arrive in eventFilter.
        window_->setFocus(Qt::ActiveWindowFocusReason);
    }
}

// A position of 0, 0 counts as none given. Such a window is centred on the shown main window or,
// without one, on the primary screen; main windows, MDI children and forms placed by the system
// are left alone. The form learns the new place from followWindow at the end of show.
void FormView::placeUnplacedWindow() {
    const bool ownWindow = form_.kind() != ui::FormKind::MdiMain &&
                           qobject_cast<QMdiSubWindow*>(window_.data()) == nullptr;
    if (!ownWindow || form_.placedBySystem() || form_.left() != 0 || form_.top() != 0) {
        return;
    }
    if (QWidget* main = renderer_.shownMainWindow()) {
        window_->move(centredOn(*main, window_->size()));
    } else if (const auto* screen = QGuiApplication::primaryScreen()) {
        // For a free area of 1920 by 1040 at 0, 0 and a window of 400 by 300, the centres are 959,
        // 519 and 199, 149, so the window goes to 760, 370.
        window_->move(screen->availableGeometry().center() - window_->rect().center());
    }
}

void FormView::hide() {
    ApplyingScope scope(applying_);
    const bool maximised = window_->isVisible() && window_->isMaximized();
    window_->hide();
    // show sets modality only when asked for a modal window, so it is cleared here; otherwise a
    // later plain show would be modal again.
    window_->setWindowModality(Qt::NonModal);
    if (maximised) {
        maximiseNextChild(qobject_cast<QMdiSubWindow*>(window_.data()));
    }
}

void FormView::activate() {
    auto* sub = qobject_cast<QMdiSubWindow*>(window_.data());
    // A child without an area counts as being in front, which also keeps the call on
    // sub->mdiArea() below from meeting a null area.
    const bool inFront = sub != nullptr
                             ? sub->mdiArea() == nullptr || sub->mdiArea()->activeSubWindow() == sub
                             : window_->isActiveWindow();
    if (applying_ || inFront || form_.topMost()) {
        return;  // already in front: asking again would bounce between windows
    }
    {
        ApplyingScope scope(applying_);
        if (sub != nullptr) {
            renderer_.keepingKeys([sub] { sub->mdiArea()->setActiveSubWindow(sub); });
        } else {
            window_->raise();
            window_->activateWindow();
        }
    }
    // A child brought to the front while a maximised one was there is
    // maximised in its place.
    followWindow();
}

// Puts one changed property of the form on the window. For place, size and state the origin
// decides: only a change made by code is applied, as one that came from the window is there
// already and applying it again would work against the person's dragging.
void FormView::update(ui::Property property, ui::Origin origin) {
    using P = ui::Property;
    switch (property) {
        case P::Caption:
            window_->setWindowTitle(toQString(form_.caption()));
            break;
        case P::Left:
        case P::Top:
        case P::Width:
        case P::Height:
            if (origin == ui::Origin::Code) {
                applyGeometry();
            }
            break;
        case P::BorderStyle:
        case P::ControlBox:
        case P::MinButton:
        case P::MaxButton:
        case P::ShowInTaskbar:
        case P::TopMost:
            applyFlags();
            break;
        case P::WindowState:
            // A state set while the window is hidden waits, because show applies the form's state
            // anyway.
            if (origin == ui::Origin::Code && window_->isVisible()) {
                applyWindowState();
                followWindow();
            }
            break;
        case P::BackColor:
            applyBackColor();
            break;
        case P::MousePointer:
            applyPointer();
            break;
        case P::Enabled:
            // Only the client is switched, so the menu bar stays as it is; for a main form the
            // client is the strip of controls, not the MDI area.
            client_->setEnabled(form_.enabled());
            break;
        case P::ZOrder:
            if (form_.sentToBack()) {
                window_->lower();
            } else {
                window_->raise();
            }
            break;
        default:
            break;
    }
}

// Moves and sizes the window from the form's twips. MDI children and main windows take the form's
// full width and height; other windows are sized from the inner scale size, so that the client
// area comes out exactly as large as the form asks.
void FormView::applyGeometry() {
    if (window_->isVisible() &&
        (window_->windowState() & (Qt::WindowMaximized | Qt::WindowMinimized)) != 0) {
        return;  // a maximised or minimised window keeps the place its state gives it
    }
    ApplyingScope scope(applying_);
    const QPoint at(twipsToPixels(form_.left()), twipsToPixels(form_.top()));
    if (qobject_cast<QMdiSubWindow*>(window_.data()) != nullptr ||
        form_.kind() == ui::FormKind::MdiMain) {
        window_->move(at);
        window_->resize(twipsToPixels(form_.width()), twipsToPixels(form_.height()));
        return;
    }
    // Before its first appearance a window placed by the system is not moved, which leaves the
    // choice to the window system.
    if (!form_.placedBySystem() || window_->isVisible()) {
        window_->move(at);
    }
    const QSize client(twipsToPixels(form_.scaleWidth()), twipsToPixels(form_.scaleHeight()));
    // The size hint serves here because the bar may not have been laid out yet. A client 300
    // pixels high under a bar of 22 needs a window of 322.
    const int menuHeight = menuBar_ != nullptr ? menuBar_->sizeHint().height() : 0;
    const QSize outer(client.width(), client.height() + menuHeight);
    if (form_.borderStyle() == ui::FormBorder::Sizable ||
        form_.borderStyle() == ui::FormBorder::SizableToolWindow) {
        // The limits are lifted first: if the border was a fixed one before, setFixedSize left
        // both limits at the old size and resize could not get past them.
        window_->setMinimumSize(0, 0);
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        window_->resize(outer);
    } else {
        window_->setFixedSize(outer);
    }
}

// Works out the title bar and its buttons anew from the form's properties. A main form keeps the
// flags Qt gave it.
void FormView::applyFlags() {
    if (qobject_cast<QMdiSubWindow*>(window_.data()) != nullptr) {
        Qt::WindowFlags flags = Qt::SubWindow | Qt::WindowTitleHint;
        if (form_.minButton()) {
            flags |= Qt::WindowMinimizeButtonHint;
        }
        if (form_.maxButton()) {
            flags |= Qt::WindowMaximizeButtonHint;
        }
        if (form_.controlBox()) {
            // The system menu carries the close command (and the close box).
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        }
        if (form_.borderStyle() == ui::FormBorder::None) {
            // Replaces the flags gathered so far instead of adding to them, so a child without a
            // border has no title and no buttons whatever its other properties say.
            flags = Qt::SubWindow | Qt::FramelessWindowHint;
        }
        window_->setWindowFlags(flags);
        return;
    }
    if (form_.kind() == ui::FormKind::MdiMain) {
        return;
    }
    Qt::WindowFlags flags = form_.kind() == ui::FormKind::Dialog ? Qt::Dialog : Qt::Window;
    if (form_.borderStyle() == ui::FormBorder::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        // CustomizeWindowHint turns off Qt's default decorations, so only the buttons named here
        // are asked for. Unlike in a child window, the minimise and maximise buttons depend on the
        // control box.
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_.controlBox()) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (form_.minButton()) {
                flags |= Qt::WindowMinimizeButtonHint;
            }
            if (form_.maxButton()) {
                flags |= Qt::WindowMaximizeButtonHint;
            }
        }
    }
    // Qt::Tool keeps the window off the taskbar, but it is a window type and not a mere hint:
    // added to a dialog's flags it would turn the dialog into a tool window.
    if (!form_.showInTaskbar() && form_.kind() != ui::FormKind::Dialog) {
        flags |= Qt::Tool;
    }
    if (form_.topMost()) {
        flags |= Qt::WindowStaysOnTopHint;
    }
    // A window kept on top (a splash) never takes the focus.
    window_->setAttribute(Qt::WA_ShowWithoutActivating, form_.topMost());
    // Setting the flags of a top-level window hides it, so whether it was visible is noted before
    // and the window shown again after.
    const bool visible = window_->isVisible();
    window_->setWindowFlags(flags);
    if (visible) {
        window_->show();
    }
}

void FormView::applyWindowState() {
    ApplyingScope scope(applying_);
    renderer_.keepingKeys([this] {
        switch (form_.windowState()) {
            case ui::WindowState::Maximized:
                window_->setWindowState(Qt::WindowMaximized);
                break;
            case ui::WindowState::Minimized:
                window_->setWindowState(Qt::WindowMinimized);
                break;
            case ui::WindowState::Normal:
                window_->setWindowState(Qt::WindowNoState);
                break;
        }
    });
}

void FormView::applyBackColor() {
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, toQColor(form_.backColor()));
    client_->setPalette(palette);
    // The MDI area paints a background of its own and does not take the client's palette, so it is
    // given the colour separately.
    if (mdiArea_ != nullptr) {
        mdiArea_->setBackground(toQColor(form_.backColor()));
    }
}

void FormView::applyPointer() {
    switch (form_.mousePointer()) {
        case ui::MousePointer::Hourglass:
            window_->setCursor(Qt::WaitCursor);
            break;
        case ui::MousePointer::ArrowHourglass:
            window_->setCursor(Qt::BusyCursor);
            break;
        default:
            window_->unsetCursor();
            break;
    }
}

// Makes the strip beside the MDI area as wide as the right-most edge of the form's visible
// controls: with edges at 80 and 120 pixels it becomes 120 wide, and with none it shrinks to 0.
// The kinds left out take no room. Forms without a strip return at once.
void FormView::controlsMoved() {
    if (edgeArea_ == nullptr) {
        return;
    }
    int right = 0;
    for (auto* control : form_.controlsIn(nullptr)) {
        if (control->visible() && control->kind() != ui::ControlKind::Timer &&
            control->kind() != ui::ControlKind::ImageList &&
            control->kind() != ui::ControlKind::DataControl) {
            right = std::max(right, twipsToPixels(control->left() + control->width()));
        }
    }
    edgeArea_->setFixedWidth(right);
}

QWidget* FormView::clientWidget() const {
    // The main window's client area is the MDI area beside its aligned controls.
    return mdiArea_ != nullptr ? static_cast<QWidget*>(mdiArea_) : client_;
}

// Tells the form the state, place and size the window now has. The form's answer may change the
// window and lead back here; following_ ends such an inner call. Hidden windows are passed over,
// so their geometry does not overwrite the form's.
void FormView::followWindow() {
    if (retired_ || following_ || !window_ || !window_->isVisible()) {
        return;
    }
    ApplyingScope scope(following_);
    const auto state = stateOf(window_->windowState());
    if (state != form_.windowState()) {
        form_.userWindowState(state);
    }
    // The form's answer to the new state may have retired this view, so that is checked again
    // before the geometry is told.
    if (retired_) {
        return;
    }
    // The place and outer size include the frame, while the client size is that of the inner area
    // alone; the form is given both.
    const QRect frame = window_->frameGeometry();
    const QSize client = clientWidget()->size();
    form_.userGeometry(pixelsToTwips(frame.x()), pixelsToTwips(frame.y()),
                       pixelsToTwips(frame.width()), pixelsToTwips(frame.height()),
                       pixelsToTwips(client.width()), pixelsToTwips(client.height()));
}

// Joins a burst of events into one report: a maximise that brings a state change, a move and two
// resizes queues followWindow once, and that call reads the final values.
void FormView::followWindowLater() {
    if (std::exchange(followWaiting_, true)) {
        return;
    }
    renderer_.afterDelivery(this, [this] {
        // Cleared before the call, so a change made by the form's answer can queue a further
        // report.
        followWaiting_ = false;
        followWindow();
    });
}

// For a child it is enough to be the active one in its area, even while the main window is not the
// active window.
bool FormView::inFront() const {
    auto* sub = qobject_cast<QMdiSubWindow*>(window_.data());
    if (sub == nullptr) {
        return window_->isActiveWindow();
    }
    return sub->mdiArea() != nullptr && sub->mdiArea()->activeSubWindow() == sub;
}

void FormView::activateLater() {
    // The form comes to the front where its window still is by then: a
    // window brought forward meanwhile tells the form of its own.
    renderer_.afterDelivery(this, [this] {
        if (!retired_ && window_ && window_->isVisible() && inFront()) {
            // While the form reacts, a call to activate() returns at once, so the window just
            // brought forward is not asked forward again.
            ApplyingScope scope(applying_);
            form_.userActivate();
        }
    });
}

// Gives the keys back to the control that had them when a child window is hidden and shown again
// in the course of a state change. The events come in steps: the state change notes the control,
// Hide marks that there is one to restore, and Show queues the return. Without a noted control the
// later steps do nothing.
void FormView::keepKeysThroughStateChange(QEvent::Type type) {
    if (qobject_cast<QMdiSubWindow*>(window_.data()) == nullptr) {
        return;
    }
    // While the window is hidden a further state change must not overwrite the note, since the
    // keys are elsewhere by then.
    if (type == QEvent::WindowStateChange && !keysHidden_) {
        ui::Control* had = renderer_.controlAt(QApplication::focusWidget());
        // A control of another form is not noted, so that form keeps its keys.
        keysBeforeStateChange_ = had != nullptr && &had->form() == &form_ ? had : nullptr;
    } else if (type == QEvent::Hide) {
        keysHidden_ = keysBeforeStateChange_ != nullptr;
    } else if (type == QEvent::Show && keysHidden_) {
        // Once the window shown again has chosen where the keys go (its
        // state changes once more meanwhile).
        QTimer::singleShot(0, this, [this] {
            keysHidden_ = false;
            ui::Control* had = std::exchange(keysBeforeStateChange_, nullptr);
            QWidget* widget = retired_ || had == nullptr ? nullptr : renderer_.controlWidget(*had);
            const QWidget* focus = QApplication::focusWidget();
            // The keys go back only if they are still inside this window but on something else; if
            // the person has moved to another window meanwhile, they stay there.
            if (widget != nullptr && widget->isVisible() && widget->isEnabled() &&
                focus != nullptr && window_->isAncestorOf(focus) &&
                renderer_.controlAt(focus) != had) {
                widget->setFocus(Qt::OtherFocusReason);
            }
        });
    }
}

// Lets the wheel turn the window's scroll bar when exactly one marked bar is visible and enabled.
// With two there is no telling which is meant, so the event goes on its way as it does with none.
bool FormView::scrollWithWheel(QEvent* event) {
    QScrollBar* only = nullptr;
    for (auto* bar : window_->findChildren<QScrollBar*>()) {
        if (bar->property(kWindowScrollBar).toBool() && bar->isVisible() && bar->isEnabled()) {
            if (only != nullptr) {
                return false;
            }
            only = bar;
        }
    }
    if (only == nullptr) {
        return false;
    }
    // A notch (120) moves the usual number of lines, each a small change.
    const int delta = static_cast<QWheelEvent*>(event)->angleDelta().y();
    // Multiplying before dividing keeps part of a notch: with 3 lines and a step of 1, a delta of
    // 120 moves 3 and one of 60 moves 1, where 60 / 120 taken first would give 0. Turning the
    // wheel up is a positive delta and lowers the value.
    only->setValue(only->value() -
                   delta * QApplication::wheelScrollLines() * only->singleStep() / 120);
    return true;
}

// Sorts the window's events into those the form must hear of. Returning true keeps an event from
// the window, false lets Qt go on with it. Work that follows a change of the window is queued and
// not done here, inside Qt's delivery.
bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (retired_) {
        return false;
    }
    if (watched == clientWidget() && watched != window_) {
        if (event->type() == QEvent::Resize && !applying_) {
            followWindowLater();
        }
        return false;
    }
    if (watched != window_) {
        return false;
    }
    switch (event->type()) {
        case QEvent::Close:
            if (!applying_) {
                // The form decides whether it closes, so the window must stay for now. Returning
                // true alone would not do: a close event starts out accepted, and Qt would still
                // hide the window.
                event->ignore();
                renderer_.userInput([this] { form_.userClose(); });
                return true;
            }
            break;
        case QEvent::Hide:
        case QEvent::Show:
            if (!applying_) {
                keepKeysThroughStateChange(event->type());
            }
            break;
        // Notes the keys and then goes on as for a move or resize, because followWindow reads the
        // state together with the geometry.
        case QEvent::WindowStateChange:
            if (!applying_) {
                keepKeysThroughStateChange(event->type());
            }
            [[fallthrough]];
        case QEvent::Resize:
        case QEvent::Move:
            if (!applying_) {
                followWindowLater();
            }
            break;
        case QEvent::WindowActivate:
            if (!applying_) {
                activateLater();
            }
            // After the window system's own choice of where the keys go.
            QTimer::singleShot(0, this, [this] { takeKeys(); });
            break;
        case QEvent::WindowTitleChange:
            keepCaptionInTitle();
            break;
        case QEvent::Wheel:
            return scrollWithWheel(event);
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Filled in by reference and read straight after, so userInput has to run the
                // function before it returns. If the form has no use for the key, false lets it go
                // on.
                bool pressed = false;
                renderer_.userInput([&] { pressed = form_.userEnter(); });
                return pressed;
            }
            if (key->key() == Qt::Key_Escape) {
                bool pressed = false;
                renderer_.userInput([&] { pressed = form_.userEscape(); });
                return pressed;
            }
            break;
        }
        default:
            break;
    }
    return false;
}

// A maximised child window shows its caption after the main window's title,
// and gives that title back as it was when the child was maximised; a caption
// set in between is put back in its place.
void FormView::keepCaptionInTitle() {
    if (form_.kind() != ui::FormKind::MdiMain) {
        return;
    }
    const QString caption = toQString(form_.caption());
    const QString title = window_->windowTitle();
    // With the caption "Ledger", the titles "Ledger" and "Ledger - [Invoice]" stand, while "Old -
    // [Invoice]" is set to "Ledger". Setting it brings another title change, which finds the two
    // equal and stops there.
    if (title != caption && !title.startsWith(caption + QStringLiteral(" - ["))) {
        window_->setWindowTitle(caption);
    }
}

// Makes the action for one item, in the menu given or, for null, in the menu bar. An item with
// items of its own gets a submenu, filled through addMenuItems, which calls back here for each
// child. The click handler holds a reference to the item, so the item must outlive the action.
QAction* FormView::actionFor(ui::MenuItem& item, QMenu* into) {
    QAction* action = nullptr;
    if (item.isSeparator()) {
        action = into != nullptr ? into->addSeparator() : menuBar_->addSeparator();
    } else if (item.hasItems()) {
        auto* menu = new QMenu(toQString(item.caption()),
                               into != nullptr ? static_cast<QWidget*>(into) : menuBar_);
        addMenuItems(menu, item);
        action = into != nullptr ? into->addMenu(menu) : menuBar_->addMenu(menu);
    } else {
        action = into != nullptr ? into->addAction(toQString(item.caption()))
                                 : menuBar_->addAction(toQString(item.caption()));
        QObject::connect(action, &QAction::triggered, this, [this, &item] {
            if (!retired_) {
                renderer_.userInput([&item] { item.userClick(); });
            }
        });
    }
    action->setObjectName(toQString(item.name()));  // named as the model names it
    // Entered before updateMenu is called, which finds the action through this map.
    menuActions_[&item] = action;
    updateMenu(item);
    return action;
}

void FormView::addMenuItems(QMenu* menu, ui::MenuItem& item) {
    for (auto* child : item.items()) {
        actionFor(*child, menu);
    }
}

void FormView::rebuildMenus() {
    if (menuBar_ == nullptr) {
        return;
    }
    menuBar_->clear();
    // The map would otherwise keep pointers to actions the bar has just dropped.
    menuActions_.clear();
    for (auto* item : form_.menus()) {
        actionFor(*item, nullptr);
    }
}

// Brings an action in line with its item; an item with no action in the map is passed over.
// Separators have only their enabled and visible state set.
void FormView::updateMenu(ui::MenuItem& item) {
    const auto it = menuActions_.find(&item);
    if (it == menuActions_.end()) {
        return;
    }
    QAction* action = it->second;
    if (!item.isSeparator()) {
        action->setText(toQString(item.caption()));
        // Checkable only while checked, so an unchecked item looks like a plain command and not
        // like an empty check box.
        action->setCheckable(item.checked());
        action->setChecked(item.checked());
        action->setShortcut(QKeySequence(toQString(item.shortcut())));
    }
    action->setEnabled(item.enabled());
    action->setVisible(item.visible());
}

// Builds a fresh menu for showing as a pop-up, apart from the actions of the menu bar. Nothing is
// connected to its actions; instead the map leads from a chosen action to its item. Submenus share
// that map and belong to the menu above them, so deleting the outermost removes them all.
QMenu* FormView::popupFor(ui::MenuItem& menu, QWidget* parent,
                          std::map<QAction*, ui::MenuItem*>& actions) {
    auto* popup = new QMenu(parent);
    for (auto* item : menu.items()) {
        // Hidden items are left out altogether, where updateMenu only hides the action: this menu
        // is not updated later.
        if (!item->visible()) {
            continue;
        }
        if (item->isSeparator()) {
            popup->addSeparator();
            continue;
        }
        QAction* action = nullptr;
        if (item->hasItems()) {
            action = popup->addMenu(popupFor(*item, popup, actions));
            action->setText(toQString(item->caption()));
        } else {
            action = popup->addAction(toQString(item->caption()));
            action->setCheckable(item->checked());
            action->setChecked(item->checked());
            // Only items that can be chosen are entered; separators and submenu titles are not in
            // the map.
            actions[action] = item;
        }
        action->setEnabled(item->enabled());
    }
    return popup;
}

}  // namespace tavora::qt

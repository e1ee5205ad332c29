#include "platform/qt/renderer.h"

#include <QApplication>
#include <QEventLoop>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <exception>
#include <utility>

#include "platform/basic/error.h"
#include "platform/qt/control_view.h"
#include "platform/qt/convert.h"
#include "platform/qt/event_delivery.h"
#include "platform/qt/form_view.h"
#include "platform/qt/keys_leaving.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/host.h"
#include "platform/ui/menu.h"

namespace tavora::qt {

// Views are QObjects whose widgets may be in the middle of delivering the
// event that removed them: they stop listening at once and go when control
// returns to the event loop, or with the renderer, whichever comes first.
template <class View>
void Renderer::retire(std::unique_ptr<View> view) {
    if (view) {
        std::erase_if(retired_, [](const QPointer<QObject>& gone) { return gone.isNull(); });
        retired_.emplace_back(view.get());
        view.release()->retire();
    }
}

Renderer::Renderer()
    : waiting_([this](const std::function<void()>& work) {
          // Once the program is ending, the windows it closes ask for nothing.
          if (!ending_) {
              runInput(work);
          }
      }),
      keysLeaving_(std::make_unique<KeysLeaving>(*this)) {
    ui::addObserver(*this);
}

Renderer::~Renderer() {
    ui::removeObserver(*this);
    controls_.clear();
    forms_.clear();
    for (auto& view : retired_) {
        delete view.data();
    }
}

void Renderer::userInput(const std::function<void()>& input) {
    // What Qt's earlier deliveries asked for reaches the model first.
    if (waiting_.isOwnInput(inputDepth_) && Application::delivering() == QEvent::None) {
        waiting_.run();
    }
    runInput(input);
}

void Renderer::afterDelivery(QObject* owner, std::function<void()> work) {
    waiting_.add(owner, std::move(work));
}

void Renderer::runWaitingWork() {
    waiting_.run();
}

void Renderer::runLoop(const std::function<void()>& loop) {
    waiting_.runLevel(waiting_.nextNumber(), inputDepth_, loop);
}

void Renderer::tell(const std::string& text, std::function<void()> show) {
    waiting_.tell(text, std::move(show));
}

void Renderer::runInput(const std::function<void()>& input) {
    ++inputDepth_;
    try {
        input();
    } catch (const basic::ProgramEnd& end) {
        if (!ending_) {
            ending_ = std::current_exception();
        }
        endProgram(end.exitCode);
    } catch (const basic::Error& e) {
        showError("Error # " + std::to_string(e.number()) + " " + e.description());
    } catch (const std::exception& e) {
        showError(e.what());
    }
    --inputDepth_;
    if (inputDepth_ == 0 && modalLoops_.empty()) {
        ui::forms().collect();
    }
}

void Renderer::showError(const std::string& text) {
    // A box is a nested event loop: an error of a Paint handler shows once
    // the painting is over.
    tell(text, [this, text] {
        runLoop([this, &text] {
            QMessageBox::critical(dialogParent(), toQString(ui::ProgramTitle), toQString(text));
        });
    });
}

void Renderer::runModal(ui::Form& form) {
    // Its window's own work, asked for since it was shown, runs in its loop.
    const auto shown = modalShows_.extract(&form);
    const std::uint64_t firstWork = shown ? shown.mapped() : waiting_.nextNumber();
    endIfEnding();
    if (!form.isLoaded() || !form.visible()) {
        return;
    }
    // The window the person came from takes the keys again when the form
    // closes, as after a box, whichever window the window system would pick.
    const QPointer<QWidget> before = QApplication::activeWindow();
    QEventLoop loop;
    modalLoops_[&form] = &loop;
    waiting_.runLevel(firstWork, inputDepth_, [&loop] { loop.exec(); });
    modalLoops_.erase(&form);
    endIfEnding();
    if (before && before->isVisible() && before != formWindow(form)) {
        before->activateWindow();
    }
}

void Renderer::endProgram(int exitCode) {
    if (!exitCode_) {
        exitCode_ = exitCode;
    }
    // Stops the main loop and every nested one.
    QCoreApplication::exit(*exitCode_);
}

void Renderer::endIfEnding() const {
    if (ending_) {
        std::rethrow_exception(ending_);
    }
}

void Renderer::endModal(const ui::Form& form) {
    const auto it = modalLoops_.find(&form);
    if (it != modalLoops_.end()) {
        it->second->quit();
    }
}

FormView* Renderer::view(const ui::Form& form) const {
    const auto it = forms_.find(&form);
    return it == forms_.end() ? nullptr : it->second.get();
}

QWidget* Renderer::formWindow(const ui::Form& form) const {
    const auto* v = view(form);
    return v != nullptr ? v->window() : nullptr;
}

QWidget* Renderer::formClientArea(const ui::Form& form) const {
    const auto* v = view(form);
    return v != nullptr ? v->clientArea() : nullptr;
}

ControlView* Renderer::controlView(const ui::Control& control) const {
    const auto it = controls_.find(&control);
    return it == controls_.end() ? nullptr : it->second.get();
}

QWidget* Renderer::controlWidget(const ui::Control& control) const {
    const auto it = controls_.find(&control);
    return it == controls_.end() ? nullptr : it->second->widget();
}

ui::Control* Renderer::controlAt(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        for (const auto& [control, view] : controls_) {
            if (view->widget() == widget) {
                return const_cast<ui::Control*>(control);
            }
        }
    }
    return nullptr;
}

QWidget* Renderer::dialogParent() const {
    if (auto* active = ui::forms().active()) {
        if (auto* window = formWindow(*active); window != nullptr && window->isVisible()) {
            return window->window();
        }
    }
    if (auto* main = ui::forms().mdiMain()) {
        return formWindow(*main);
    }
    return nullptr;
}

QWidget* Renderer::areaFor(const ui::Control& control) {
    auto* container = control.container();
    if (container == nullptr) {
        return view(control.form())->clientArea();
    }
    if (controls_.count(container) == 0) {
        controlAdded(*container);
    }
    return controls_.at(container)->childArea();
}

QWidget* Renderer::shownMainWindow() const {
    auto* main = ui::forms().mdiMain();
    QWidget* window = main != nullptr ? formWindow(*main) : nullptr;
    return window != nullptr && window->isVisible() ? window : nullptr;
}

namespace {

// A control whose widget a key can reach: shown, enabled and taking Tab.
bool widgetTakesFocus(const QWidget* widget) {
    return widget != nullptr && widget->isVisible() && widget->isEnabled() &&
           (widget->focusPolicy() & Qt::TabFocus) == Qt::TabFocus;
}

}  // namespace

void Renderer::tabFrom(const ui::Control& from, bool backwards) {
    const auto takesFocus = [this](const ui::Control& c) {
        return widgetTakesFocus(controlWidget(c));
    };
    if (auto* next = from.form().nextTabStop(&from, backwards, takesFocus)) {
        const bool tabbing = std::exchange(tabbing_, true);
        controlWidget(*next)->setFocus(backwards ? Qt::BacktabFocusReason : Qt::TabFocusReason);
        tabbing_ = tabbing;
    }
}

ui::Control* Renderer::frontStop(const ui::Form& form) const {
    for (ui::Control* named : {form.activeControl(), ui::forms().openingFocus(form)}) {
        const QWidget* widget = named != nullptr ? controlWidget(*named) : nullptr;
        if (widget != nullptr && widget->isVisible() && widget->isEnabled()) {
            return named;
        }
    }
    const auto takesFocus = [this](const ui::Control& c) {
        return widgetTakesFocus(controlWidget(c));
    };
    return form.nextTabStop(nullptr, false, takesFocus);
}

void Renderer::keepingKeys(const std::function<void()>& change) {
    const bool held = std::exchange(keysHeld_, true);
    change();
    keysHeld_ = held;
    if (held) {
        return;  // the outer change places them
    }
    ui::Control* focused = controlAt(QApplication::focusWidget());
    if (focused == nullptr) {
        return;  // the keys are in no form's control (a menu, a box)
    }
    ui::Control* stop = frontStop(focused->form());
    if (stop != nullptr && stop != focused) {
        controlWidget(*stop)->setFocus(Qt::ActiveWindowFocusReason);
    } else if (focused->form().activeControl() != focused) {
        userInput([focused] { focused->windowFocus(); });
    }
}

QMdiArea* Renderer::mdiArea() const {
    auto* main = ui::forms().mdiMain();
    const auto* v = main != nullptr ? view(*main) : nullptr;
    return v != nullptr ? v->mdiArea() : nullptr;
}

void Renderer::formLoaded(ui::Form& form) {
    auto formView = std::make_unique<FormView>(form, *this, mdiArea());
    auto* v = formView.get();
    forms_[&form] = std::move(formView);
    if (auto* area = v->mdiArea()) {
        // The user brought a child window to the front.
        QObject::connect(area, &QMdiArea::subWindowActivated, v, [this](QMdiSubWindow* sub) {
            for (const auto& entry : forms_) {
                auto* childView = entry.second.get();
                if (sub == nullptr || childView->window() != sub) {
                    continue;
                }
                childView->takeKeys();
                if (!childView->isApplying()) {
                    childView->activateLater();
                }
                return;
            }
        });
    }
    for (auto* control : form.controls()) {
        controlAdded(*control);
    }
    v->controlsMoved();
}

void Renderer::formShown(ui::Form& form, bool modal) {
    if (modal) {
        modalShows_[&form] = waiting_.nextNumber();
    }
    if (auto* v = view(form)) {
        v->show(modal);
    }
}

void Renderer::formHidden(ui::Form& form) {
    if (auto* v = view(form)) {
        handOnActivation(v->window(), [v] { v->hide(); });
    }
    endModal(form);
    checkForLastWindow();
}

void Renderer::formUnloaded(ui::Form& form) {
    for (auto it = controls_.begin(); it != controls_.end();) {
        if (&it->first->form() == &form) {
            retire(std::move(it->second));
            it = controls_.erase(it);
        } else {
            ++it;
        }
    }
    const auto it = forms_.find(&form);
    if (it != forms_.end()) {
        handOnActivation(it->second->window(), [&] {
            retire(std::move(it->second));
            forms_.erase(it);
        });
    }
    endModal(form);
    checkForLastWindow();
}

// Left to the window manager, a window that was asked to take the keys just
// before it closed (the window a message box belonged to) can take the keys
// with it: no window of the program has them, and a key pressed next is lost.
void Renderer::handOnActivation(QWidget* window, const std::function<void()>& closing) {
    QWidget* active = QApplication::activeWindow();
    const bool hadKeys = window != nullptr && window->isWindow() && window->isVisible() &&
                         (active == nullptr || active == window);
    closing();
    if (!hadKeys) {
        return;
    }
    if (QWidget* next = dialogParent(); next != nullptr && next != window && next->isVisible()) {
        next->activateWindow();
    }
}

void Renderer::checkForLastWindow() {
    // Checked once the current event is over: start-up may hide one window
    // just before it shows the next.
    QTimer::singleShot(0, &lifetime_, [this] {
        for (const auto& [form, v] : forms_) {
            if (form->visible()) {
                return;
            }
        }
        if (onLastWindowClosed) {
            onLastWindowClosed();
        }
    });
}

void Renderer::formChanged(ui::Form& form, ui::Property property, ui::Origin origin) {
    if (auto* v = view(form)) {
        v->update(property, origin);
    }
}

void Renderer::formActivated(ui::Form& form) {
    if (auto* v = view(form); v != nullptr && v->window()->isVisible()) {
        v->activate();
    }
}

void Renderer::controlAdded(ui::Control& control) {
    auto* formView = view(control.form());
    if (formView == nullptr || controls_.count(&control) != 0) {
        return;
    }
    auto controlView = makeControlView(control, *this);
    controlView->create(areaFor(control));
    controls_[&control] = std::move(controlView);
}

void Renderer::controlRemoved(ui::Control& control) {
    const auto it = controls_.find(&control);
    if (it != controls_.end()) {
        retire(std::move(it->second));
        controls_.erase(it);
    }
}

void Renderer::controlChanged(ui::Control& control, ui::Property property, ui::Origin origin) {
    const auto it = controls_.find(&control);
    if (it == controls_.end()) {
        return;
    }
    it->second->update(property, origin);
    switch (property) {
        case ui::Property::Left:
        case ui::Property::Width:
        case ui::Property::Visible:
            if (control.container() == nullptr) {
                view(control.form())->controlsMoved();
            }
            break;
        default:
            break;
    }
}

void Renderer::focusChanged(ui::Form& form, ui::Control* nowFocused) {
    (void)form;
    if (nowFocused == nullptr) {
        return;
    }
    // A window not shown yet takes the keys as it comes to the front (a
    // child window given them before it is shown would be brought forward
    // and pass them on by the window system's own order).
    if (auto* widget = controlWidget(*nowFocused);
        widget != nullptr && widget->isVisible() && !widget->hasFocus()) {
        widget->setFocus(Qt::OtherFocusReason);
    }
}

void Renderer::menuAdded(ui::MenuItem& item) {
    if (auto* v = view(item.form())) {
        v->rebuildMenus();
    }
}

void Renderer::menuRemoved(ui::MenuItem& item) {
    menuAdded(item);
}

void Renderer::menuChanged(ui::MenuItem& item, ui::Property property) {
    (void)property;
    if (auto* v = view(item.form())) {
        v->updateMenu(item);
    }
}

}  // namespace tavora::qt

/*
 * Serves the program's requests for boxes, menus, printing, clipboard, help and sound with Qt
 * widgets, and turns what the user picked back into ui types. Message boxes that need an answer,
 * input boxes and the document viewer go through runDialog, which runs them in the renderer's loop
 * and checks before and after whether the program is ending. The constructor lends runDialog to
 * the print service, so print dialogs take the same path until the destructor withdraws it. A box
 * with only OK is answered at once and shown when the renderer allows. What's This mode is an
 * application-wide event filter that can outlive the mode by one mouse release.
 */
#include "platform/qt/qt_host.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "platform/qt/convert.h"
#include "platform/qt/event_delivery.h"
#include "platform/qt/form_view.h"
#include "platform/qt/message_banner.h"
#include "platform/qt/placement.h"
#include "platform/ui/form.h"
#include "platform/ui/forms.h"
#include "platform/ui/whats_this.h"

namespace tavora::qt {

namespace {

// A button of a box with the answer it gives; its place in the list is the index that a box's
// default button refers to.
struct ButtonSpec {
    QMessageBox::StandardButton button;
    ui::Answer answer;
};

// The list is never empty, since a value outside the enum ends in the single OK below. showBox
// relies on this when it takes size() - 1 and front().
std::vector<ButtonSpec> buttonsOf(ui::Buttons buttons) {
    using B = QMessageBox;
    using A = ui::Answer;
    switch (buttons) {
        case ui::Buttons::OK:
            return {{B::Ok, A::OK}};
        case ui::Buttons::OKCancel:
            return {{B::Ok, A::OK}, {B::Cancel, A::Cancel}};
        case ui::Buttons::AbortRetryIgnore:
            return {{B::Abort, A::Abort}, {B::Retry, A::Retry}, {B::Ignore, A::Ignore}};
        case ui::Buttons::YesNoCancel:
            return {{B::Yes, A::Yes}, {B::No, A::No}, {B::Cancel, A::Cancel}};
        case ui::Buttons::YesNo:
            return {{B::Yes, A::Yes}, {B::No, A::No}};
        case ui::Buttons::RetryCancel:
            return {{B::Retry, A::Retry}, {B::Cancel, A::Cancel}};
    }
    return {{B::Ok, A::OK}};
}

QMessageBox::Icon iconOf(ui::Icon icon) {
    switch (icon) {
        case ui::Icon::Critical:
            return QMessageBox::Critical;
        case ui::Icon::Question:
            return QMessageBox::Question;
        case ui::Icon::Exclamation:
            return QMessageBox::Warning;
        case ui::Icon::Information:
            return QMessageBox::Information;
        case ui::Icon::None:
            break;
    }
    return QMessageBox::NoIcon;
}

// A message or input box centred on a window (the main window) once its
// size is known, before it appears.
template <class Dialog>
class CentredDialog : public Dialog {
  public:
    // The owner is the Qt parent and centreOn only supplies the position; the two can be different
    // windows. A centreOn window destroyed before the box shows turns the QPointer null and Qt's
    // own placement stays.
    CentredDialog(QWidget* owner, QWidget* centreOn) : Dialog(owner), centreOn_(centreOn) {}

  protected:
    void showEvent(QShowEvent* event) override {
        // The base handler goes first because QMessageBox settles its size in there, and the
        // centring needs the final size().
        Dialog::showEvent(event);
        if (centreOn_ == nullptr || !centreOn_->isVisible()) {
            return;
        }
        this->move(centredOn(*centreOn_, this->size()));
    }

  private:
    QPointer<QWidget> centreOn_;
};

}  // namespace

QtHost::QtHost(Renderer& renderer, PrintService& printing)
    : renderer_(renderer),
      printing_(printing),
      sound_(sys::makeAlsaOutput, [](std::function<void()> done) {
          // The queued call runs `done` from the event loop of the application's thread, whichever
          // thread the player reports from.
          QMetaObject::invokeMethod(qApp, std::move(done), Qt::QueuedConnection);
      }) {
    printing_.setDialogRunner([this](QDialog& dialog) { return runDialog(dialog); });
}

QtHost::~QtHost() {
    // The runner captures this host, while the print service is only referenced and can live
    // longer.
    printing_.setDialogRunner({});
    sound_.stop();
    // The help window was made without a parent, so no other widget deletes it. If it is already
    // gone the QPointer is null and the delete does nothing.
    delete help_.data();
}

// Can return null when no form has a window; CentredDialog then leaves the box where Qt puts it.
QWidget* QtHost::centreOfBoxes() const {
    QWidget* main = renderer_.shownMainWindow();
    return main != nullptr ? main : renderer_.dialogParent();
}

// Returns the result of exec(), or throws when the program is ending, so the code after a call
// runs only in a program that goes on.
int QtHost::runDialog(QDialog& dialog, const char* what) {
    renderer_.endIfEnding();
    // Its caller waits for the answer: inside a delivery it runs all the
    // same, as a level of its own.
    Application::nestedLoopMayRun(what);
    // Posted before exec(), the zero timer fires inside the dialog's own loop, when the dialog is
    // already open. With the dialog as its context the timer is dropped if the dialog goes first.
    if (dialogObserver_) {
        QTimer::singleShot(0, &dialog, [this, &dialog] { dialogObserver_(dialog); });
    }
    // The window the box belongs to takes the keys again when it closes,
    // whichever window the window system would pick.
    const QPointer<QWidget> owner = dialog.parentWidget();
    int result = QDialog::Rejected;
    renderer_.runLoop([&] { result = dialog.exec(); });
    // The owner can be destroyed or hidden by work that ran while the dialog was open, hence the
    // QPointer and the visibility test.
    if (owner && owner->isVisible()) {
        owner->window()->activateWindow();
    }
    // A program end raised inside the loop was only stored by the renderer. Rethrowing it here
    // keeps callers from taking the forced close for an answer.
    renderer_.endIfEnding();
    return result;
}

ui::Answer QtHost::messageBox(const ui::MessageBox& box) {
    // OK is the only possible answer, so it can be returned before the box is seen. The lambda
    // copies the box because it may run after this call has returned.
    if (box.buttons == ui::Buttons::OK) {
        // Nothing waits for its answer: inside a delivery it waits instead.
        renderer_.tell(box.text, [this, box] { showBox(box, "A box"); });
        return ui::Answer::OK;
    }
    // This box needs its answer now, so it opens ahead of an OK box that was asked for earlier and
    // is still waiting.
    if (renderer_.boxWaiting()) {
        Application::askedBeforeQueuedBox("A box with a choice");
    }
    return showBox(box, "A box with a choice");
}

ui::Answer QtHost::showBox(const ui::MessageBox& box, const char* what) {
    CentredDialog<QMessageBox> dialog(renderer_.dialogParent(), centreOfBoxes());
    dialog.setWindowTitle(toQString(box.title));
    dialog.setText(toQString(box.text));
    dialog.setIcon(iconOf(box.icon));
    const auto buttons = buttonsOf(box.buttons);
    for (const auto& choice : buttons) {
        dialog.addButton(choice.button);
    }
    // The index counts from 0 and is cut to the last button: 2 on a Yes/No box gives min(2, 1) =
    // 1, which is No.
    const auto defaultIndex =
        std::min<std::size_t>(static_cast<std::size_t>(box.defaultButton), buttons.size() - 1);
    dialog.setDefaultButton(buttons[defaultIndex].button);
    // Closing the box counts as Cancel where there is one, else as OK.
    const bool hasCancel = std::any_of(buttons.begin(), buttons.end(), [](const auto& s) {
        return s.answer == ui::Answer::Cancel;
    });
    // Yes/No and Abort/Retry/Ignore have neither a Cancel nor a single button, so their escape
    // button is left to Qt's own choice.
    if (hasCancel || buttons.size() == 1) {
        dialog.setEscapeButton(hasCancel ? QMessageBox::Cancel : buttons.front().button);
    }
    runDialog(dialog, what);
    const auto* clicked = dialog.clickedButton();
    for (const auto& choice : buttons) {
        if (clicked == dialog.button(choice.button)) {
            return choice.answer;
        }
    }
    // Reached when the box closed without one of its own buttons being the clicked one.
    return hasCancel ? ui::Answer::Cancel : buttons.front().answer;
}

std::optional<std::string> QtHost::inputBox(const ui::InputBox& box) {
    CentredDialog<QInputDialog> dialog(renderer_.dialogParent(), centreOfBoxes());
    dialog.setWindowTitle(toQString(box.title));
    dialog.setLabelText(toQString(box.prompt));
    dialog.setTextValue(toQString(box.defaultText));
    // Cancelling gives nullopt while OK on an empty field gives an empty string, so callers can
    // tell the two apart.
    if (runDialog(dialog, "An input box") != QDialog::Accepted) {
        return std::nullopt;
    }
    return fromQString(dialog.textValue());
}

void QtHost::runModal(ui::Form& form) {
    // The result is not consulted, unlike in doEvents and pause: the caller counts on the form
    // being finished with when this returns.
    Application::nestedLoopMayRun("A modal window");
    renderer_.runModal(form);
}

void QtHost::doEvents() {
    // When a nested loop is refused the call returns with no event handled, so callers cannot
    // count on progress having been made.
    if (!Application::nestedLoopMayRun("DoEvents")) {
        return;
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    renderer_.endIfEnding();
}

// A negative time counts as 0, which still runs the loop until its timer fires. Keys and clicks
// made meanwhile are not lost: Qt holds them back until a loop accepts user input again.
void QtHost::pause(int milliseconds) {
    if (!Application::nestedLoopMayRun("A pause")) {
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(std::max(0, milliseconds), &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    renderer_.endIfEnding();
}

// The `actions` map leads from each QAction of the pop-up back to its model item. A dismissed menu
// yields a null action, which is not in the map, so the result is null.
ui::MenuItem* QtHost::popupMenu(ui::Form& form, ui::MenuItem& menu, std::optional<ui::Point> at) {
    std::map<QAction*, ui::MenuItem*> actions;
    QWidget* window = renderer_.formWindow(form);
    Application::nestedLoopMayRun("A pop-up menu");
    std::unique_ptr<QMenu> popup(FormView::popupFor(menu, window, actions));
    QPoint where = QCursor::pos();
    // The point is in twips from the window's top left corner; without a point or a window the
    // menu opens at the mouse.
    if (at && window != nullptr) {
        where = window->mapToGlobal(QPoint(twipsToPixels(at->x), twipsToPixels(at->y)));
    }
    QAction* chosen = nullptr;
    renderer_.runLoop([&] { chosen = popup->exec(where); });
    const auto it = actions.find(chosen);
    return it == actions.end() ? nullptr : it->second;
}

ui::ScreenMetrics QtHost::screen() const {
    ui::ScreenMetrics metrics;
    // Without a primary screen the pixel sizes keep the defaults of ScreenMetrics.
    if (const auto* screen = QGuiApplication::primaryScreen()) {
        metrics.widthPixels = screen->geometry().width();
        metrics.heightPixels = screen->geometry().height();
    }
    metrics.twipsPerPixelX = metrics.twipsPerPixelY = screenTwipsPerPixel();
    return metrics;
}

// Calls nest, and only the first and last touch Qt's stack of override cursors: true, true, false
// leaves busy_ at 1 with the wait cursor still up, and one more false restores it. A surplus false
// is ignored, so it cannot pop a cursor set elsewhere.
void QtHost::setBusy(bool busy) {
    if (busy) {
        if (busy_++ == 0) {
            QApplication::setOverrideCursor(Qt::WaitCursor);
        }
    } else if (busy_ > 0 && --busy_ == 0) {
        QApplication::restoreOverrideCursor();
    }
}

std::string QtHost::clipboardText() {
    return fromQString(QGuiApplication::clipboard()->text());
}

void QtHost::setClipboardText(const std::string& text) {
    QGuiApplication::clipboard()->setText(toQString(text));
}

bool QtHost::printerSetupDialog() {
    return printing_.setupDialog(renderer_.dialogParent());
}

std::optional<ui::PrintChoice> QtHost::printDialog(const ui::PrintChoice& initial) {
    return printing_.printDialog(renderer_.dialogParent(), initial);
}

void QtHost::showHelp(const ui::HelpRequest& request) {
    // The window is kept between requests and centred only when made, so it stays where the user
    // moved it.
    if (!help_) {
        help_ = new HelpWindow;
        if (QWidget* main = renderer_.shownMainWindow()) {
            help_->move(centredOn(*main, help_->size()));
        }
    }
    // Help stays usable over a modal window: it belongs to the window on top
    // of the modal ones, which blocks only windows that are not its own.
    help_->winId();
    // windowHandle() is null until the native window exists, which winId() forces. With no modal
    // window open this clears the parent left by an earlier request.
    help_->windowHandle()->setTransientParent(QGuiApplication::modalWindow());
    help_->open(request);
}

void QtHost::showRichText(const std::string& path, const std::string& title) {
    MessageBanner banner(path, title, renderer_.dialogParent());
    runDialog(banner);
}

namespace {

// In What's This mode the next click on a control opens its topic instead
// of reaching it; a click elsewhere, or Esc, ends the mode and a click on a
// menu goes on to the menu.  The release of the ending click is swallowed
// too; then the filter goes.
class WhatsThisFilter : public QObject {
  public:
    explicit WhatsThisFilter(Renderer& renderer) : renderer_(renderer) {
        qApp->installEventFilter(this);
    }

    // The mode ended: go now, or after the release of the click that ended it.
    void finish() {
        // A click on a control or elsewhere has set awaitingRelease_ by now, so the filter stays
        // for its release. Esc and a menu click have not, and it goes at once.
        active_ = false;
        if (!awaitingRelease_) {
            remove();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!active_) {
            if (awaitingRelease_ && event->type() == QEvent::MouseButtonRelease) {
                awaitingRelease_ = false;
                remove();
                return true;
            }
            return false;
        }
        auto* widget = qobject_cast<QWidget*>(watched);
        switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: {
                // Qt hands a press to the native window object before the widget under it; letting
                // that one pass brings the press back here with its widget.
                if (widget == nullptr) {
                    return false;
                }
                if (qobject_cast<QMenuBar*>(widget) != nullptr ||
                    qobject_cast<QMenu*>(widget) != nullptr) {
                    // awaitingRelease_ stays false, so the menu gets the release as well as the
                    // press.
                    ui::leaveWhatsThisMode();
                    return false;
                }
                // Set before the input runs, because that input can end the mode and call
                // finish(), which would otherwise remove the filter and let the release reach the
                // control.
                awaitingRelease_ = true;
                // The search climbs through parent widgets, so a click on an inner part of a
                // control still finds it; null means the click was elsewhere.
                ui::Control* control = renderer_.controlAt(widget);
                renderer_.userInput([control] {
                    if (control == nullptr || !ui::takeWhatsThisClick(*control)) {
                        ui::leaveWhatsThisMode();
                    }
                });
                return true;
            }
            case QEvent::KeyPress:
                if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                    ui::leaveWhatsThisMode();
                    return true;
                }
                return false;
            default:
                return false;
        }
    }

  private:
    void remove() {
        qApp->removeEventFilter(this);
        // This can run inside the filter's own eventFilter, so the deletion has to wait for the
        // event loop.
        deleteLater();
    }

    Renderer& renderer_;
    bool active_ = true;
    bool awaitingRelease_ = false;
};

}  // namespace

void QtHost::whatsThisModeChanged(bool on) {
    // The filter pointer doubles as the mode's state: a repeated call with the same value neither
    // installs a second filter nor unbalances the cursor stack.
    if (on && !whatsThisFilter_) {
        whatsThisFilter_ = new WhatsThisFilter(renderer_);
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
    } else if (!on && whatsThisFilter_) {
        static_cast<WhatsThisFilter*>(whatsThisFilter_.data())->finish();
        // The filter may live on until the mouse release, but forgetting it now lets the mode be
        // switched on again with a fresh one.
        whatsThisFilter_.clear();
        QApplication::restoreOverrideCursor();
    }
}

void QtHost::playSound(const std::string& path) {
    sound_.playFile(path);
}

}  // namespace tavora::qt

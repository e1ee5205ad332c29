#pragma once

#include <QObject>
#include <QPointer>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/qt/waiting_work.h"
#include "platform/ui/observer.h"

class QEventLoop;
class QMdiArea;
class QWidget;

namespace tavora::ui {
class Form;
class Control;
class MenuItem;
}  // namespace tavora::ui

namespace tavora::qt {

class ControlView;
class FormView;
class KeysLeaving;

// Shows the model's forms as Qt widgets and keeps them in step: forms become
// windows (the main window with its MDI area, MDI sub-windows, top-level
// windows and dialogs), controls widgets, menus menu bars.  One renderer
// follows every form while it exists.
class Renderer : public ui::Observer {
  public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Passes user input to the model.  Errors the screens let escape are shown
    // in a message box instead of unwinding through Qt; after the outermost
    // input the forms registry drops forms that were unloaded.  A
    // basic::ProgramEnd ends the program: every event loop stops, and code
    // that waits in a nested loop gets the same exception when the loop
    // returns (endIfEnding), so that it unwinds too.  The work waiting at
    // this loop's level runs first (runWaitingWork), unless the input comes
    // from inside another input of the level or from inside Qt's delivery of
    // an event.
    void userInput(const std::function<void()>& input);
    // Runs `work` as user input once Qt's delivery of the event that asked
    // for it (a window resized or activated, the keys arriving) is over:
    // queued to the event loop, in the order asked, and before any other
    // input of its level reaches the model.  Dropped when `owner` is gone
    // by then.
    void afterDelivery(QObject* owner, std::function<void()> work);
    // Runs the work waiting at the level of the loop running now, in the
    // order asked, with the work it asks for meanwhile: the work asked for
    // since that loop opened (runLoop, runModal); the rest waits until it
    // ends.  While Qt is still delivering an event at this level nothing
    // runs: a run is posted once that delivery is over.
    void runWaitingWork();
    // Runs `loop`, a nested event loop whose caller waits for its answer (a
    // box, a pop-up menu), as a level of its own: the work asked for while
    // it runs runs in it, before its keys, even when it was opened inside
    // Qt's delivery of an event; the work asked for before it waits until
    // it ends.
    void runLoop(const std::function<void()>& loop);
    // Shows a box that only tells (`show`, with `text`) now, or, asked for
    // inside Qt's delivery of an event, once that delivery is over, with the
    // waiting work.  The same text asked for twice in one delivery shows
    // once.
    void tell(const std::string& text, std::function<void()> show);
    // Whether a box asked for inside a delivery has not shown yet.
    bool boxWaiting() const { return waiting_.boxWaiting(); }

    // Runs a nested event loop until `form` is hidden or unloaded, as a
    // level whose work is that asked for since the form was shown.
    void runModal(ui::Form& form);

    // The exit code once a handler ended the program.
    std::optional<int> exitCode() const { return exitCode_; }
    // Throws the program's end again once a handler ended the program; called
    // where the model regains control after running events.
    void endIfEnding() const;
    // The program's end has been carried out: what runs from now on (the
    // windows closing) is not interrupted again.
    void finishEnding() { ending_ = nullptr; }

    // The window of a form (top-level widget or MDI sub-window); nullptr when
    // the form is not loaded.
    QWidget* formWindow(const ui::Form& form) const;
    // The area the form's own controls sit in (its client area); nullptr
    // when the form is not loaded.
    QWidget* formClientArea(const ui::Form& form) const;
    QWidget* controlWidget(const ui::Control& control) const;
    // The control whose widget is `widget` or holds it; nullptr for none.
    ui::Control* controlAt(const QWidget* widget) const;
    // The view of a control; nullptr when it has none.
    ControlView* controlView(const ui::Control& control) const;
    // The widget a control sits in: its container's area or its form's.
    QWidget* areaFor(const ui::Control& control);
    // The window dialogs should sit on: the active form's, or the main window.
    QWidget* dialogParent() const;
    // Tab (Shift+Tab: `backwards`) in `from`: the focus goes to the next
    // control of its form's tab order whose widget takes the focus.
    void tabFrom(const ui::Control& from, bool backwards);
    // The control whose widget takes the keys when the form's window comes
    // to the front: the one the form gave them to (the program or the
    // person last), else the one its opening rule names
    // (ui::Forms::openingFocus), else the first of its tab order whose widget
    // takes them; nullptr when none does.
    ui::Control* frontStop(const ui::Form& form) const;
    // Runs `change` (a window's state changing, a child window brought to
    // the front) with the keys kept where the forms say: Qt hides a child
    // window while it maximises or restores it, and passes the keys in it
    // on to the next widget.  The controls hear of no such passing
    // (keysPassedOnByQt); afterwards the keys go to the frontStop of the form that
    // has them.
    void keepingKeys(const std::function<void()>& change);
    // Whether a widget that gets the keys now gets them from Qt passing them
    // on by itself: while keepingKeys runs, or by a Tab that no key press
    // asked for (Qt tabs on from a focused widget whose window it hides, as
    // when a child window is minimised).
    bool keysPassedOnByQt(Qt::FocusReason reason) const {
        return keysHeld_ ||
               ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !tabbing_);
    }
    // The MDI area of the loaded main window, if any.
    QMdiArea* mdiArea() const;
    // The main window while it is shown; nullptr otherwise.
    QWidget* shownMainWindow() const;
    // Called when the last visible window went away: the program ends.
    std::function<void()> onLastWindowClosed;

    // ui::Observer
    void formLoaded(ui::Form& form) override;
    void formShown(ui::Form& form, bool modal) override;
    void formHidden(ui::Form& form) override;
    void formUnloaded(ui::Form& form) override;
    void formChanged(ui::Form& form, ui::Property property, ui::Origin origin) override;
    void formActivated(ui::Form& form) override;
    void controlAdded(ui::Control& control) override;
    void controlRemoved(ui::Control& control) override;
    void controlChanged(ui::Control& control, ui::Property property, ui::Origin origin) override;
    void focusChanged(ui::Form& form, ui::Control* nowFocused) override;
    void menuAdded(ui::MenuItem& item) override;
    void menuRemoved(ui::MenuItem& item) override;
    void menuChanged(ui::MenuItem& item, ui::Property property) override;

  private:
    FormView* view(const ui::Form& form) const;
    void endModal(const ui::Form& form);
    // A form's window is closing: when it has the keys, or no window has
    // them yet, they go on to the window under it (`closing` is done).
    void handOnActivation(QWidget* window, const std::function<void()>& closing);
    void checkForLastWindow();
    void runInput(const std::function<void()>& input);
    // The box of an error the screens let escape.
    void showError(const std::string& text);
    void endProgram(int exitCode);
    template <class View>
    void retire(std::unique_ptr<View> view);

    std::map<const ui::Form*, std::unique_ptr<FormView>> forms_;
    std::map<const ui::Control*, std::unique_ptr<ControlView>> controls_;
    std::map<const ui::Form*, QEventLoop*> modalLoops_;
    std::vector<QPointer<QObject>> retired_;  // views waiting for deletion
    WaitingWork waiting_;
    // Where the waiting work of a modal window begins: at its show.
    std::map<const ui::Form*, std::uint64_t> modalShows_;
    QObject lifetime_;  // ends queued checks when the renderer goes
    std::unique_ptr<KeysLeaving> keysLeaving_;
    int inputDepth_ = 0;
    bool keysHeld_ = false;
    bool tabbing_ = false;  // tabFrom is moving the keys
    std::optional<int> exitCode_;
    std::exception_ptr ending_;
};

}  // namespace tavora::qt
